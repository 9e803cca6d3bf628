# What the browser build has in place of the desktop's outside libraries.
# The settings store is localStorage (engine/platform/web), so SQLite is an
# empty stand-in that the engine links; there is no JVM in a page.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set(CMAKE_DISABLE_FIND_PACKAGE_Java TRUE)
set(CMAKE_DISABLE_FIND_PACKAGE_JNI TRUE)
