# The bash completions, and the Debian package built from this build.
if(WIN32)
  return()
endif()
set(package_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/package)

find_program(QUILLO_BASH bash)
if(QUILLO_BASH)
  add_test(NAME package.completion
           COMMAND ${QUILLO_BASH} ${package_test_dir}/completion_test.bash
                   ${PROJECT_SOURCE_DIR}/packaging/bash-completion)
  set_tests_properties(package.completion PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Builds the package with cpack into a temporary directory (the build's own
# files stay as they are), unpacks it and runs it; lintian when installed.
if(TARGET quillo)
  add_test(NAME package.deb
           COMMAND sh ${package_test_dir}/deb_test.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(package.deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
