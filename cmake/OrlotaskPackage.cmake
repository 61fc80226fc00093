# The Debian package, built with `cpack -G DEB` in a release tree (scripts/package.sh).
set(CPACK_PACKAGE_NAME orlotask)
set(CPACK_PACKAGE_VENDOR "Orlo Works Ltd")
set(CPACK_PACKAGE_CONTACT "Orlotask developers <developers@orlotask.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Orlotask keeps one person's tasks in categories, with priorities, due dates that may recur, \
reminders with sound and e-mail, filters and notes, all in one database file. orlotask-cli \
inspects, checks, converts and generates databases from a terminal.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORLOTASK_HOMEPAGE}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orlotask)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the shared libraries the programs link (dpkg-shlibdeps); the Qt
# platform plugin and the keyring backend are loaded at run time, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The desktop database, icon cache and MIME database are updated by the dpkg triggers of
# desktop-file-utils, hicolor-icon-theme and shared-mime-info; no maintainer scripts needed.

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
