# Target helpers shared by every component. Each component's CMakeLists.txt calls these
# and nothing else touches the root, so components can be added side by side.

set(LACEWYN_TEST_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/isolated-test.sh)
set(LACEWYN_FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/fuzz_replay_main.cpp)
set_property(GLOBAL PROPERTY LACEWYN_SANITIZE_TARGETS "")
include(GoogleTest)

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

# lacewyn_test(<exe> LABELS label [sanitize] [threads] SOURCES ... [LIBS ...])
# One GoogleTest executable; every test case runs through the isolating launcher with the
# offscreen Qt platform. The sanitizer build defines only the sanitize-labelled executables.
function(lacewyn_test exe)
    cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;LIBS" ${ARGN})
    if(LACEWYN_SANITIZE AND NOT "sanitize" IN_LIST ARG_LABELS)
        return()
    endif()
    add_executable(${exe} ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
        LACEWYN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
        LACEWYN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR ${LACEWYN_TEST_LAUNCHER})
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_LIST ${exe}_TESTS
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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
    add_executable(fuzz_${name}_replay ${ARG_SOURCES} ${LACEWYN_FUZZ_REPLAY_MAIN})
    target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_LIBS})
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

function(lacewyn_finish_targets)
    get_property(targets GLOBAL PROPERTY LACEWYN_SANITIZE_TARGETS)
    add_custom_target(lacewyn_sanitize_tests)
    if(targets)
        add_dependencies(lacewyn_sanitize_tests ${targets})
    endif()
endfunction()
