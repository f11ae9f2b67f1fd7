# make deb: a Debian package of both programs and their manual pages, built by
# CPack from the install rules. Its library dependencies come from the
# binaries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eqls)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "eqls maintainers <maintainers@eqls.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for a yearly directory of personal profiles")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
eqls is a keyboard-driven colour text-screen reader for a directory of
personal profiles that is published once a year: people who want to be
contacted by others, each with a name, an identifier, age, sex, height,
weight, place, occupation and a few lines about themselves. It looks a
person up by name or identifier and shows the personal data card, and pages
through everyone filed under a country, a city, an occupation and the like.
The package also holds eqls-rec, which builds a year's pair of record files
from a CSV file of profiles, dumps them back and checks them.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

# What Debian wants beside every package: the copyright file and a changelog,
# compressed. CPack installs them into the package alone, not make install.
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/changelog.in ${CMAKE_BINARY_DIR}/deb/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/deb/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -k -f ${CMAKE_BINARY_DIR}/deb/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog
    VERBATIM)
add_custom_target(deb_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog.gz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/install-docs.cmake.in ${CMAKE_BINARY_DIR}/deb/install-docs.cmake @ONLY)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_BINARY_DIR}/deb/install-docs.cmake)
include(CPack)
