# `cpack` (or the `package` target) makes a Debian package of what
# `cmake --install` puts in place. Its library dependencies are worked out
# from the editor's binary by dpkg-shlibdeps (Debian's Qt 6 libraries); the
# Qt platform plugins and a Japanese font are named here, as the binary does
# not link them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vz4editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vz4Editor")
set(CPACK_PACKAGE_CONTACT "Vz4Editor developers <vz4editor@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the user files of Talmeria 4")
set(CPACK_PACKAGE_DESCRIPTION "Opens one user file (User*.vz or User*.vzp), shows its cities, \
generals, queens, countries and the other tables on a tabbed Japanese window and writes the changed \
tables back into the same file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk | fonts-ipafont-gothic")
include(CPack)
