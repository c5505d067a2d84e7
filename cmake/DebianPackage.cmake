# `cpack` makes a .deb of what `cmake --install` puts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trivane)
set(CPACK_PACKAGE_VENDOR "Trivane developers")
set(CPACK_PACKAGE_CONTACT "Trivane developers <dev@trivane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The Qt and C++ runtime packages, from the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
