# Install rules and the Debian package. The program keeps its folder layout: the program, its
# libraries, plug-ins and data files sit together in <prefix>/lib/lacewyn (found through $ORIGIN),
# and <prefix>/bin/lacewyn links to it, so the program folder is the same as in the build tree.
set(LACEWYN_INSTALL_DIR lib/lacewyn)

# A target whose folder or sources are a test's is not part of the program.
function(_lacewyn_is_test_target target result)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(test FALSE)
    if(dir MATCHES "tests(/|$)")
        set(test TRUE)
    endif()
    foreach(source IN LISTS sources)
        if(source MATCHES "^tests/")
            set(test TRUE)
        endif()
    endforeach()
    set(${result} ${test} PARENT_SCOPE)
endfunction()

# The program's own libraries and plug-ins.
_lacewyn_all_targets(${CMAKE_SOURCE_DIR} all_targets)
set(LACEWYN_INSTALL_TARGETS "")
foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
        _lacewyn_is_test_target(${target} test)
        if(NOT test)
            list(APPEND LACEWYN_INSTALL_TARGETS ${target})
        endif()
    endif()
endforeach()
install(TARGETS lacewyn ${LACEWYN_INSTALL_TARGETS}
    RUNTIME DESTINATION ${LACEWYN_INSTALL_DIR} LIBRARY DESTINATION ${LACEWYN_INSTALL_DIR})
# The data files and help pages the build puts beside the program.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/ DESTINATION ${LACEWYN_INSTALL_DIR}
    FILES_MATCHING PATTERN "*.dat" PATTERN "*.INI" PATTERN "VXStitch*" PATTERN "*.html"
    PATTERN "try" EXCLUDE PATTERN "*_autogen" EXCLUDE)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ../${LACEWYN_INSTALL_DIR}/lacewyn ${CMAKE_BINARY_DIR}/install/lacewyn SYMBOLIC)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/lacewyn DESTINATION bin)

set(desktop ${CMAKE_SOURCE_DIR}/lacewyn/app/desktop)
install(FILES ${desktop}/com.korvane.Lacewyn.desktop DESTINATION share/applications)
install(FILES ${desktop}/com.korvane.Lacewyn.xml DESTINATION share/mime/packages)
install(FILES ${desktop}/com.korvane.Lacewyn.svg DESTINATION share/icons/hicolor/scalable/apps)

# The package depends on what the set-up script installs for running the program.
file(READ ${CMAKE_SOURCE_DIR}/lacewyn.sh setup_script)
string(REGEX MATCH "RUNTIME_PACKAGES=\\(([^)]*)\\)" _ "${setup_script}")
string(REGEX REPLACE "[ \t\r\n]+" ";" runtime_packages "${CMAKE_MATCH_1}")
list(REMOVE_ITEM runtime_packages "")
list(JOIN runtime_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

# The package's copyright and changelog, as Debian keeps them.
set(package ${CMAKE_SOURCE_DIR}/lacewyn/app/desktop/package)
configure_file(${package}/changelog ${CMAKE_BINARY_DIR}/install/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/changelog.gz
    COMMAND gzip -n -9 -c ${CMAKE_BINARY_DIR}/install/changelog > ${CMAKE_BINARY_DIR}/install/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/install/changelog)
add_custom_target(lacewyn_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/install/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/changelog.gz DESTINATION share/doc/lacewyn)
install(FILES ${package}/copyright.in DESTINATION share/doc/lacewyn RENAME copyright)
# The one lintian finding a local build keeps: the program has no manual page.
install(FILES ${package}/lintian-overrides DESTINATION share/lintian/overrides RENAME lacewyn)

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME lacewyn)
set(CPACK_PACKAGE_VENDOR "Korvane Imaging")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cross-stitch pattern designer")
set(CPACK_PACKAGE_DESCRIPTION
    "Lacewyn turns a picture into a cross-stitch chart of thread colours and\nsymbols, lets you edit it stitch by stitch, and prints it or publishes it\nas PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lacewyn developers <lacewyn@korvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
