# The GUI's frame on a screen of 100 sprites, on the recording backend and (under a display) OpenGL.
quorvane_bench(gui_bench ${CMAKE_CURRENT_SOURCE_DIR}/gui_bench.cpp)
target_link_libraries(gui_bench PRIVATE gui_test_host)
