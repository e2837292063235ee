# quillo-preview: unit tests of reading a manual and laying out its sheets
# (in the one test binary), and end-to-end tests of the program, which run
# only where it was built (with cairo) and skip (status 77) when a tool
# they need (pdfinfo, pdftotext, pdftoppm, pdffonts, python3) is missing.
target_link_libraries(quillo_tests PRIVATE quillo_preview_core)

if(WIN32 OR NOT TARGET quillo-preview)
  return()
endif()
set(preview_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/prt)
set(preview $<TARGET_FILE:quillo-preview>)

add_test(NAME preview.pages COMMAND sh ${preview_test_dir}/preview_pages.sh ${preview})
# The output: never the manual, never a file that is not a PDF.
add_test(NAME preview.outputs COMMAND sh ${preview_test_dir}/preview_outputs.sh ${preview})
set_tests_properties(preview.pages preview.outputs PROPERTIES SKIP_RETURN_CODE 77)
# quillo's own manuals, with bare codes and for each printer (needs quillo,
# quillo-prt and the definitions).
add_test(NAME preview.manual
         COMMAND sh ${preview_test_dir}/preview_manual.sh $<TARGET_FILE:quillo> ${preview}
                 $<TARGET_FILE:quillo-prt> ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(preview.manual PROPERTIES SKIP_RETURN_CODE 77)
