# Lists the dynamic symbols the game library defines (nm -D) and compares
# them with what a Java host needs: JNI_OnLoad (which binds the activity's
# native methods), the start entry and setRank, nothing else.
#   cmake -DLIBRARY=libnolva_sky.so -DNM=nm -P exported_symbols.cmake
set(expected
  JNI_OnLoad
  engine_start_entry
  Java_com_nolva_ex_GooglePlay_setRank)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm -D ${LIBRARY} failed: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
  # "0000000000001234 T name@VERSION": keep the name.
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  string(REGEX REPLACE "@.*$" "" name "${name}")
  list(APPEND found ${name})
endforeach()
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " found_text)
  list(JOIN expected "\n  " expected_text)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${found_text}\nbut a host needs exactly\n  ${expected_text}")
endif()
list(LENGTH found n)
message(STATUS "${n} exports, as expected")
