# Session benchmarks on the wired screens: built as bin/bench_session, not run as a test
# (timings depend on the machine). Run it with SDL_VIDEODRIVER=dummy.
find_package(benchmark REQUIRED)
add_executable(bench_session ${CMAKE_CURRENT_LIST_DIR}/bench/sessionBenchmark.cpp)
target_link_libraries(bench_session PRIVATE ${test_links_app} benchmark::benchmark)
add_dependencies(bench_session wembo_assets)

