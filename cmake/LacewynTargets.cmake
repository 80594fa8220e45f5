# Target helpers shared by every component. Each component's CMakeLists.txt calls these
# and nothing else touches the root, so components can be added side by side.

# Every test case runs under this launcher (see isolated_test.cpp); it is built first, without the
# sanitizers and linked statically (it starts thousands of times a run), and finds the
# sanitizers' suppression files beside itself.
add_executable(lacewyn_isolated_test ${CMAKE_CURRENT_LIST_DIR}/isolated_test.cpp)
set_target_properties(lacewyn_isolated_test PROPERTIES OUTPUT_NAME lacewyn-isolated-test)
target_compile_options(lacewyn_isolated_test PRIVATE -fno-sanitize=all)
target_link_options(lacewyn_isolated_test PRIVATE -fno-sanitize=all -static)
foreach(suppressions lsan-suppressions.txt tsan-suppressions.txt)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${suppressions} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${suppressions} COPYONLY)
endforeach()
set(LACEWYN_TEST_LAUNCHER ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/lacewyn-isolated-test)
set(LACEWYN_FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/fuzz_replay_main.cpp)
set_property(GLOBAL PROPERTY LACEWYN_SANITIZE_TARGETS "")
set_property(GLOBAL PROPERTY LACEWYN_TEST_TARGETS "")
include(GoogleTest)

# Fast compiling: every target compiles its sources in batches of eight, one translation unit
# each; the tests share one precompiled header, so the heavy Qt and GoogleTest headers are parsed
# once a batch instead of once a file; and AUTOMOC runs only where moc has work. A source that
# cannot share a batch gets the SKIP_UNITY_BUILD_INCLUSION property in its component. On by
# default; OFF compiles every source on its own, to tell which file of a batch an error is in.
option(LACEWYN_FAST_COMPILE "Unity batches, a shared test header and moc only where needed" ON)
set(CMAKE_UNITY_BUILD ${LACEWYN_FAST_COMPILE})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# Test programs and fuzz replays compile at -O1: they spend their time in the
# libraries, which keep the build's optimisation, and -O3 costs a third more compiling for them.
# Under the sanitizers they compile at -O0 without debug information, which halves their compiling;
# the libraries' frames in a report keep their lines, the tests' frames their function names.
if(LACEWYN_SANITIZE)
    set(LACEWYN_LIGHT_OPTIMIZE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O0>
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-g0>)
else()
    set(LACEWYN_LIGHT_OPTIMIZE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
endif()

# lld links the many test programs in a fraction of ld.bfd's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LACEWYN_HAVE_LLD)
if(LACEWYN_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Shared objects must resolve every symbol at link time, except in the fuzzing build, whose
# coverage hooks come from the fuzzer runtime in the executable.
function(_lacewyn_no_undefined target)
    if(NOT LACEWYN_FUZZ)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# lacewyn_library(<name> [SHARED] SOURCES ... [INCLUDE dirs...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# SHARED: a PIC static core <name>_core (white-box tests link it) plus lib<name>.so that exports
# only what carries default visibility. Without SHARED: one static library <name>.
function(lacewyn_library name)
    cmake_parse_arguments(ARG "SHARED" "" "SOURCES;INCLUDE;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    if(NOT ARG_INCLUDE)
        set(ARG_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    endif()
    if(ARG_SHARED)
        set(core ${name}_core)
    else()
        set(core ${name})
    endif()
    add_library(${core} STATIC ${ARG_SOURCES})
    set_target_properties(${core} PROPERTIES POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${core} PUBLIC ${ARG_INCLUDE})
    target_link_libraries(${core} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    if(ARG_SHARED)
        add_library(${name} SHARED)
        target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${core}>"
            ${ARG_PRIVATE_LIBS} PUBLIC ${ARG_PUBLIC_LIBS})
        target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
        _lacewyn_no_undefined(${name})
    endif()
endfunction()

# lacewyn_plugin(<name> SOURCES ... [LIBS ...]): a dlopen()ed module beside the program.
function(lacewyn_plugin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Lets dlclose() really unload the module.
        target_compile_options(${name} PRIVATE -fno-gnu-unique)
    endif()
    _lacewyn_no_undefined(${name})
endfunction()

function(_lacewyn_note_sanitize_target target)
    set_property(GLOBAL APPEND PROPERTY LACEWYN_SANITIZE_TARGETS ${target})
endfunction()

# The widest Qt module target compiles against (Widgets, Gui or Core; empty for none): the one
# it or a library whose interface it uses carries. Link-only dependencies bring no headers.
function(_lacewyn_qt_module target out)
    set(pending ${target})
    set(seen "")
    set(found "")
    list(LENGTH pending left)
    while(left)
        list(POP_FRONT pending item)
        list(LENGTH pending left)
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^Qt6?::(Widgets|Gui|Core)$")
            list(APPEND found ${CMAKE_MATCH_1})
            continue()
        endif()
        get_target_property(libs ${item} INTERFACE_LINK_LIBRARIES)
        if(item STREQUAL target)
            get_target_property(libs ${item} LINK_LIBRARIES)
        endif()
        if(NOT libs)
            continue()
        endif()
        foreach(lib IN LISTS libs)
            if(lib MATCHES "^\\$<LINK_ONLY:")
                continue()
            endif()
            string(REGEX REPLACE "^\\$<(TARGET_NAME_IF_EXISTS:|LINK_LIBRARY:[A-Z_]+,)(.*)>$" "\\2" lib "${lib}")
            list(APPEND pending ${lib})
        endforeach()
        list(LENGTH pending left)
    endwhile()
    foreach(module Widgets Gui Core)
        if(module IN_LIST found)
            set(${out} ${module} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The listed sources of target that are files on disk, as absolute paths (generator expressions skipped).
function(_lacewyn_source_files target out)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(paths "")
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
        if(EXISTS ${path} AND NOT IS_DIRECTORY ${path})
            list(APPEND paths ${path})
        endif()
    endforeach()
    set(${out} ${paths} PARENT_SCOPE)
endfunction()

# Whether one of the source files (absolute paths) includes a Qt header itself.
function(_lacewyn_includes_qt paths out)
    foreach(path IN LISTS paths)
        file(STRINGS ${path} hits LIMIT_COUNT 1 REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
        if(hits)
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# In fast compiling, the heavy standard and Qt headers are parsed once per family of targets
# instead of once per batch: every target without a precompiled header of its own reuses its
# family's one. A family is a kind of target, whose flags the header's must match (tests and fuzz
# replays, libraries and plug-ins, other programs), and the widest Qt module (Widgets, Gui or
# Core) it compiles against where its sources include Qt themselves; the others get no Qt headers,
# since Qt's keyword macros (slots, signals, emit) would reach code written without Qt in mind.
set(_LACEWYN_PCH_STD <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <functional> <map> <memory> <optional> <random> <set> <span> <stdexcept> <string>
    <string_view> <utility> <vector>)
set(_LACEWYN_PCH_Core <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QPointer> <QString>
    <QStringList> <QTimer>)
set(_LACEWYN_PCH_Gui ${_LACEWYN_PCH_Core} <QColor> <QGuiApplication> <QImage> <QPainter> <QPoint> <QRect>)
set(_LACEWYN_PCH_Widgets ${_LACEWYN_PCH_Gui} <QAction> <QApplication> <QComboBox> <QDialog> <QGridLayout>
    <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QPushButton> <QVBoxLayout> <QWidget>)

# The family's header target for kind (test, library or program) and module, made on first use.
function(_lacewyn_family_pch kind module out)
    set(pch lacewyn_${kind}${module}_pch)
    set(${out} ${pch} PARENT_SCOPE)
    if(TARGET ${pch})
        return()
    endif()
    set(host ${CMAKE_BINARY_DIR}/${pch}.cpp)
    file(CONFIGURE OUTPUT ${host} CONTENT "// Builds a family's precompiled header.\n")
    add_library(${pch} OBJECT ${host})
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON
        CXX_COMPILER_LAUNCHER "${_LACEWYN_PCH_LAUNCHER}")
    target_compile_options(${pch} PRIVATE -fPIC)
    set(headers ${_LACEWYN_PCH_STD})
    if(module)
        target_link_libraries(${pch} PRIVATE Qt6::${module})
        list(APPEND headers ${_LACEWYN_PCH_${module}})
    endif()
    if(kind STREQUAL "test")
        target_link_libraries(${pch} PRIVATE GTest::gmock GTest::gtest)
        target_compile_options(${pch} PRIVATE ${LACEWYN_LIGHT_OPTIMIZE})
        list(PREPEND headers <gtest/gtest.h>)
        if(module)
            list(APPEND headers <QTemporaryDir>)
        endif()
    elseif(kind STREQUAL "library")
        set_target_properties(${pch} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
    target_precompile_headers(${pch} PRIVATE ${headers})
endfunction()

# Lets target reuse its family's precompiled header (see above).
function(_lacewyn_share_family_pch target kind)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    _lacewyn_source_files(${target} sources)
    if(own OR NOT sources)
        return()
    endif()
    _lacewyn_includes_qt("${sources}" qt)
    set(module "")
    if(qt)
        _lacewyn_qt_module(${target} module)
    endif()
    # Too few tests use Qt Core alone to pay for a header of their own.
    if(kind STREQUAL "test" AND module STREQUAL "Core")
        set(module "")
    endif()
    _lacewyn_family_pch(${kind} "${module}" pch)
    # The header saw GoogleTest's flags; a fuzz replay that does not link it must see them too.
    if(kind STREQUAL "test")
        target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
    endif()
    target_compile_options(${target} PRIVATE -fPIC)
    target_precompile_headers(${target} REUSE_FROM ${pch})
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${_LACEWYN_PCH_LAUNCHER}")
endfunction()

# Tests and fuzz replays compile lightly (LACEWYN_LIGHT_OPTIMIZE); libraries and plug-ins are the
# targets hidden by default (lacewyn_library, lacewyn_plugin); every other program and static
# library compiles with the build's flags. The test launcher and the replays' shared main are too
# small to pay for a header.
function(_lacewyn_share_pch)
    # ccache serves compiles that use a precompiled header only when it may trust the header's
    # macros and its fresh timestamp.
    if(CCACHE_PROGRAM)
        set(_LACEWYN_PCH_LAUNCHER ${CMAKE_COMMAND} -E env
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    endif()
    get_property(tests GLOBAL PROPERTY LACEWYN_TEST_TARGETS)
    _lacewyn_all_targets(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
        if(target IN_LIST tests OR target MATCHES "^fuzz_.*_replay$")
            _lacewyn_share_family_pch(${target} test)
        elseif(LACEWYN_SANITIZE)
            # Instrumented code generation outweighs the parsing there, and the headers with their
            # debug information cost more to build and load than they save.
            continue()
        elseif(target MATCHES "^(lacewyn_isolated_test|lacewyn_fuzz_replay_main)$")
            continue()
        elseif(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$" AND visibility STREQUAL "hidden")
            _lacewyn_share_family_pch(${target} library)
        elseif(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
            _lacewyn_share_family_pch(${target} program)
        endif()
    endforeach()
endfunction()

# lacewyn_test_paths(<target>): lets target's sources include "lacewyn_test_paths.h", which names
# the build's program folder (LACEWYN_BIN_DIR) and the component's test data (LACEWYN_TEST_DATA).
# A header instead of -D flags: only the sources that name a folder carry this checkout's paths, so
# ccache serves every other object to any checkout.
function(lacewyn_test_paths target)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/lacewyn_test_paths)
    file(CONFIGURE OUTPUT ${dir}/lacewyn_test_paths.h CONTENT
"// Generated by CMake: this build's folders for the tests.
#pragma once
#define LACEWYN_BIN_DIR \"${CMAKE_BINARY_DIR}/bin\"
#define LACEWYN_TEST_DATA \"${CMAKE_CURRENT_SOURCE_DIR}/data\"
")
    target_include_directories(${target} PRIVATE ${dir})
endfunction()

# lacewyn_test(<exe> LABELS label [sanitize] [threads] SOURCES ... [LIBS ...])
# One GoogleTest executable; every test case runs through the isolating launcher with the
# offscreen Qt platform. The sanitizer build defines only the sanitize-labelled executables.
function(lacewyn_test exe)
    cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;LIBS" ${ARGN})
    if(LACEWYN_SANITIZE AND NOT "sanitize" IN_LIST ARG_LABELS)
        return()
    endif()
    add_executable(${exe} ${ARG_SOURCES})
    add_dependencies(${exe} lacewyn_isolated_test)
    target_compile_options(${exe} PRIVATE ${LACEWYN_LIGHT_OPTIMIZE})
    # Every layer's tests make their Qt application through the platform's test support.
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} $<TARGET_NAME_IF_EXISTS:platform_testing> GTest::gmock
        GTest::gtest_main)
    set_property(GLOBAL APPEND PROPERTY LACEWYN_TEST_TARGETS ${exe})
    lacewyn_test_paths(${exe})
    set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR ${LACEWYN_TEST_LAUNCHER})
    # A case that waits on a dialog nobody answers fails after five minutes instead of holding the run.
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_LIST ${exe}_TESTS
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    # gtest_discover_tests splits list values, so the labels are set by a script of our own
    # that ctest reads after the discovered tests.
    set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
    file(WRITE ${labels_script}
        "if(${exe}_TESTS)\n  set_tests_properties(\${${exe}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
    if("sanitize" IN_LIST ARG_LABELS)
        _lacewyn_note_sanitize_target(${exe})
    endif()
endfunction()

# lacewyn_bench(<bench_component_topic> SOURCES ... [LIBS ...]): built in every build so it
# never rots; only `lacewyn.sh bench` runs it.
function(lacewyn_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT benchmark_FOUND OR LACEWYN_SANITIZE)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# lacewyn_fuzz(<name> LABEL label SOURCES ... [LIBS ...] [CORPUS dir]): a libFuzzer target over
# fuzz/<name>/corpus, or over CORPUS for a component that keeps its fuzz folder beside it. Every
# build replays the corpus as a sanitize-labelled test (no inputs fails); LACEWYN_FUZZ=ON with
# clang also builds the real fuzzer fuzz_<name>.
function(lacewyn_fuzz name)
    cmake_parse_arguments(ARG "" "LABEL;CORPUS" "SOURCES;LIBS" ${ARGN})
    set(corpus ${CMAKE_SOURCE_DIR}/fuzz/${name}/corpus)
    if(ARG_CORPUS)
        set(corpus ${ARG_CORPUS})
    endif()
    # The replay runner is compiled once for every replay.
    if(NOT TARGET lacewyn_fuzz_replay_main)
        add_library(lacewyn_fuzz_replay_main OBJECT ${LACEWYN_FUZZ_REPLAY_MAIN})
        target_compile_options(lacewyn_fuzz_replay_main PRIVATE ${LACEWYN_LIGHT_OPTIMIZE})
    endif()
    add_executable(fuzz_${name}_replay ${ARG_SOURCES})
    add_dependencies(fuzz_${name}_replay lacewyn_isolated_test)
    target_compile_options(fuzz_${name}_replay PRIVATE ${LACEWYN_LIGHT_OPTIMIZE})
    target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_LIBS} lacewyn_fuzz_replay_main)
    add_test(NAME fuzz_${name}_replay
        COMMAND ${LACEWYN_TEST_LAUNCHER} $<TARGET_FILE:fuzz_${name}_replay> ${corpus})
    set_tests_properties(fuzz_${name}_replay PROPERTIES LABELS "${ARG_LABEL};sanitize"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    _lacewyn_note_sanitize_target(fuzz_${name}_replay)
    if(LACEWYN_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_executable(fuzz_${name} ${ARG_SOURCES})
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
        target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    endif()
endfunction()

# Every target below dir, recursively.
function(_lacewyn_all_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        _lacewyn_all_targets(${subdir} subdir_targets)
        list(APPEND targets ${subdir_targets})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether moc has work in target: a listed source, or the header beside a source that shares its
# name (the ones AUTOMOC looks at), declares a meta-object or includes a moc output.
function(_lacewyn_needs_moc target out)
    _lacewyn_source_files(${target} paths)
    set(${out} FALSE PARENT_SCOPE)
    foreach(path IN LISTS paths)
        cmake_path(REMOVE_EXTENSION path LAST_ONLY OUTPUT_VARIABLE stem)
        foreach(file ${path} ${stem}.h ${stem}.hpp ${stem}.hxx ${stem}_p.h)
            if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
                file(STRINGS ${file} hits LIMIT_COUNT 1
                    REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#[ \t]*include.*moc")
                if(hits)
                    set(${out} TRUE PARENT_SCOPE)
                    return()
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

# AUTOMOC costs every target a moc scan and a compiled mocs_compilation.cpp, so it stays on only
# where moc has work.
function(_lacewyn_automoc_only_where_needed)
    _lacewyn_all_targets(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        # A target without sources of its own (a shared library made of its core) keeps the
        # mocs_compilation.cpp as its one source.
        get_target_property(automoc ${target} AUTOMOC)
        get_target_property(sources ${target} SOURCES)
        if(automoc AND sources)
            _lacewyn_needs_moc(${target} needs_moc)
            if(NOT needs_moc)
                set_target_properties(${target} PROPERTIES AUTOMOC OFF)
            endif()
        endif()
    endforeach()
endfunction()

function(lacewyn_finish_targets)
    if(LACEWYN_FAST_COMPILE)
        _lacewyn_automoc_only_where_needed()
        _lacewyn_share_pch()
    endif()
    get_property(targets GLOBAL PROPERTY LACEWYN_SANITIZE_TARGETS)
    add_custom_target(lacewyn_sanitize_tests)
    if(targets)
        add_dependencies(lacewyn_sanitize_tests ${targets})
    endif()
endfunction()
