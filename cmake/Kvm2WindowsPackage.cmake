# The Windows installer (cpack -G NSIS): KV-M2-<version>-setup.exe installs the folder that
# KVM2_PORTABLE_DIR names (the programs with every DLL and plugin they load, as
# scripts/windows-build.sh lays it out) with a Start-menu entry, an uninstaller, the program's
# icon and the association of data files (.dat) with kvm2.exe.

set(KVM2_PORTABLE_DIR "${CMAKE_BINARY_DIR}/portable" CACHE PATH
    "The programs with their DLLs and plugins, as the installer installs them")

# The icon: resources/*.ico when there is one; else one made with icotool (icoutils) from the
# PNG sizes of the application icon that the resources folder renders; else the programs and
# the installer go without.
file(GLOB_RECURSE kvm2_icons "${PROJECT_SOURCE_DIR}/resources/*.ico")
get_directory_property(kvm2_icon_pngs DIRECTORY "${PROJECT_SOURCE_DIR}/resources"
    DEFINITION icon_pngs)
find_program(KVM2_ICOTOOL icotool)
set(kvm2_icon "")
if(kvm2_icons)
    list(GET kvm2_icons 0 kvm2_icon)
elseif(kvm2_icon_pngs AND KVM2_ICOTOOL)
    set(kvm2_icon "${CMAKE_BINARY_DIR}/kvm2.ico")
    add_custom_command(OUTPUT "${kvm2_icon}"
        COMMAND "${KVM2_ICOTOOL}" -c -o "${kvm2_icon}" ${kvm2_icon_pngs}
        DEPENDS ${kvm2_icon_pngs}
        COMMENT "Making the program icon kvm2.ico")
    add_custom_target(kvm2_icon DEPENDS "${kvm2_icon}")
    add_dependencies(kvm2_icon kvm2_icons)
    add_dependencies(kvm2 kvm2_icon)
elseif(kvm2_icon_pngs)
    message(STATUS "icotool not found: the Windows programs and installer go without icon")
endif()

if(kvm2_icon)
    enable_language(RC)
    file(TO_CMAKE_PATH "${kvm2_icon}" kvm2_icon)
    file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/kvm2-icon.rc"
        CONTENT "IDI_ICON1 ICON \"${kvm2_icon}\"\n")
    target_sources(kvm2 PRIVATE "${CMAKE_BINARY_DIR}/kvm2-icon.rc")
    set_source_files_properties("${CMAKE_BINARY_DIR}/kvm2-icon.rc" PROPERTIES
        OBJECT_DEPENDS "${kvm2_icon}")
    set(CPACK_NSIS_MUI_ICON "${kvm2_icon}")
    set(CPACK_NSIS_MUI_UNIICON "${kvm2_icon}")
endif()

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "KV-M2")
set(CPACK_PACKAGE_VENDOR "KV-M2")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programming software for the KV-M2 FM radio")
set(CPACK_PACKAGE_FILE_NAME "KV-M2-${PROJECT_VERSION}-setup")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "KV-M2")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "KV-M2")
# What the installer installs is the folder as the programs run from it, not the install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "${KVM2_PORTABLE_DIR};.")

# A 64-bit installer for the 64-bit programs: into the 64-bit Program Files, with the 64-bit
# view of the registry.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "KV-M2")
set(CPACK_NSIS_DISPLAY_NAME "KV-M2 ${PROJECT_VERSION}")
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_INSTALLED_ICON_NAME "kvm2.exe")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_PACKAGE_EXECUTABLES "kvm2" "KV-M2")
set(CPACK_NSIS_MUI_FINISHPAGE_RUN "kvm2.exe")

# Data files open in the program: a file type of its own, offered for .dat files, and their
# default when .dat has none yet (.dat is a common extension; another program's claim stays).
# The shell context is the machine's classes for an installation for everyone, else the user's.
set(kvm2_type "KV-M2.DataFile")
set(kvm2_classes "Software\\Classes")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${kvm2_classes}\\${kvm2_type}' '' 'KV-M2 data file'
  WriteRegStr SHCTX '${kvm2_classes}\\${kvm2_type}\\DefaultIcon' '' '$INSTDIR\\kvm2.exe,0'
  WriteRegStr SHCTX '${kvm2_classes}\\${kvm2_type}\\shell\\open\\command' '' '\"$INSTDIR\\kvm2.exe\" \"%1\"'
  WriteRegStr SHCTX '${kvm2_classes}\\.dat\\OpenWithProgids' '${kvm2_type}' ''
  ReadRegStr $0 SHCTX '${kvm2_classes}\\.dat' ''
  StrCmp $0 '' 0 +2
  WriteRegStr SHCTX '${kvm2_classes}\\.dat' '' '${kvm2_type}'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX '${kvm2_classes}\\${kvm2_type}'
  DeleteRegValue SHCTX '${kvm2_classes}\\.dat\\OpenWithProgids' '${kvm2_type}'
  ReadRegStr $0 SHCTX '${kvm2_classes}\\.dat' ''
  StrCmp $0 '${kvm2_type}' 0 +2
  DeleteRegValue SHCTX '${kvm2_classes}\\.dat' ''
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
")

include(CPack)
