# Text benchmarks: built as bin/bench_text, not run as a test (timings depend on the machine).
find_package(benchmark REQUIRED)
add_executable(bench_text ${CMAKE_CURRENT_LIST_DIR}/bench/textBenchmark.cpp)
target_link_libraries(bench_text PRIVATE wembo_graphics benchmark::benchmark)
target_compile_definitions(bench_text PRIVATE WEMBO_PLUGIN_DIR="${WEMBO_PLUGIN_DIR}"
                                              WEMBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(bench_text wembo_assets)
