# What `cmake --install` puts where, as a Debian package lays out a game:
#   bin/                              the game (and the zoo server)
#   share/tovu-kolbrin/               the game's data, found from bin/ by
#                                     the program itself
#   share/applications/               the desktop entry
#   share/icons/hicolor/NxN/apps/     the icon at each size tools/icongen draws
#   share/metainfo/                   the AppStream description
#   share/man/man6, share/man/man1    the game's and the server's man pages
# Only those: the tests, benchmarks, fuzz targets and data tools install
# nothing. The data's own rule is in data/CMakeLists.txt, where its built
# files are known.
include(GNUInstallDirs)

# The desktop's name for the game: its entry's and its metainfo's file name.
set(TOVU_APP_ID org.tovukolbrin.TovuKolbrin)
set(TOVU_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tovu-kolbrin)
set(tovu_install_source ${PROJECT_SOURCE_DIR}/data/install)
set(tovu_install_gen ${PROJECT_BINARY_DIR}/gen/install)

install(TARGETS tovu-kolbrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${tovu_install_source}/${TOVU_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${tovu_install_source}/${TOVU_APP_ID}.metainfo.xml
    ${tovu_install_gen}/${TOVU_APP_ID}.metainfo.xml @ONLY)
install(FILES ${tovu_install_gen}/${TOVU_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

get_property(tovu_icon_sizes GLOBAL PROPERTY TOVU_ICON_SIZES)
get_property(tovu_icon_dir GLOBAL PROPERTY TOVU_ICON_DIR)
foreach(size IN LISTS tovu_icon_sizes)
    install(FILES ${tovu_icon_dir}/tovu-kolbrin-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME tovu-kolbrin.png)
endforeach()

# The man pages, with the version filled in and compressed as Debian keeps
# them.
find_program(TOVU_GZIP gzip REQUIRED)
set(tovu_man_pages tovu-kolbrin.6 tovu-zoo-server.1)
set(tovu_man_outputs "")
foreach(page IN LISTS tovu_man_pages)
    configure_file(${tovu_install_source}/${page} ${tovu_install_gen}/${page} @ONLY)
    add_custom_command(OUTPUT ${tovu_install_gen}/${page}.gz
        COMMAND ${TOVU_GZIP} -9 -n -k -f ${tovu_install_gen}/${page}
        DEPENDS ${tovu_install_gen}/${page}
        VERBATIM)
    list(APPEND tovu_man_outputs ${tovu_install_gen}/${page}.gz)
endforeach()
add_custom_target(tovu_man_pages ALL DEPENDS ${tovu_man_outputs})
install(FILES ${tovu_install_gen}/tovu-kolbrin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The server's page goes with the server: its target may be defined after
# this file is read, so the check waits for the end of the configuration.
function(tovu_install_server_man_page)
    if(TARGET tovu-zoo-server)
        install(FILES ${PROJECT_BINARY_DIR}/gen/install/tovu-zoo-server.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovu_install_server_man_page)
