# quillo-prt: unit tests of the definition source format, and end-to-end
# tests of the tool and of the shipped definitions in the manual.
add_executable(quillo_prt_tests ${CMAKE_CURRENT_SOURCE_DIR}/prt/definition_source_test.cc)
target_link_libraries(quillo_prt_tests PRIVATE quillo_prt_core GTest::gtest GTest::gtest_main
                      quillo_warnings)
target_compile_definitions(quillo_prt_tests PRIVATE QUILLO_BINARY_DIR="${CMAKE_BINARY_DIR}")
set_target_properties(quillo_prt_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
# The shipped definitions' test reads the built files.
add_dependencies(quillo_prt_tests quillo_definitions)
gtest_discover_tests(quillo_prt_tests DISCOVERY_TIMEOUT 60)

if(WIN32)
  return()  # the tests below are shell scripts
endif()
set(prt_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/prt)

add_test(NAME prt.round_trip
         COMMAND sh ${prt_test_dir}/round_trip.sh $<TARGET_FILE:quillo-prt> ${CMAKE_BINARY_DIR}
                 ${prt_test_dir})
add_test(NAME prt.source_errors
         COMMAND sh ${prt_test_dir}/source_errors.sh $<TARGET_FILE:quillo-prt> ${prt_test_dir})
add_test(NAME prt.check
         COMMAND sh ${prt_test_dir}/check.sh $<TARGET_FILE:quillo-prt> ${CMAKE_BINARY_DIR})
# Needs quillo: the manual written to a .PRN name with each shipped
# definition begins with that printer's opening sequences.
add_test(NAME prt.manual_opening
         COMMAND sh ${prt_test_dir}/manual_opening.sh ${CMAKE_BINARY_DIR}/quillo ${prt_test_dir})
