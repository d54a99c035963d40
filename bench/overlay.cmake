# Cost of marking a region, of the profiler's update and of a particle emitter's frame.
quorvane_bench(overlay_bench ${CMAKE_CURRENT_SOURCE_DIR}/overlay_bench.cpp
  ${PROJECT_SOURCE_DIR}/game/ParticleSystem.cpp ${PROJECT_SOURCE_DIR}/game/LuaConfig.cpp)
target_link_libraries(overlay_bench PRIVATE engine_graphics engine_lua)
target_include_directories(overlay_bench PRIVATE ${PROJECT_SOURCE_DIR}/game)
