# The Debian package, made in a release build by `cpack -G DEB`: what
# `cmake --install` puts under /usr, with the dependencies dpkg-shlibdeps
# finds for the libraries the programs link.
set(CPACK_PACKAGE_NAME tovu-kolbrin)
set(CPACK_PACKAGE_VENDOR "Tovu Kolbrin")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3-D zookeeper game: hatch eggs, feed pets, keep the dinosaurs away")
# The long description, in lines short enough for dpkg's and apt's views.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tovu Kolbrin is a single-player zookeeper game. The keeper hatches eggs"
    "on the grass, shakes fruit down for the hungry pets, builds them a home"
    "with blocks, fences and gates and keeps them from the dinosaurs; the"
    "tasks give hearts to spend in Velka's shop. Zoos can be put online for"
    "other players to visit through the zoo server, tovu-zoo-server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tovu Kolbrin maintainers <maintainers@tovukolbrin.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside those: the General MIDI font the organ plays, which the installed
# share/tovu-kolbrin/pinkullo.sf2 links to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS timgm6mb-soundfont)
include(CPack)
