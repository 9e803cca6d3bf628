# Holds the code to the house's JNI rule: <jni.h> and the engine's JNI
# lookup are included, and JNI functions exported, only where CONVENTIONS.md
# allows it. In the engine: its lookup (engine/src/jni, engine/jni_helper.h)
# and the Java host's platform layer (engine/platform/jni). In the game:
# src/bridge and the library's entry src/host_library.cpp.
#   cmake -DROOT=<source dir> -P jni_rule.cmake
set(allowed
  "^engine/include/engine/jni_helper\\.h$"
  "^engine/src/jni/"
  "^engine/platform/jni/"
  "^src/bridge/"
  "^src/host_library\\.cpp$")
set(patterns
  "#include[ \t]*<jni\\.h>"
  "#include[ \t]*\"engine/jni_helper\\.h\""
  "JNIEXPORT")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
set(offenders)
foreach(file IN LISTS sources)
  set(permitted FALSE)
  foreach(rule IN LISTS allowed)
    if(file MATCHES "${rule}")
      set(permitted TRUE)
    endif()
  endforeach()
  if(permitted)
    continue()
  endif()
  file(READ ${ROOT}/${file} text)
  foreach(pattern IN LISTS patterns)
    if(text MATCHES "${pattern}")
      list(APPEND offenders "${file}: ${CMAKE_MATCH_0}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "JNI outside its folders (see CONVENTIONS.md):\n  ${text}")
endif()
list(LENGTH sources n)
message(STATUS "${n} engine and game files keep to the JNI rule")
