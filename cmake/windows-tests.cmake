# What the tests of the Windows cross build need from the build machine:
# GoogleTest compiled for Windows from Debian's sources (package googletest),
# and a stand-in for quillo.exe that the end-to-end scripts can run as if it
# were a program of the build machine.
set(QUILLO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the Windows tests")
if(NOT EXISTS ${QUILLO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${QUILLO_GOOGLETEST_SOURCE} "
                      "(apt-get install googletest, or set QUILLO_GOOGLETEST_SOURCE)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUILLO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its headers are outside code, as an installed GoogleTest's would be: our
# warnings (errors in CI) do not apply to them.
foreach(library gtest gtest_main)
  get_target_property(includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
  set_target_properties(${library} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}")
endforeach()

# tests/quillo-emulated: runs quillo.exe through the emulator (Wine) with
# the arguments it is given.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(command "")
  foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_BINARY_DIR}/quillo${CMAKE_EXECUTABLE_SUFFIX})
    string(REPLACE "'" "'\\''" word "${word}")
    string(APPEND command "'${word}' ")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/CMakeFiles/quillo-emulated
       "#!/bin/sh\n# quillo.exe under the emulator.\nexec ${command}\"$@\"\n")
  file(COPY ${CMAKE_BINARY_DIR}/CMakeFiles/quillo-emulated DESTINATION ${CMAKE_BINARY_DIR}/tests
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
  set(QUILLO_TEST_QUILLO ${CMAKE_BINARY_DIR}/tests/quillo-emulated)
endif()
