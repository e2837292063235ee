# The built quillo under limits on its address space (tests/e2e/memory.sh).
# Not in a sanitizer build, whose shadow memory no such limit allows.
if(TARGET quillo AND TARGET quillo-bench-gen AND NOT WIN32 AND NOT QUILLO_SANITIZE)
  foreach(case fits ends_cleanly)
    add_test(NAME app.memory.${case}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/memory.sh $<TARGET_FILE:quillo>
                     $<TARGET_FILE:quillo-bench-gen> ${case})
    set_tests_properties(app.memory.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  endforeach()
  if(TARGET quillo-preview)
    add_test(NAME app.memory.preview
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/memory.sh $<TARGET_FILE:quillo>
                     $<TARGET_FILE:quillo-bench-gen> preview $<TARGET_FILE:quillo-preview>)
    set_tests_properties(app.memory.preview PROPERTIES TIMEOUT 600)
  endif()
endif()
