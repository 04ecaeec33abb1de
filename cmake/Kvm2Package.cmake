# cpack -G DEB (in the build folder): a Debian package of what cmake --install puts in place,
# for /usr.
set(CPACK_PACKAGE_NAME kvm2)
set(CPACK_PACKAGE_VENDOR "KV-M2")
set(CPACK_PACKAGE_CONTACT "KV-M2 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for KV-M2 handheld radios")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads the configuration of a KV-M2 handheld FM two-way radio (VHF and UHF versions)\n"
    "through its programming cable, edits its 128 memory channels and radio-wide options,\n"
    "keeps them in data files and writes them back to the radio, or to a fleet of radios.\n"
    "In English and Chinese. Comes with kvm2-cli, the same work on the command line, and\n"
    "kvm2-radio-sim, a simulated radio for trying the program without one.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# The Qt libraries (the X11 platform plugin comes with Qt GUI) from what the programs link;
# the fonts for the Chinese texts and Qt's own translations, which nothing links, by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
include(CPack)
