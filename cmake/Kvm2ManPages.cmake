# Manual pages of kvm2, kvm2-cli and kvm2-radio-sim, made by help2man from their --help when
# they are built, so that a page says what its program says. The programs run with a settings
# folder of their own (kvm2-cli words its help in the stored language) and a fixed locale.
# help2man is handed the version instead of reading --version, whose line names the window
# program KV-M2, the name its settings are kept under, where the page must name the command.
# Programs that cannot run here (cross-built) or are never installed (sanitizers) go without.
if(CMAKE_CROSSCOMPILING OR KVM2_SANITIZE)
    return()
endif()
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
    message(FATAL_ERROR "help2man makes the manual pages: install it "
                        "(bash scripts/install-deps.sh build)")
endif()
find_program(GZIP gzip REQUIRED)

set(kvm2_man_dir ${CMAKE_BINARY_DIR}/man)
set(kvm2_man_home ${kvm2_man_dir}/home)

# kvm2_man_page(PROGRAM WHAT): PROGRAM.1.gz, its NAME line "PROGRAM - WHAT".
function(kvm2_man_page program what)
    set(page ${kvm2_man_dir}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${kvm2_man_home}
        COMMAND ${CMAKE_COMMAND} -E env HOME=${kvm2_man_home}
                XDG_CONFIG_HOME=${kvm2_man_home}/config XDG_DATA_HOME=${kvm2_man_home}/data
                LC_ALL=C.UTF-8 LANGUAGE=
                ${HELP2MAN} --no-info --name=${what} "--version-string=${program} ${PROJECT_VERSION}"
                --output=${page} $<TARGET_FILE:${program}>
        # -n: no name or time stamp in the compressed file, so that the page builds the same.
        COMMAND ${GZIP} -9nf ${page}
        DEPENDS ${program}
        COMMENT "Making the manual page of ${program}"
        VERBATIM)
    add_custom_target(${program}-man-page ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

kvm2_man_page(kvm2 "programming software for KV-M2 handheld radios")
kvm2_man_page(kvm2-cli "program KV-M2 handheld radios and their data files from the command line")
kvm2_man_page(kvm2-radio-sim "a simulated KV-M2 radio on a pseudo-terminal")
