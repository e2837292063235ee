# quillo --html on the built binary (tests/e2e/html.sh): the page of a
# golden help file, its structure, the output rules and options, the
# example, the page in headless Chromium (skipped, status 77, where
# chromium is not installed: on a phone, from the keyboard, its search,
# cross-references, dark screens and paper) and checked by validators
# (skipped without tidy and html5lib).
if(TARGET quillo AND NOT WIN32)
  foreach(case golden structure output_rules failed_run files options example browser phone
               access search refs dark print validate)
    add_test(NAME app.html.${case}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/html.sh $<TARGET_FILE:quillo> ${case})
    set_tests_properties(app.html.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
endif()
