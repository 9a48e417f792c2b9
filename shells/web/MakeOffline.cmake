# Makes the built site an installable app that plays offline, once both builds of the code are in
# SITE_DIR: the icons (from ICONS_DIR, the baker's --icons output), the web app manifest, and the
# service worker, written from PAGE_DIR/sw.js.in with the list of every file of the site, each
# with its SHA-256, and the site's version: a digest of that list, so that any change to any file
# is a new version. Run with cmake -P by build-web.
file(MAKE_DIRECTORY ${SITE_DIR}/icons)
foreach(icon gumdrop-32.png gumdrop-192.png gumdrop-512.png gumdrop-maskable-192.png gumdrop-maskable-512.png)
  if(NOT EXISTS ${ICONS_DIR}/${icon})
    message(FATAL_ERROR "no ${icon} in ${ICONS_DIR}: build the native package target first")
  endif()
  file(COPY_FILE ${ICONS_DIR}/${icon} ${SITE_DIR}/icons/${icon} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${PAGE_DIR}/manifest.webmanifest ${SITE_DIR}/manifest.webmanifest ONLY_IF_DIFFERENT)

file(GLOB_RECURSE files RELATIVE ${SITE_DIR} LIST_DIRECTORIES false ${SITE_DIR}/*)
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
list(SORT files)
set(entries "")
set(digests "")
foreach(name ${files})
  file(SHA256 ${SITE_DIR}/${name} sha)
  list(APPEND entries "  {\"url\": \"${name}\", \"sha256\": \"${sha}\"}")
  string(APPEND digests "${name} ${sha}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN entries ",\n" body)
set(GUMDROP_SITE_VERSION ${version})
set(GUMDROP_SITE_FILES "[\n${body}\n]")
configure_file(${PAGE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
list(LENGTH files count)
message(STATUS "site ${SITE_DIR}: version ${version}, ${count} files for the offline copy")
