# Binary-level tests of the documenter: the ways a run ends, the include
# file compiled by the C compiler, and the keyboard on a pseudo-terminal.
# They run the built quillo at the top of the build directory, beside its
# printer definitions.
if(TARGET quillo AND NOT WIN32)
  # The console test forks a child on a pseudo-terminal (forkpty).
  target_link_libraries(quillo_tests PRIVATE util)

  set(app_e2e_dir ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
  foreach(case usage missing_help include_uncreatable missing_definition share_fallback
          manual_unopenable output_is_input output_is_definition outputs_same
          source_date_epoch help_is_directory include_write_error device_kept)
    add_test(NAME app.exits.${case}
             COMMAND bash ${app_e2e_dir}/exits.sh $<TARGET_FILE:quillo> ${case})
    set_tests_properties(app.exits.${case} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()

  foreach(case shifted_arguments swapped_arguments new_file_spellings topics_refused
          failed_run_cleanup wide_numbers)
    add_test(NAME app.safety.${case}
             COMMAND bash ${app_e2e_dir}/safety.sh $<TARGET_FILE:quillo> ${case})
    set_tests_properties(app.safety.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()

  foreach(case check_files run_warnings example options)
    add_test(NAME app.options.${case}
             COMMAND bash ${app_e2e_dir}/check.sh $<TARGET_FILE:quillo> ${case})
  endforeach()

  add_test(NAME app.include_compiles
           COMMAND sh ${app_e2e_dir}/include_compiles.sh $<TARGET_FILE:quillo> ${CMAKE_C_COMPILER}
                   ${CMAKE_CURRENT_SOURCE_DIR}/golden)

  add_executable(quillo_e2e_pty ${app_e2e_dir}/esc_pty.cc)
  target_link_libraries(quillo_e2e_pty PRIVATE util quillo_warnings)
  set_target_properties(quillo_e2e_pty PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  foreach(case esc esc_slow_help esc_silent_help esc_write_error esc_many_warnings esc_html esc_many_pages split_arrow
          normal sigterm background)
    add_test(NAME app.pty.${case} COMMAND quillo_e2e_pty $<TARGET_FILE:quillo> ${case})
    set_tests_properties(app.pty.${case} PROPERTIES TIMEOUT 60)
  endforeach()
  # An Esc while the PDF is drawn, where quillo draws PDFs (cairo found).
  if(TARGET quillo-pdf)
    add_test(NAME app.pty.esc_pdf COMMAND quillo_e2e_pty $<TARGET_FILE:quillo> esc_pdf)
    set_tests_properties(app.pty.esc_pdf PROPERTIES TIMEOUT 60)
  endif()

  # Job control: quillo as a shell's job under a session leader.
  add_executable(quillo_jobs_pty ${app_e2e_dir}/jobs_pty.cc)
  target_link_libraries(quillo_jobs_pty PRIVATE util quillo_warnings)
  set_target_properties(quillo_jobs_pty PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  foreach(case suspend_key sigtstp sigttin sigttou background stop_ignored)
    add_test(NAME app.jobs.${case} COMMAND quillo_jobs_pty $<TARGET_FILE:quillo> ${case})
    set_tests_properties(app.jobs.${case} PROPERTIES TIMEOUT 60)
  endforeach()
endif()
