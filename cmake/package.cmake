# cpack -G DEB, in a build directory, writes quillo_VERSION-1_ARCH.deb: the
# programs (stripped) in /usr/bin, the printer definitions and their
# sources in /usr/share/quillo, the man pages compressed, the README, the
# copyright file and the Debian changelog in /usr/share/doc/quillo, and the
# bash completions. Its dependencies are found from the programs' libraries
# (dpkg-shlibdeps, from dpkg-dev), and the preview's fonts are added to them.
if(WIN32)
  return()  # the Windows programs go into a zip (packaging/windows)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The quillo authors")
set(QUILLO_PACKAGE_MAINTAINER "The quillo authors <quillo@example.org>" CACHE STRING
    "The Debian package's Maintainer field: a name and an address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUILLO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "documentation generator for TCXL help files")
# The lines of the description as the package shows them (at most 80
# characters each).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "quillo turns the help source of a DOS program, a help file in the TCXL"
       "ASCII format, into an include file that gives every help topic a symbolic"
       "identifier and a paginated manual, with its index pages, for an Epson,"
       "IBM Proprinter or HP LaserJet printer; or into one web page."
       "quillo-prt compiles, dumps and checks printer definition files, and"
       "quillo-preview draws a manual as PDF or PNG pages, as the printer would"
       "print it.")

# Debian's version: 1.01 compares as 1.1 there, so versions after it are
# 1.02, 1.03, ... The release counts packagings of one version; the top
# entry of packaging/debian/changelog names both.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

find_program(QUILLO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "cpack -G DEB would need dpkg-shlibdeps for the package's dependencies "
                 "(Debian: dpkg-dev)")
endif()
if(TARGET quillo-preview)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-freefont-ttf, fonts-urw-base35")
endif()

# The default component and the Debian one (cmake/install.cmake); not the
# plain man pages and the licence, which the Debian files stand for.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)
