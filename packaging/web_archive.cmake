# The browser build as one archive for a static host: the page folder as the
# build leaves it, pre-compressed files and all, under one top folder named
# with the version (nolva-sky-web-<version>/index.html ...).
set(SKY_WEB_ARCHIVE ${SKY_NAME}-web-${PROJECT_VERSION})
add_custom_target(web_archive
  COMMAND tar --create --file=${CMAKE_BINARY_DIR}/${SKY_WEB_ARCHIVE}.tar.gz "--use-compress-program=gzip -9n"
          --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rw,go+r,go-w
          --transform=s,^page,${SKY_WEB_ARCHIVE}, -C ${CMAKE_BINARY_DIR} page
  COMMENT "Archiving the page folder as ${SKY_WEB_ARCHIVE}.tar.gz"
  VERBATIM)
# The page folder first: nolva's rule waits for the code and the page facts.
add_dependencies(web_archive nolva)
