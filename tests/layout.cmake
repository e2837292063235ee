# The source tree's include rules (tests/layout/include_graph.py): no
# modules that include each other round a circle, nothing outside app/
# that includes app/, and a scanner and topic index free of print/ and web/.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME layout.include_graph
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/layout/include_graph.py
                   ${PROJECT_SOURCE_DIR}/src)
endif()
