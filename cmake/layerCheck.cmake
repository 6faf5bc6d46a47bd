# The layer check: the files of a library's folder may include only headers of that folder and of
# the folders of the libraries it links, directly or through them. The check runs before the
# library is compiled and again whenever one of its files changes, so an include that points up the
# layers fails the build. An arrow not yet turned around is named with ALSO, in the open. The
# system headers of a guarded library (mbedTLS, HarfBuzz) may be included only by the folder whose
# library names it with SYSTEM: the crypto library stays behind one small class, the shaping in graphics/.
set(WEMBO_GUARDED_SYSTEM_HEADERS mbedtls harfbuzz)

# Records that library name holds the files of folder; the check runs before target (default name).
# ALSO names folders it still includes without linking their library.
function(wembo_layer name folder)
  cmake_parse_arguments(ARG "" "BEFORE" "ALSO;SYSTEM" ${ARGN})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${folder})
  set_property(GLOBAL APPEND PROPERTY WEMBO_LAYERS ${name})
  set_property(GLOBAL PROPERTY WEMBO_LAYER_FOLDER_${name} ${relative})
  set_property(GLOBAL PROPERTY WEMBO_LAYER_ALSO_${name} ${ARG_ALSO})
  set_property(GLOBAL PROPERTY WEMBO_LAYER_SYSTEM_${name} ${ARG_SYSTEM})
  if(NOT ARG_BEFORE)
    set(ARG_BEFORE ${name})
  endif()
  set_property(GLOBAL PROPERTY WEMBO_LAYER_BEFORE_${name} ${ARG_BEFORE})
endfunction()

# The top folders (the first word of an include) library name may include, into the variable out.
function(wembo_layer_folders name out)
  get_property(layers GLOBAL PROPERTY WEMBO_LAYERS)
  set(pending ${name})
  set(seen)
  set(folders)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_property(folder GLOBAL PROPERTY WEMBO_LAYER_FOLDER_${current})
    string(REGEX REPLACE "/.*" "" top "${folder}")
    list(APPEND folders ${top})
    get_property(also GLOBAL PROPERTY WEMBO_LAYER_ALSO_${current})
    if(current STREQUAL name)
      list(APPEND folders ${also})
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    foreach(link ${links})
      if(link IN_LIST layers)
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Called once every library is defined: adds the check of each.
function(wembo_check_layers)
  get_property(layers GLOBAL PROPERTY WEMBO_LAYERS)
  set(known tests)
  foreach(layer ${layers})
    get_property(folder GLOBAL PROPERTY WEMBO_LAYER_FOLDER_${layer})
    string(REGEX REPLACE "/.*" "" top "${folder}")
    list(APPEND known ${top})
  endforeach()
  string(REPLACE ";" "," known_text "${known}")
  # Ninja makes the folder of an output itself; Make does not.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/layers)
  foreach(layer ${layers})
    get_property(folder GLOBAL PROPERTY WEMBO_LAYER_FOLDER_${layer})
    get_property(before GLOBAL PROPERTY WEMBO_LAYER_BEFORE_${layer})
    wembo_layer_folders(${layer} allowed)
    string(REPLACE ";" "," allowed_text "${allowed}")
    get_property(system GLOBAL PROPERTY WEMBO_LAYER_SYSTEM_${layer})
    string(REPLACE ";" "," system_text "${system}")
    string(REPLACE ";" "," guarded_text "${WEMBO_GUARDED_SYSTEM_HEADERS}")
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    set(stamp ${CMAKE_BINARY_DIR}/layers/${layer}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=${layer} -DFOLDER=${CMAKE_SOURCE_DIR}/${folder}
              -DALLOWED=${allowed_text} -DKNOWN=${known_text}
              -DSYSTEM=${system_text} -DGUARDED=${guarded_text} -P ${CMAKE_SOURCE_DIR}/cmake/layerScan.cmake
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/layerScan.cmake
      COMMENT "Checking the includes of ${folder}"
      VERBATIM)
    add_custom_target(${layer}_layer_check DEPENDS ${stamp})
    add_dependencies(${before} ${layer}_layer_check)
  endforeach()
endfunction()
