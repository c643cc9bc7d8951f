# The Debian package: `cpack -G DEB --config build/CPackConfig.cmake` writes
# build/velmor_<version>_<arch>.deb, holding under /usr what `cmake --install` installs, with its
# dependencies computed from the programs (dpkg-shlibdeps, from dpkg-dev). The files a Debian
# package carries besides (the copyright, the changelog, manual pages compressed) are added to
# the package's staging tree only, by debian_files.cmake, so `cmake --install` is unchanged.

set(VELMOR_PACKAGE_MAINTAINER "velmor developers <velmor@example.org>" CACHE STRING
  "Maintainer of the Debian package, as: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELMOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "syntax-directed editor and reducer for an applied lambda calculus")
file(READ ${CMAKE_CURRENT_LIST_DIR}/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(VELMOR_PACKAGE_DOC_FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
# Read by debian_files.cmake from CPackConfig.cmake.
set(CPACK_VELMOR_DOC_FILES ${VELMOR_PACKAGE_DOC_FILES})
set(CPACK_VELMOR_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_VELMOR_MANDIR ${CMAKE_INSTALL_MANDIR})
include(CPack)
