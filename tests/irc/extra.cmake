# IRC read-path benchmarks: built as bin/bench_irc, not run as a test (timings depend on the machine).
find_package(benchmark REQUIRED)
add_executable(bench_irc ${CMAKE_CURRENT_LIST_DIR}/bench/ircLineBenchmark.cpp)
target_link_libraries(bench_irc PRIVATE wembo_irc benchmark::benchmark)
