# A module the host must refuse, in a plug-in folder of its own.
set(unknown_import_folder ${CMAKE_BINARY_DIR}/tests/unknownImport/APP_wembo)
add_library(test_unknown_import_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/unknownImportModule.cpp)
set_target_properties(test_unknown_import_module PROPERTIES PREFIX "" OUTPUT_NAME APP_wembo
  LIBRARY_OUTPUT_DIRECTORY ${unknown_import_folder})
if(TARGET test_host)
  add_dependencies(test_host test_unknown_import_module)
  target_compile_definitions(test_host PRIVATE WEMBO_UNKNOWN_IMPORT_FOLDER="${unknown_import_folder}")
endif()
