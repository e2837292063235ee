# cmake --install BUILD --prefix DIR puts the programs into DIR/bin, the
# printer definitions into DIR/share/quillo (quillo looks there, relative
# to its own directory, when a definition is not beside it), the man pages
# into DIR/share/man/man1, the bash completions into
# DIR/share/bash-completion/completions and the README into
# DIR/share/doc/quillo.
if(TARGET quillo)
  install(TARGETS quillo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS quillo-prt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillo-preview)
  install(TARGETS quillo-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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

# The man pages get the project's version here, in the build directory.
set(quillo_man_pages quillo.1 quillo-prt.1)
if(TARGET quillo-preview)
  list(APPEND quillo_man_pages quillo-preview.1)
endif()
set(quillo_man_dir ${CMAKE_BINARY_DIR}/man)
foreach(page ${quillo_man_pages})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${quillo_man_dir}/${page} @ONLY)
  install(FILES ${quillo_man_dir}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

foreach(doc README.md LICENSE)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${doc})
    install(FILES ${PROJECT_SOURCE_DIR}/${doc} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endforeach()
