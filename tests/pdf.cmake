# quillo --pdf on the built binary (tests/e2e/pdf.sh), where the drawing
# module is built (cairo found): skipped (status 77) without poppler-utils,
# qpdf or python3. And the command line of a build without cairo: quillo
# with its command line compiled as such a build compiles it.
if(TARGET quillo AND NOT WIN32)
  set(pdf_test ${CMAKE_CURRENT_SOURCE_DIR}/e2e/pdf.sh)
  if(TARGET quillo-pdf)
    foreach(case example topics printers outputs options module)
      add_test(NAME app.pdf.${case} COMMAND bash ${pdf_test} $<TARGET_FILE:quillo> ${case})
      set_tests_properties(app.pdf.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
    endforeach()
    add_executable(quillo-without-pdf ${PROJECT_SOURCE_DIR}/src/app/main.cc
                                      ${PROJECT_SOURCE_DIR}/src/app/command_line.cc)
    target_link_libraries(quillo-without-pdf PRIVATE quillo_app_core quillo_warnings)
    target_compile_definitions(quillo-without-pdf PRIVATE QUILLO_VERSION="${QUILLO_VERSION_TEXT}")
    set_target_properties(quillo-without-pdf PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                        ${CMAKE_BINARY_DIR}/tests)
    set(quillo_without_pdf $<TARGET_FILE:quillo-without-pdf>)
  else()
    set(quillo_without_pdf $<TARGET_FILE:quillo>)
  endif()
  add_test(NAME app.pdf.without_cairo
           COMMAND bash ${pdf_test} $<TARGET_FILE:quillo> without_cairo ${quillo_without_pdf})
  set_tests_properties(app.pdf.without_cairo PROPERTIES SKIP_RETURN_CODE 77)
endif()
