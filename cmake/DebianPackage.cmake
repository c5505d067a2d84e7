# `cpack` makes a .deb of what `cmake --install` puts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trivane)
set(CPACK_PACKAGE_VENDOR "Trivane developers")
set(CPACK_PACKAGE_CONTACT "Trivane developers <dev@trivane.invalid>")
# The synopsis, and the extended description that CPack puts below it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player rating editor for an old American-football simulation game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Trivane opens a league of an old American-football simulation game (the
league file with its player file and the optional free-agent and college
lists), lists the players by team and position, sorts them, and re-spreads
one rating over a chosen set of players with one of four curves: straight,
bell, log or exp.
.
The new ratings are written back into the player file in place, in the
game's own encoding, after a copy of the file has been kept beside it; the
copies can be listed and put back. trivane-cli does the same from the
command line and prints JSON or CSV.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# An editor of a game's files, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The Qt and C++ runtime packages, from the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
