# Cost of marking a region, of the profiler's update and of a particle emitter's frame.
quorvane_bench(overlay_bench ${CMAKE_CURRENT_SOURCE_DIR}/overlay_bench.cpp)
target_link_libraries(overlay_bench PRIVATE game_config engine_graphics)
