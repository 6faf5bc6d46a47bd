# A module the host must refuse, in a plug-in folder of its own.
set(unknown_import_folder ${CMAKE_BINARY_DIR}/tests/unknownImport/APP_wembo)
add_library(test_unknown_import_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/unknownImportModule.cpp)
set_target_properties(test_unknown_import_module PROPERTIES PREFIX "" OUTPUT_NAME APP_wembo
  LIBRARY_OUTPUT_DIRECTORY ${unknown_import_folder})
if(TARGET test_host)
  add_dependencies(test_host test_unknown_import_module)
  target_compile_definitions(test_host PRIVATE WEMBO_UNKNOWN_IMPORT_FOLDER="${unknown_import_folder}")
endif()

# An X client that finds the host's window on a virtual display and closes, destroys or types into it.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(test_x_window_tool ${CMAKE_CURRENT_LIST_DIR}/fixtures/xWindowTool.cpp)
target_link_libraries(test_x_window_tool PRIVATE PkgConfig::X11)
if(TARGET test_host)
  add_dependencies(test_host test_x_window_tool)
  target_compile_definitions(test_host PRIVATE WEMBO_X_WINDOW_TOOL="$<TARGET_FILE:test_x_window_tool>")
endif()
