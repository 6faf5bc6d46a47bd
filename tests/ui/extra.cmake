# The typing benchmark: built as bin/bench_typing, not run as a test (bench/typing.sh runs it).
add_executable(bench_typing ${CMAKE_CURRENT_LIST_DIR}/bench/typingBenchmark.cpp)
target_link_libraries(bench_typing PRIVATE ${test_links_ui})
add_dependencies(bench_typing wembo_assets)
