# The rules engine: perft (a plain program taking a depth) and the search benchmarks.
add_executable(perft ${CMAKE_CURRENT_SOURCE_DIR}/perft.cpp)
target_link_libraries(perft PRIVATE game_rules)
set_target_properties(perft PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

quorvane_bench(rules_bench ${CMAKE_CURRENT_SOURCE_DIR}/rules_bench.cpp)
target_link_libraries(rules_bench PRIVATE game_rules)
