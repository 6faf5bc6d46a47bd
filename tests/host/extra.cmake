# A fixture module in a plug-in folder of its own (tests/<name>/APP_wembo), named to the host tests
# by the compile definition given.
function(host_fixture_module name source definition)
  set(folder ${CMAKE_BINARY_DIR}/tests/${name}/APP_wembo)
  add_library(test_${name}_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/${source})
  set_target_properties(test_${name}_module PROPERTIES PREFIX "" OUTPUT_NAME APP_wembo LIBRARY_OUTPUT_DIRECTORY ${folder})
  if(TARGET test_host)
    add_dependencies(test_host test_${name}_module)
    target_compile_definitions(test_host PRIVATE ${definition}="${folder}")
  endif()
endfunction()
# A module the host must refuse.
host_fixture_module(unknownImport unknownImportModule.cpp WEMBO_UNKNOWN_IMPORT_FOLDER)
# A module that changes its host's process settings, which the host must tell.
host_fixture_module(meddling meddlingModule.cpp WEMBO_MEDDLING_FOLDER)

# An X client that finds the host's window on a virtual display and closes, destroys or types into it.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(test_x_window_tool ${CMAKE_CURRENT_LIST_DIR}/fixtures/xWindowTool.cpp)
target_link_libraries(test_x_window_tool PRIVATE PkgConfig::X11)
if(TARGET test_host)
  add_dependencies(test_host test_x_window_tool)
  target_compile_definitions(test_host PRIVATE WEMBO_X_WINDOW_TOOL="$<TARGET_FILE:test_x_window_tool>")
endif()
