# The renderer's frame cost on the OpenGL backend (needs a display: run it under Xvfb).
quorvane_bench(graphics_bench ${CMAKE_CURRENT_SOURCE_DIR}/graphics_bench.cpp)
target_link_libraries(graphics_bench PRIVATE engine_graphics tests_support)
