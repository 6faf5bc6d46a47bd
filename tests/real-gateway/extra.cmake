# The real gateway with the built plug-in in the desktop host, driven by controller scripts: the
# login form after the gateway refused the login file's details. One program of its own: it links
# the host runs, which the gateway client's tests do not.
add_executable(test_real_gateway_host ${CMAKE_CURRENT_LIST_DIR}/host/loginFormTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gatewayStack.cpp)
target_link_libraries(test_real_gateway_host PRIVATE wembo_test_host)
add_dependencies(test_real_gateway_host wembo-host APP_wembo wembo_assets)
gtest_discover_tests(test_real_gateway_host
  DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
