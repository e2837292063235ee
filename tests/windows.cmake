# Tests of the Windows build, run under the emulator (Wine): the Windows
# file services as unit tests, quillo.exe end to end on devices, Windows
# paths and spellings, its outputs compared with a Linux build's, and the
# zip for Windows users.
if(NOT WIN32)
  return()
endif()

target_sources(quillo_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/windows/files_win_test.cc)
target_include_directories(quillo_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

if(NOT CMAKE_CROSSCOMPILING_EMULATOR OR NOT TARGET quillo)
  return()  # the scripts below run on the build machine
endif()
set(windows_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/windows)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 windows_runner)

foreach(case nul_device nul_with_extension prn_file_in_directory doc_in_prn_directory
        outputs_same_file output_is_input output_is_definition include_is_directory
        missing_definition program_directory_outside_code_page usage html_page)
  add_test(NAME windows.e2e.${case}
           COMMAND bash ${windows_test_dir}/run_case.sh ${windows_runner} ${CMAKE_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${case})
endforeach()

# The shipped definitions in the manual's opening, as on Linux.
add_test(NAME windows.manual_opening
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/prt/manual_opening.sh ${QUILLO_TEST_QUILLO}
                 ${CMAKE_CURRENT_SOURCE_DIR}/prt)

# The same bytes as a Linux build's quillo (beside the host quillo-prt by
# default) on the example and on a large generated help file.
set(quillo_host_default "")
if(QUILLO_PRT_EXECUTABLE)
  get_filename_component(host_dir ${QUILLO_PRT_EXECUTABLE} DIRECTORY)
  set(quillo_host_default ${host_dir}/quillo)
endif()
set(QUILLO_HOST_QUILLO ${quillo_host_default} CACHE FILEPATH
    "A Linux build's quillo, whose outputs the Windows build's must equal")
if(QUILLO_HOST_QUILLO)
  add_test(NAME windows.same_as_linux
           COMMAND bash ${windows_test_dir}/same_as_host.sh ${QUILLO_TEST_QUILLO}
                   ${QUILLO_HOST_QUILLO} ${PROJECT_SOURCE_DIR})
  set_tests_properties(windows.same_as_linux PROPERTIES TIMEOUT 600)
endif()

# The zip: everything a Windows user needs, and its quillo.exe runs.
add_test(NAME windows.zip
         COMMAND bash ${windows_test_dir}/zip_test.sh ${windows_runner} ${CMAKE_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(windows.zip PROPERTIES SKIP_RETURN_CODE 77)

# The keyboard: codes of plain, extended and Esc keys typed on a
# pseudo-terminal that Wine turns into a console; nothing read without one.
find_package(Python3 COMPONENTS Interpreter)
add_executable(quillo_win_keys ${windows_test_dir}/console_keys.cc)
target_link_libraries(quillo_win_keys PRIVATE quillo_platform quillo_warnings)
set_target_properties(quillo_win_keys PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
if(Python3_Interpreter_FOUND)
  add_test(NAME windows.console_keys
           COMMAND ${Python3_EXECUTABLE} ${windows_test_dir}/console_keys.py ${windows_runner}
                   $<TARGET_FILE:quillo_win_keys>)
  set_tests_properties(windows.console_keys PROPERTIES TIMEOUT 180)
endif()
