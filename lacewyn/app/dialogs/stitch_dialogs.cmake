# The stitch, stitch info, stitchwork info dialogs and the properties command; included by the
# application's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_sources(lacewyn_app PRIVATE dialogs/src/preferred_units.cpp dialogs/src/stitch_info_dlg.cpp
    dialogs/src/sw_info_dlg.cpp dialogs/src/properties_command.cpp dialogs/src/stitch_dlg.cpp)

lacewyn_test(lacewyn_stitch_dialogs_tests LABELS shellpalettes
    SOURCES dialogs/tests/stitch_dialogs_test_support.cpp dialogs/tests/stitch_info_dlg_test.cpp
            dialogs/tests/properties_command_test.cpp dialogs/tests/stitch_dlg_test.cpp
    LIBS lacewyn_app lacewyn_appcontext_testing Qt6::Test)
# Names its controls as the stitch information dialog does, so it compiles outside their batch.
set_source_files_properties(dialogs/src/sw_info_dlg.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
