# The end-to-end suite's second module, identical to APP_wembo except that its default gateway
# (the one a first run registers on) is a loopback address, and the first-run tests that use it.
# All first-run tests share that one address, so they hold a lock and never run side by side: ctest's
# resource lock within one tree, and a lease on the address (tests/support/loopbackAddress.h) across trees.
set(e2e_default_gateway 127.0.11.1)
set(e2e_module_folder ${CMAKE_BINARY_DIR}/tests/e2eModule)
add_library(test_e2e_module MODULE $<TARGET_OBJECTS:wembo_frame_objects>)
target_link_libraries(test_e2e_module PRIVATE wembo_app)
wembo_default_gateway(test_e2e_module ${e2e_default_gateway})
wembo_plugin_module(test_e2e_module)
set_target_properties(test_e2e_module PROPERTIES PREFIX "" OUTPUT_NAME APP_wembo
  LIBRARY_OUTPUT_DIRECTORY ${e2e_module_folder})

file(GLOB first_run_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/firstRun/*.cpp)
add_executable(test_e2e_first_run ${first_run_sources})
target_link_libraries(test_e2e_first_run PRIVATE ${test_links_e2e})
target_compile_definitions(test_e2e_first_run PRIVATE WEMBO_E2E_MODULE_DIR="${e2e_module_folder}"
  WEMBO_E2E_DEFAULT_GATEWAY="${e2e_default_gateway}")
add_dependencies(test_e2e_first_run test_e2e_module wembo-host APP_wembo wembo_assets)
gtest_discover_tests(test_e2e_first_run
  DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES TIMEOUT 300 RESOURCE_LOCK wembo_default_gateway
             ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
