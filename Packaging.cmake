# The Debian package, built by CPack from the install rules (scripts/package).
# Runtime libraries are computed by dpkg-shlibdeps; the fonts the chart and
# the dialogs are drawn in are named here, as no library links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenkora)
set(CPACK_PACKAGE_VENDOR "ZENKORA")
set(CPACK_PACKAGE_CONTACT "ZENKORA maintainers <zenkora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pedigree charts and inbreeding crosses of racehorses")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "ZENKORA (ゼンコラ) shows the pedigree chart of a racehorse from a local horse
database: the horse and five generations of ancestors, repeated ancestors in
yellow, and the inbreeding crosses with their blood percentages. It writes
pedigree reports to Shift-JIS text files. zenkora-cli builds databases from
CSV files and runs the same operations on the command line. The interface is
in Japanese or in English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's translations give the windows Qt builds itself (the folder chooser,
# the print dialog) their Japanese texts; a Recommends is dropped by many
# installations, so it is a dependency. The report lists save workbooks
# through libxlsxwriter; it is named here too, for builds without shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-mincho, fonts-ipafont-gothic, fonts-liberation2, qt6-translations-l10n, libxlsxwriter4,
     libqt6charts6")
include(CPack)
