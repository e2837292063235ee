# cmake --install BUILD --prefix DIR puts the programs into DIR/bin, the
# printer definitions into DIR/share/quillo (quillo looks there, relative
# to its own directory, when a definition is not beside it), the drawing
# module of --pdf into DIR/libexec/quillo (the same way), the man pages
# into DIR/share/man/man1, the bash completions into
# DIR/share/bash-completion/completions and the README and the licence into
# DIR/share/doc/quillo.
#
# Three components: what every installation gets (the default one),
# "plain" for cmake --install alone (the man pages as they are, LICENSE),
# and "debian" for the Debian package alone (the man pages compressed, the
# copyright file and the Debian changelog, as Debian wants them);
# cmake/package.cmake packs the first and the last.
if(TARGET quillo)
  install(TARGETS quillo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS quillo-prt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillo-preview)
  install(TARGETS quillo-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The drawing of quillo --pdf, which quillo looks for in ../libexec/quillo/
# from its own directory (src/preview/pdf_document.h). A module, not a
# program: not executable.
if(TARGET quillo-pdf)
  install(TARGETS quillo-pdf LIBRARY DESTINATION libexec/quillo
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

install(FILES ${CMAKE_BINARY_DIR}/EPSON.PRT ${CMAKE_BINARY_DIR}/IBMPRO.PRT
              ${CMAKE_BINARY_DIR}/HPLJSII.PRT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quillo)
# The sources, as examples for writing a definition for another printer.
install(FILES ${PROJECT_SOURCE_DIR}/printers/epson.def ${PROJECT_SOURCE_DIR}/printers/ibmpro.def
              ${PROJECT_SOURCE_DIR}/printers/hpljsii.def
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quillo)

# The completions are named after their programs, so that bash-completion
# loads each one the first time its program's arguments are completed.
set(quillo_completions quillo quillo-prt)
if(TARGET quillo-preview)
  list(APPEND quillo_completions quillo-preview)
endif()
list(TRANSFORM quillo_completions PREPEND ${PROJECT_SOURCE_DIR}/packaging/bash-completion/)
install(FILES ${quillo_completions}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT plain)

# The man pages get the project's version here, in the build directory.
set(quillo_man_pages quillo.1 quillo-prt.1)
if(TARGET quillo-preview)
  list(APPEND quillo_man_pages quillo-preview.1)
endif()
set(quillo_man_dir ${CMAKE_BINARY_DIR}/man)
foreach(page ${quillo_man_pages})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${quillo_man_dir}/${page} @ONLY)
  install(FILES ${quillo_man_dir}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT plain)
endforeach()

# Debian's own files, compressed as Debian compresses them: gzip -9n keeps
# neither a name nor a time, so the same file packs to the same bytes.
# Made when the project is configured; a change of a man page or of the
# changelog configures it again.
find_program(QUILLO_GZIP gzip)
if(QUILLO_GZIP AND NOT WIN32)
  set(quillo_debian_dir ${CMAKE_BINARY_DIR}/debian)
  file(MAKE_DIRECTORY ${quillo_debian_dir})
  function(quillo_gzip input output)
    execute_process(COMMAND ${QUILLO_GZIP} -9n -c ${input} OUTPUT_FILE ${output}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip -9n ${input} failed: ${status}")
    endif()
  endfunction()

  foreach(page ${quillo_man_pages})
    quillo_gzip(${quillo_man_dir}/${page} ${quillo_debian_dir}/${page}.gz)
    install(FILES ${quillo_debian_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT debian EXCLUDE_FROM_ALL)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  quillo_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog
              ${quillo_debian_dir}/changelog.Debian.gz)
  install(FILES ${quillo_debian_dir}/changelog.Debian.gz
                ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
