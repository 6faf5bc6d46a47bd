# Run by the layer check (cmake -P): fails when a file of FOLDER includes a header of a project
# folder (one of KNOWN) that is not in ALLOWED, or a system header of a guarded library (one of
# GUARDED, <mbedtls/...>) that is not in SYSTEM. Lists are comma-separated.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "," ";" known "${KNOWN}")
string(REPLACE "," ";" system "${SYSTEM}")
string(REPLACE "," ";" guarded "${GUARDED}")
file(GLOB files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(refused 0)

# Refuses the includes of file that match pattern (its first group: the first folder) and name a
# folder of watched that is not in accepted; why follows the line in the error.
function(refuse_includes file pattern watched accepted why)
  file(STRINGS ${file} lines REGEX "${pattern}")
  foreach(line ${lines})
    string(REGEX MATCH "${pattern}" ignored "${line}")
    set(top ${CMAKE_MATCH_1})
    if(top IN_LIST watched AND NOT top IN_LIST accepted)
      message(SEND_ERROR "${file}: ${line}\n  ${why}")
      set(refused 1 PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

foreach(file ${files})
  refuse_includes(${file} "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z]+)/" "${known}" "${allowed}"
                  "${LIBRARY} may include only: ${allowed}")
  refuse_includes(${file} "^[ \t]*#[ \t]*include[ \t]*<([A-Za-z0-9_]+)/" "${guarded}" "${system}"
                  "only the library that links it may include its headers")
endforeach()
if(refused)
  message(FATAL_ERROR "${LIBRARY} includes a folder it does not link")
endif()
