# End-to-end golden cases: each directory under tests/golden/ that holds an
# input.hlp is one run of quillo whose include file, manual, standard
# output, standard error and exit status are compared byte for byte with
# the expected files beside it. The Windows build writes its standard
# streams in text mode, each line ending in CR LF.
if(TARGET quillo)
  set(golden_options "")
  if(WIN32)
    set(golden_options --crlf-streams)
  endif()
  file(GLOB golden_inputs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/golden/*/input.hlp)
  foreach(input ${golden_inputs})
    get_filename_component(case_dir ${input} DIRECTORY)
    get_filename_component(case_name ${case_dir} NAME)
    add_test(NAME golden.${case_name}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/golden/run_case.sh ${golden_options}
                     ${QUILLO_TEST_QUILLO} ${case_dir})
  endforeach()
endif()
