# Holds the code to the house's layering (CONVENTIONS.md):
# - the engine includes no game header and names no game;
# - game code includes no SDL, GL, SQLite or emscripten header, and JNI
#   (<jni.h>, the engine's JNI lookup, JNIEXPORT) only in src/bridge and the
#   library's entry src/host_library.cpp;
# - in the engine, JNI only in its lookup (engine/src/jni, engine/jni_helper.h)
#   and the Java host's platform layer (engine/platform/jni).
#   cmake -DROOT=<source dir> -P layering_rule.cmake
file(GLOB_RECURSE engine_files RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/engine/*.html ${ROOT}/engine/*.js)
file(GLOB_RECURSE game_files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp)

# The game's folders, as its headers are included ("map/level_map.h").
file(GLOB game_dirs LIST_DIRECTORIES true RELATIVE ${ROOT}/src ${ROOT}/src/*)
set(game_folders)
foreach(dir IN LISTS game_dirs)
  if(IS_DIRECTORY ${ROOT}/src/${dir})
    list(APPEND game_folders ${dir})
  endif()
endforeach()
list(JOIN game_folders "|" game_folders)

set(jni_patterns "#include[ \t]*<jni\\.h>" "#include[ \t]*\"engine/jni_helper\\.h\"" "JNIEXPORT")
set(offenders)

# Adds to `offenders` every file of `files` (but those matching `exempt`)
# whose text matches one of the patterns after it.
function(forbid what files exempt)
  foreach(file IN LISTS files)
    if(exempt AND file MATCHES "${exempt}")
      continue()
    endif()
    file(READ ${ROOT}/${file} text)
    foreach(pattern IN LISTS ARGN)
      if(text MATCHES "${pattern}")
        list(APPEND offenders "${file}: ${what}: ${CMAKE_MATCH_0}")
      endif()
    endforeach()
  endforeach()
  set(offenders ${offenders} PARENT_SCOPE)
endfunction()

forbid("a game header in the engine" "${engine_files}" ""
  "#include[ \t]*\"(${game_folders})/[^\"]*\"")
# The game's name in any spelling, and its Java package.
forbid("the game named in the engine" "${engine_files}" ""
  "[Nn][Oo][Ll][Vv][Aa]")
forbid("JNI outside the engine's lookup and the Java host's layer" "${engine_files}"
  "^engine/(include/engine/jni_helper\\.h|src/jni/|platform/jni/)" ${jni_patterns})
forbid("a platform header in the game" "${game_files}" ""
  "#include[ \t]*<(SDL[^>]*|GLES[^>]*|GL/[^>]*|EGL/[^>]*|sqlite3\\.h|emscripten[^>]*)>")
forbid("JNI outside src/bridge" "${game_files}" "^src/(bridge/|host_library\\.cpp$)" ${jni_patterns})

if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Layering broken (see CONVENTIONS.md):\n  ${text}")
endif()
list(LENGTH engine_files n_engine)
list(LENGTH game_files n_game)
message(STATUS "${n_engine} engine and ${n_game} game files keep to their layers")
