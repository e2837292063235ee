# End-to-end golden cases: each directory under tests/golden/ that holds an
# input.hlp is one run of quillo whose include file and manual are compared
# byte for byte with the expected files beside it.
if(TARGET quillo)
  file(GLOB golden_inputs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/golden/*/input.hlp)
  foreach(input ${golden_inputs})
    get_filename_component(case_dir ${input} DIRECTORY)
    get_filename_component(case_name ${case_dir} NAME)
    add_test(NAME golden.${case_name}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/golden/run_case.sh
                     ${QUILLO_TEST_QUILLO} ${case_dir})
  endforeach()
endif()
