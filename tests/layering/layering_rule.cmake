# Holds the code to the house's layering (CONVENTIONS.md):
# - the engine includes no game header and names no game;
# - game code includes no SDL, GL, SQLite or emscripten header, and JNI
#   (<jni.h>, the engine's JNI lookup, JNIEXPORT) only in src/bridge and the
#   library's entry src/host_library.cpp;
# - in the engine, JNI only in its lookup (engine/src/jni, engine/jni_helper.h)
#   and the Java host's platform layer (engine/platform/jni);
# - the game's folders in one order (src_levels below): a file of src/<f>/
#   includes headers of its own folder and of folders on lower levels only,
#   never of a folder on its level or above, nor an entry (src/*.cpp).
#   cmake -DROOT=<source dir> -P layering_rule.cmake
cmake_minimum_required(VERSION 3.25)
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

# The game's folders, top first; folders on one level include none of each
# other. The entries (src/main.cpp, main_web.cpp, host_library.cpp) and the
# game's page (src/web) stand above them all. Screens reach one another
# through scenes/scene_factories.h.
set(src_levels
  "web"                            # the game's page
  "app"                            # start-up and the start router
  "home map game sky_editor progress_move"  # the screens
  "dialogs"                        # the play's dialogs and result screen, which the game scene opens
  "scenes"                         # what screens share: tags, fades, stages, scene factories, a play's origin
  "star_field bridge sky_codes"    # the star field, the host's services, sky codes and the day's sky
  "data"                           # progress, the catalogue, the map's layout
  "level_rules")                   # level text and tables, the link test, the generator
set(level 0)
foreach(names IN LISTS src_levels)
  string(REPLACE " " ";" names "${names}")
  foreach(name IN LISTS names)
    set(level_of_${name} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()
file(GLOB entries RELATIVE ${ROOT}/src ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
foreach(dir IN LISTS game_dirs)
  if(IS_DIRECTORY ${ROOT}/src/${dir} AND NOT DEFINED level_of_${dir})
    list(APPEND offenders "src/${dir}: a folder of the game outside the folder order (src_levels in ${CMAKE_CURRENT_LIST_FILE})")
  endif()
endforeach()
foreach(file IN LISTS game_files)
  if(NOT file MATCHES "^src/([^/]+)/")
    continue()  # an entry: it may include any folder
  endif()
  set(from ${CMAKE_MATCH_1})
  if(NOT DEFINED level_of_${from})
    continue()  # reported above
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  if(NOT includes)
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines)
  set(line_no 0)
  foreach(line IN LISTS lines)
    math(EXPR line_no "${line_no} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(([^/\"]+)(/[^\"]*)?)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    set(to ${CMAKE_MATCH_2})
    if(NOT CMAKE_MATCH_3)
      if(to IN_LIST entries)
        list(APPEND offenders "${file}:${line_no}: includes an entry: ${header}")
      endif()
      continue()  # a file beside it, or outside src/
    endif()
    if(to STREQUAL from OR NOT IS_DIRECTORY ${ROOT}/src/${to})
      continue()  # its own folder, or not the game's (engine/...)
    endif()
    if(NOT DEFINED level_of_${to})
      list(APPEND offenders "${file}:${line_no}: includes ${header}, of a folder outside the folder order")
    elseif(NOT level_of_${to} GREATER level_of_${from})
      if(level_of_${to} EQUAL level_of_${from})
        set(where "beside it")
      else()
        set(where "above it")
      endif()
      list(APPEND offenders "${file}:${line_no}: includes ${header}, of src/${to}/, ${where} in the folder order")
    endif()
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Layering broken (see CONVENTIONS.md):\n  ${text}")
endif()
list(LENGTH engine_files n_engine)
list(LENGTH game_files n_game)
message(STATUS "${n_engine} engine and ${n_game} game files keep to their layers")
