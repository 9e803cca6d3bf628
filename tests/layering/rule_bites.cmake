# Runs layering_rule.cmake on small source trees, one per case, and fails
# unless it passes the tree that keeps to the order and refuses each of the
# others, naming the file, the line and the include.
#   cmake -DRULE=<layering_rule.cmake> -DWORK=<empty folder> -P rule_bites.cmake
cmake_minimum_required(VERSION 3.25)

# Makes a tree with src/app/start.h, src/scenes/tags.h, src/map/spots.cpp and
# src/game/play.cpp, the last of them holding `line` as its third line.
function(make_tree name line)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/engine/include/engine/node.h "#pragma once\n")
  file(WRITE ${root}/src/main.cpp "#include \"game/play.h\"\n")
  file(WRITE ${root}/src/app/start.h "#pragma once\n")
  file(WRITE ${root}/src/scenes/tags.h "#pragma once\n")
  file(WRITE ${root}/src/map/spots.cpp "#include \"scenes/tags.h\"\n")
  file(WRITE ${root}/src/game/play.h "#pragma once\n")
  file(WRITE ${root}/src/game/play.cpp "#include \"game/play.h\"\n\n${line}\n#include \"engine/node.h\"\n")
endfunction()

# `expect`: "" for a pass, else text the refusal must hold.
function(check name line expect)
  make_tree(${name} "${line}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/${name} -P ${RULE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: the rule refused a tree that keeps to the order:\n${out}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "${name}: the rule passed `${line}`")
  else()
    string(FIND "${out}" "${expect}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the refusal does not say \"${expect}\":\n${out}")
    endif()
  endif()
endfunction()

check(down "#include \"scenes/tags.h\"" "")
check(beside "#include \"map/spots.h\"" "src/game/play.cpp:3: includes map/spots.h, of src/map/, beside it")
check(up "#include \"app/start.h\"" "src/game/play.cpp:3: includes app/start.h, of src/app/, above it")
check(entry "#include \"main.cpp\"" "src/game/play.cpp:3: includes an entry: main.cpp")
check(jni "#include <jni.h>" "src/game/play.cpp: JNI outside src/bridge")
message(STATUS "the layering rule passes a tree in order and refuses each include out of it")
