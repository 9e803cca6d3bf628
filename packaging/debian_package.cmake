# The desktop game installed the way Debian's games are: the program as
# <prefix>/games/nolva-sky and the shipped files (the manifest's, no others)
# in <prefix>/share/games/nolva-sky, where the program finds them from its
# own place (engine/platform/common/asset_location.h); beside them the menu
# entry, hicolor icons, AppStream metainfo, manual page, copyright and
# changelog. CPack's DEB generator makes the .deb from these rules; the
# generated files come from the target package_files (scripts/package
# builds it first).

set(SKY_PACKAGE_MAINTAINER "Nolva Sky developers <maintainers@nolva.example>" CACHE STRING
  "Maintainer of the packages (name <address>)")
set(SKY_SUMMARY "Drag rings to link every star in a night sky")
# Fixed for good: software centres know the game by it (the web link's
# domain, reversed).
set(SKY_APPSTREAM_ID example.nolva.sky)
# Debian's -N of a release: raise it to rebuild one release with changed
# packaging; back to 1 with a new version.
set(SKY_DEB_REVISION 1)
# Loaded at run time (SDL_LoadObject, engine/platform/desktop/mixer_library.cpp),
# where dpkg-shlibdeps cannot see it; the rest of Depends is computed.
set(SKY_DEB_RUNTIME_DEPENDS "libsdl2-mixer-2.0-0")

find_program(SKY_PYTHON python3 REQUIRED)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(src ${CMAKE_CURRENT_SOURCE_DIR})
set(gen ${CMAKE_CURRENT_BINARY_DIR})
set(changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
set(data share/games/${SKY_NAME})

# ---- the program and its files -----------------------------------------------
# install(TARGETS) is what install/strip strips (CPACK_STRIP_FILES); it keeps
# the build's name, so the installed copy is renamed after it.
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
          ${src}/${SKY_APPSTREAM_ID}.metainfo.xml.in ${src}/description.txt ${gen}/${SKY_APPSTREAM_ID}.metainfo.xml
          ID=${SKY_APPSTREAM_ID} NAME=${SKY_NAME} SUMMARY=${SKY_SUMMARY} HOMEPAGE=${SKY_WEB_LINK}
  DEPENDS ${src}/${SKY_APPSTREAM_ID}.metainfo.xml.in ${src}/description.txt ${changelog} ${tools}
  COMMENT "AppStream metainfo with the releases of CHANGELOG.md" VERBATIM)
add_custom_command(OUTPUT ${gen}/changelog.Debian.gz
  COMMAND ${SKY_PYTHON} -B ${src}/release_notes.py debian ${changelog} ${SKY_NAME} ${PROJECT_VERSION}
          ${SKY_DEB_REVISION} ${SKY_PACKAGE_MAINTAINER} ${gen}/changelog.Debian.gz
  DEPENDS ${changelog} ${tools}
  COMMENT "Debian changelog from CHANGELOG.md" VERBATIM)
# The copyright file, the fonts' licence text in its form.
set(SKY_OFL ${CMAKE_SOURCE_DIR}/assets/src/OFL-1.1.txt)
add_custom_command(OUTPUT ${gen}/copyright
  COMMAND ${SKY_PYTHON} -B ${src}/templates.py ${src}/copyright.in ${gen}/copyright
          SKY_PACKAGE_MAINTAINER=${SKY_PACKAGE_MAINTAINER} SKY_WEB_LINK=${SKY_WEB_LINK} SKY_OFL_TEXT=<${SKY_OFL}
  DEPENDS ${src}/copyright.in ${SKY_OFL} ${tools}
  COMMENT "Copyright file with the fonts' licence" VERBATIM)
add_custom_target(package_files DEPENDS ${gen}/${SKY_NAME}.6.gz ${gen}/${SKY_NAME}.desktop
  ${gen}/${SKY_APPSTREAM_ID}.metainfo.xml ${gen}/changelog.Debian.gz ${gen}/copyright)

install(FILES ${gen}/${SKY_NAME}.desktop DESTINATION share/applications)
install(FILES ${gen}/${SKY_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${gen}/${SKY_NAME}.6.gz DESTINATION share/man/man6)
install(FILES ${gen}/copyright ${gen}/changelog.Debian.gz DESTINATION share/doc/${SKY_NAME})

# ---- the .deb ------------------------------------------------------------------
find_program(SKY_DPKG dpkg)
if(NOT SKY_DPKG)
  message(STATUS "No dpkg: the install rules stand, the Debian package is not set up")
  return()
endif()
execute_process(COMMAND ${SKY_DPKG} --print-architecture OUTPUT_VARIABLE SKY_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SKY_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SKY_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${SKY_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION_FILE ${src}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME ${SKY_NAME}_${PROJECT_VERSION}_${SKY_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${SKY_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SKY_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${SKY_DEB_RUNTIME_DEPENDS})
if(SKY_WEB_LINK MATCHES "^https?://")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SKY_WEB_LINK})
endif()
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
