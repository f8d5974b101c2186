# The Debian package (scripts/package): CPack's DEB generator over the install rules in data/.
# It packs an existing build tree, so scripts/test checks the package of the build it already
# has without compiling anything again.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brumeta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1) # must match the newest entry of data/debian/changelog
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "the brumeta developers <brumeta@mirapo.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://mirapo.com/brumeta)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "apprendista digitale locale-first nell'area di notifica")
# The extended description, one line per line of the control field (lintian wants them short).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "brumeta è un compagno di produttività che vive nell'area di notifica di una"
  "sessione X11. Nove moduli, da attivare uno alla volta nelle impostazioni:"
  "gestione delle finestre, avvio rapido con calcolatrice e conversioni,"
  "cronologia degli appunti, espansione degli snippet, mensola per i file,"
  "cattura rapida delle attività in Taskwarrior, timer pomodoro, emoji e"
  "simboli, blocco note per sviluppatori."
  "Tutti i dati restano sul computer, in un solo file SQLite.")

# Depends: the libraries the executable links, as dpkg-shlibdeps finds them, plus WebKitGTK,
# which the shell opens at run time (src/platform/linux/shell/webkit_api.cpp) and so is not
# among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libwebkit2gtk-4.1-0")
# Quick task capture runs Taskwarrior's `task`; everything else works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "taskwarrior")

set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
