# The browser build as one archive for a static host: the page folder as the
# build leaves it, pre-compressed files and all, with a README on hosting,
# the LICENSE and the small server, under one top folder named with the
# version (nolva-sky-web-<version>/index.html ...). The same sources give
# the same bytes: names sorted, owners and modes fixed, every time the
# newest changelog entry's (SOURCE_DATE_EPOCH, which scripts/package sets
# from debian/changelog as dpkg-buildpackage does), gzip without a name or
# time.
set(SKY_WEB_ARCHIVE ${SKY_NAME}-web-${PROJECT_VERSION})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND dpkg-parsechangelog -l ${CMAKE_SOURCE_DIR}/debian/changelog -STimestamp
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "No SOURCE_DATE_EPOCH and no dpkg-parsechangelog to read debian/changelog's date")
  endif()
endif()
set(stage ${CMAKE_BINARY_DIR}/web_archive)
add_custom_target(web_archive
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/page ${stage}/${SKY_WEB_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/web_readme.txt ${stage}/${SKY_WEB_ARCHIVE}/README
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/scripts/serve_web.py
          ${stage}/${SKY_WEB_ARCHIVE}/
  COMMAND tar --create --file=${CMAKE_BINARY_DIR}/${SKY_WEB_ARCHIVE}.tar.gz "--use-compress-program=gzip -9n"
          --sort=name --mtime=@${epoch} --owner=0 --group=0 --numeric-owner --mode=u+rw,go+r,go-w
          -C ${stage} ${SKY_WEB_ARCHIVE}
  COMMENT "Archiving the page folder as ${SKY_WEB_ARCHIVE}.tar.gz"
  VERBATIM)
# The page folder first: nolva's rule waits for the code and the page facts.
add_dependencies(web_archive nolva)
