# IRC read-path benchmarks: built as bin/bench_irc, not run as a test (timings depend on the machine).
find_package(benchmark REQUIRED)
add_executable(bench_irc ${CMAKE_CURRENT_LIST_DIR}/bench/ircLineBenchmark.cpp)
target_link_libraries(bench_irc PRIVATE wembo_irc benchmark::benchmark)
# What TLS adds to the link (handshake time, heap), plain against TLS through a local front: built
# as bin/bench_tls, not run as a test.
add_executable(bench_tls ${CMAKE_CURRENT_LIST_DIR}/bench/tlsLinkCost.cpp)
target_link_libraries(bench_tls PRIVATE wembo_irc wembo_test_irc)
