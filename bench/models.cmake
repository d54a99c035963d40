# Loading the generated models (binary and text form) and drawing models and text, on the
# recording backend (no display needed; the run folder's data must have been built).
quorvane_bench(models_bench ${CMAKE_CURRENT_SOURCE_DIR}/models_bench.cpp)
target_link_libraries(models_bench PRIVATE engine_graphics)
target_compile_definitions(models_bench PRIVATE QUORVANE_RUN_DIR="${QUORVANE_RUN_DIR}")
