# kvm2_private_folders(TEST [ENV var=value...]): runs a CTest test headless with a settings
# folder and a data folder (backups) of its own, XDG_CONFIG_HOME and XDG_DATA_HOME below
# <build>/test-folders/TEST, and on Windows with registry keys of its own for the settings,
# below HKEY_CURRENT_USER\Software\KV-M2 Tests\TEST (see RegistryRootVariable in
# storage/regkeys.h), so that no test or benchmark reads or writes the user's real ones. The
# locale is fixed too: with no language stored, the window takes the system's.
function(kvm2_private_folders test)
    set(folders ${PROJECT_BINARY_DIR}/test-folders/${test})
    set(registry "Software\\KV-M2 Tests\\${test}")
    # Qt's offscreen platform on Windows takes its fonts from a folder, not from the system.
    set(fonts "")
    if(WIN32)
        set(fonts "QT_QPA_FONTDIR=C:/Windows/Fonts")
    endif()
    set_tests_properties(${test} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;${fonts};LC_ALL=C.UTF-8;LANGUAGE=;XDG_CONFIG_HOME=${folders}/config;XDG_DATA_HOME=${folders}/data;KVM2_REGISTRY_ROOT=${registry};${ARGN}")
endfunction()

# What paths built into a test start with. Under Wine the Unix file system is drive Z:, and a
# path without a drive would be on the current drive, which the tests that work in a temporary
# folder change.
if(CMAKE_CROSSCOMPILING AND WIN32)
    set(KVM2_TEST_PATH_DRIVE "Z:")
else()
    set(KVM2_TEST_PATH_DRIVE "")
endif()

# kvm2_add_test(NAME [SOURCES file...] LIBS lib... [SPLIT function...] [SCREENS WxH...]): one Qt
# Test executable registered with CTest, run with folders of its own (kvm2_private_folders).
# SOURCES defaults to NAME.cpp. With SPLIT, each listed test function is a CTest test of its own
# (NAME_function), so that long suites run side by side. With SCREENS, the whole suite runs once
# per screen size (NAME_WxH) on an offscreen screen of that size, described in
# data/screens/WxH.json.
function(kvm2_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;SPLIT;SCREENS" ${ARGN})
    if(NOT T_SOURCES)
        set(T_SOURCES ${name}.cpp)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        KVM2_TEST_DATA_DIR="${KVM2_TEST_PATH_DRIVE}${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(T_SPLIT)
        foreach(function IN LISTS T_SPLIT)
            list(APPEND tests ${name}_${function})
            add_test(NAME ${name}_${function} COMMAND ${name} ${function})
        endforeach()
    elseif(T_SCREENS)
        foreach(screen IN LISTS T_SCREENS)
            list(APPEND tests ${name}_${screen})
            # Relative: the platform argument separates its parts with colons, so a drive
            # letter cannot stand in it.
            file(RELATIVE_PATH config ${CMAKE_CURRENT_BINARY_DIR}
                ${CMAKE_CURRENT_SOURCE_DIR}/data/screens/${screen}.json)
            add_test(NAME ${name}_${screen} COMMAND ${name} -platform
                offscreen:configfile=${config})
        endforeach()
    else()
        set(tests ${name})
        add_test(NAME ${name} COMMAND ${name})
    endif()
    foreach(test IN LISTS tests)
        kvm2_private_folders(${test} ${T_ENV})
        set_tests_properties(${test} PROPERTIES TIMEOUT 300)
    endforeach()
endfunction()
