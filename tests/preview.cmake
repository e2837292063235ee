# quillo-preview: page count and the refusal of printer sequences. Both
# skip (status 77) when a2ps, ps2pdf or pdfinfo is missing.
if(NOT WIN32)
  add_test(NAME preview.pages
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/prt/preview_pages.sh
                   ${PROJECT_SOURCE_DIR}/scripts/quillo-preview)
  # Needs quillo and the example.
  add_test(NAME preview.example
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/prt/preview_example.sh ${CMAKE_BINARY_DIR}/quillo
                   ${PROJECT_SOURCE_DIR}/scripts/quillo-preview ${PROJECT_SOURCE_DIR})
  set_tests_properties(preview.pages preview.example PROPERTIES SKIP_RETURN_CODE 77)
endif()
