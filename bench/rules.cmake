# The rules engine: perft (a plain program taking a depth), the search's fixed benchmark, the
# Google Benchmark programs and the self-play tool.
add_executable(perft ${CMAKE_CURRENT_SOURCE_DIR}/perft.cpp)
target_link_libraries(perft PRIVATE game_rules)
set_target_properties(perft PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# The search's fixed benchmark: node count signature and speed.
add_executable(bench ${CMAKE_CURRENT_SOURCE_DIR}/bench.cpp)
target_link_libraries(bench PRIVATE game_rules)
set_target_properties(bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

quorvane_bench(rules_bench ${CMAKE_CURRENT_SOURCE_DIR}/rules_bench.cpp)
target_link_libraries(rules_bench PRIVATE game_rules)

# The computer against itself at every level, one game per thread: the slowest searches of play.
add_executable(selfplay ${CMAKE_CURRENT_SOURCE_DIR}/selfplay.cpp)
target_link_libraries(selfplay PRIVATE game_rules)
set_target_properties(selfplay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
