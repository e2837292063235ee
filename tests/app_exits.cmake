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

  add_test(NAME app.include_compiles
           COMMAND sh ${app_e2e_dir}/include_compiles.sh $<TARGET_FILE:quillo> ${CMAKE_C_COMPILER})

  add_executable(quillo_e2e_pty ${app_e2e_dir}/esc_pty.cc)
  target_link_libraries(quillo_e2e_pty PRIVATE util quillo_warnings)
  set_target_properties(quillo_e2e_pty PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  foreach(case esc normal sigterm background)
    add_test(NAME app.pty.${case} COMMAND quillo_e2e_pty $<TARGET_FILE:quillo> ${case})
    set_tests_properties(app.pty.${case} PROPERTIES TIMEOUT 60)
  endforeach()
endif()
