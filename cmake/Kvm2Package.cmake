# cpack -G DEB (in the build folder): a Debian package of what cmake --install puts in place,
# for /usr. scripts/package.sh builds it with the distribution's hardening flags and checks it
# with lintian.
set(CPACK_PACKAGE_NAME kvm2)
set(CPACK_PACKAGE_VENDOR "KV-M2")
set(CPACK_PACKAGE_CONTACT "${KVM2_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for KV-M2 handheld radios")
# Lines of at most 80 characters, as policy asks of the extended description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads the configuration of a KV-M2 handheld FM two-way radio (VHF and UHF\n"
    "versions) through its programming cable, edits its 128 memory channels and\n"
    "radio-wide options, keeps them in data files and writes them back to the radio,\n"
    "or to several radios at the same time, each verified and recorded.\n"
    "In English and Chinese. Comes with kvm2-cli, the same work on the command line,\n"
    "and kvm2-radio-sim, a simulated radio for trying the program without one.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KVM2_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# The Qt libraries (the X11 platform plugin comes with Qt GUI) from what the programs link;
# the fonts for the Chinese texts and Qt's own translations, which nothing links, by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")

# The copyright file (machine-readable, debian/copyright format) and the changelog every
# Debian package carries. The package is native, the project's own, so the changelog is
# changelog.gz (Debian Policy 12.7), compressed without a time stamp.
set(kvm2_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(kvm2_doc_build ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${kvm2_doc_build}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${kvm2_doc_build}/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${kvm2_doc_build}/changelog.gz
    COMMAND ${GZIP} -9nkf ${kvm2_doc_build}/changelog
    DEPENDS ${kvm2_doc_build}/changelog
    COMMENT "Compressing the package changelog"
    VERBATIM)
add_custom_target(kvm2-package-changelog ALL DEPENDS ${kvm2_doc_build}/changelog.gz)
install(FILES ${kvm2_doc_build}/copyright ${kvm2_doc_build}/changelog.gz
        DESTINATION ${kvm2_doc_dir})
include(CPack)
