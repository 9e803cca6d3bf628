# The desktop game installed the way Debian's games are: the program as
# <prefix>/games/nolva-sky and the shipped files (the manifest's, no others)
# in <prefix>/share/games/nolva-sky, where the program finds them from its
# own place (engine/platform/common/asset_location.h); beside them the menu
# entry, hicolor icons, AppStream metainfo and manual page. debian/rules
# builds nolva_sky and package_files and installs these; debhelper adds the
# copyright file and the changelog (debian/).

# Every address the package names comes from the one web link
# (SKY_WEB_LINK, CMakeLists.txt): the homepage, the manual's SEE ALSO and
# the AppStream id, which is its host reversed and then "sky"
# (https://nolva.example/sky gives example.nolva.sky). debian/control and
# debian/copyright, read before CMake runs, say the same; the package
# check fails when they do not.
set(SKY_SUMMARY "Star-linking puzzle game for one player")
string(REGEX REPLACE "^[a-z]+://([^/:]+).*$" "\\1" SKY_WEB_HOST "${SKY_WEB_LINK}")
string(REPLACE "." ";" host_parts "${SKY_WEB_HOST}")
list(REVERSE host_parts)
list(JOIN host_parts "." SKY_APPSTREAM_ID)
set(SKY_APPSTREAM_ID ${SKY_APPSTREAM_ID}.sky)

find_program(SKY_PYTHON python3 REQUIRED)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(src ${CMAKE_CURRENT_SOURCE_DIR})
set(gen ${CMAKE_CURRENT_BINARY_DIR})
set(changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
set(data share/games/${SKY_NAME})

# ---- the program and its files -----------------------------------------------
# install(TARGETS) keeps the build's name, so the installed copy is renamed
# after it.
install(TARGETS nolva_sky RUNTIME DESTINATION games)
install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/$<TARGET_FILE_NAME:nolva_sky>\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/${SKY_NAME}\")")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SKY_ASSET_ROOT}/manifest.txt)
file(STRINGS ${SKY_ASSET_ROOT}/manifest.txt manifest REGEX "^[0-9]+ [0-9a-f]+ ")
foreach(line IN LISTS manifest)
  string(REGEX REPLACE "^[0-9]+ [0-9a-f]+ " "" file "${line}")
  get_filename_component(folder "${file}" DIRECTORY)
  install(FILES ${SKY_ASSET_ROOT}/${file} DESTINATION ${data}/${folder})
endforeach()
install(FILES ${SKY_ASSET_ROOT}/manifest.txt DESTINATION ${data})
install(DIRECTORY ${src}/icons/hicolor/ DESTINATION share/icons/hicolor)
# The build tree's stand-in for the installed icon theme, where the program
# looks for its window icon (engine/platform/desktop/window_icon.h).
# (nolva_sky is built at the top of the build tree, beside its assets link.)
file(RELATIVE_PATH icons_link ${CMAKE_BINARY_DIR} ${src}/icons)
file(CREATE_LINK ${icons_link} ${CMAKE_BINARY_DIR}/icons SYMBOLIC)

# ---- files made for the package ----------------------------------------------
# (python3 -B: the scripts leave no __pycache__ in the source tree.)
set(tools ${src}/release_notes.py ${src}/templates.py ${src}/usage_files.py)
add_custom_command(OUTPUT ${gen}/${SKY_NAME}.6.gz
  COMMAND ${SKY_PYTHON} -B ${src}/usage_files.py manpage $<TARGET_FILE:nolva_sky> ${src}/nolva-sky.6.in
          ${changelog} ${src}/description.txt ${PROJECT_VERSION} ${gen}/${SKY_NAME}.6.gz
          SUMMARY=${SKY_SUMMARY} HOMEPAGE=${SKY_WEB_LINK}
  DEPENDS nolva_sky ${src}/nolva-sky.6.in ${src}/description.txt ${changelog} ${tools}
  COMMENT "Manual page from nolva_sky --help" VERBATIM)
add_custom_command(OUTPUT ${gen}/${SKY_NAME}.desktop
  COMMAND ${SKY_PYTHON} -B ${src}/usage_files.py desktop $<TARGET_FILE:nolva_sky> ${src}/nolva-sky.desktop.in
          ${gen}/${SKY_NAME}.desktop SUMMARY=${SKY_SUMMARY}
  DEPENDS nolva_sky ${src}/nolva-sky.desktop.in ${tools}
  COMMENT "Desktop entry with the actions nolva_sky --help offers" VERBATIM)
add_custom_command(OUTPUT ${gen}/${SKY_APPSTREAM_ID}.metainfo.xml
  COMMAND ${SKY_PYTHON} -B ${src}/release_notes.py metainfo ${changelog} ${PROJECT_VERSION}
          ${src}/${SKY_NAME}.metainfo.xml.in ${src}/description.txt ${gen}/${SKY_APPSTREAM_ID}.metainfo.xml
          ID=${SKY_APPSTREAM_ID} NAME=${SKY_NAME} SUMMARY=${SKY_SUMMARY} HOMEPAGE=${SKY_WEB_LINK}
  DEPENDS ${src}/${SKY_NAME}.metainfo.xml.in ${src}/description.txt ${changelog} ${tools}
  COMMENT "AppStream metainfo with the releases of CHANGELOG.md" VERBATIM)
add_custom_target(package_files DEPENDS ${gen}/${SKY_NAME}.6.gz ${gen}/${SKY_NAME}.desktop
  ${gen}/${SKY_APPSTREAM_ID}.metainfo.xml)

install(FILES ${gen}/${SKY_NAME}.desktop DESTINATION share/applications)
install(FILES ${gen}/${SKY_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${gen}/${SKY_NAME}.6.gz DESTINATION share/man/man6)
