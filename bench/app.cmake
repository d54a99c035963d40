# The game program on the title screen, on a display of its own at 800x600: from start to the
# first drawn frame, the frame time, and the resident memory.
quorvane_bench(app_bench ${CMAKE_CURRENT_SOURCE_DIR}/app_bench.cpp)
target_link_libraries(app_bench PRIVATE app_test_host)
add_dependencies(app_bench game_data)
