# A game in progress on the board, on a display of its own at 800x600: from StartGame to the first
# frame of the board, the frame times while the computer plays, and the resident memory.
quorvane_bench(game_bench ${CMAKE_CURRENT_SOURCE_DIR}/game_bench.cpp)
target_link_libraries(game_bench PRIVATE app_test_host)
add_dependencies(game_bench game_data)
