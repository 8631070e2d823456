# cpack -G DEB in the build folder makes orvalis_VERSION_ARCH.deb there; the
# dependencies come from dpkg-shlibdeps. scripts/package wraps it and runs
# lintian on the result.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvalis)
set(CPACK_PACKAGE_VENDOR "The Orvalis developers")
set(CPACK_PACKAGE_CONTACT "The Orvalis developers <${ORVALIS_SUPPORT_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study tool for books of scripture")
set(CPACK_PACKAGE_DESCRIPTION "\
The Orvalis shows a book of scripture a page of one to ten paragraphs at a
time and moves by printed page, by paragraph and by section. It finds words,
narrows the book to the paragraphs that hold up to seven terms, keeps a note
on any paragraph inside the book itself and keeps bookmarks across books.
.
The King James Bible and its New Testament come with it as sample books.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvalis.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-staging.cmake)
# The changelog the package carries; cpack hands every CPACK_ variable to
# the staging script.
set(CPACK_ORVALIS_CHANGELOG ${PROJECT_SOURCE_DIR}/data/changelog)
include(CPack)
