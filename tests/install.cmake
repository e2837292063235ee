# An install into a temporary prefix, then the installed quillo run from
# another directory (needs quillo and an example help file). The Windows
# build is checked through its zip instead (tests/windows.cmake).
if(NOT WIN32)
  add_test(NAME install.prefix
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/prt/install_test.sh ${CMAKE_COMMAND}
                   ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
endif()

# The man pages, with their version put in, format without warnings.
find_program(QUILLO_GROFF groff)
if(QUILLO_GROFF AND NOT WIN32)
  add_test(NAME install.man_pages
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/prt/man_pages.sh ${QUILLO_GROFF}
                   ${CMAKE_BINARY_DIR}/man)
endif()
