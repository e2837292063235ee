# Fault tests of the built quillo: damaged and extreme inputs, outputs that
# cannot be written, unreadable files, and signals on a pseudo-terminal.
# Each checks the status, the exact message and that nothing else was lost.
if(TARGET quillo AND NOT WIN32)
  set(faults_dir ${CMAKE_CURRENT_SOURCE_DIR}/e2e)

  foreach(case manual_full help_unopenable help_read_error help_cut_while_read no_permission output_unopenable
          definition_damaged help_nul help_long_line help_ctrl_z help_empty_lines help_many_topics
          title_long title_tildes)
    add_test(NAME faults.${case}
             COMMAND bash ${faults_dir}/faults.sh $<TARGET_FILE:quillo> ${case})
    # Large inputs take a while in a sanitizer build; a hang still fails.
    set_tests_properties(faults.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()

  add_executable(quillo_faults_pty ${faults_dir}/faults_pty.cc)
  target_link_libraries(quillo_faults_pty PRIVATE util quillo_warnings)
  set_target_properties(quillo_faults_pty PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  foreach(case sigint ctrl_c ctrl_backslash sighup sigusr1 closed_pipe closed_pipe_ignored)
    add_test(NAME faults.pty.${case} COMMAND quillo_faults_pty $<TARGET_FILE:quillo> ${case})
    set_tests_properties(faults.pty.${case} PROPERTIES TIMEOUT 60)
  endforeach()
endif()

# How the outputs are put in place (tests/e2e/outputs.sh).
if(TARGET quillo AND NOT WIN32)
  foreach(case two_runs copied_during_run failed_run replaced descriptors long_name closed_streams
          in_place)
    add_test(NAME app.outputs.${case}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/outputs.sh $<TARGET_FILE:quillo> ${case})
    set_tests_properties(app.outputs.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
endif()
