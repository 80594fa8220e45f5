# The option and information dialogs beyond canvas, size and about; they work on the document
# and its colour controls; the TWAIN settings dialog lists the sources its caller gives.

target_sources(lacewyn_app PRIVATE
    dialogs/src/interface_dlg.cpp dialogs/src/floss_prop_dlg.cpp dialogs/src/gadget_dlg.cpp
    dialogs/src/twain_opt_dlg.cpp dialogs/src/image_info_dlg.cpp
    dialogs/src/colors_cor_dlg.cpp dialogs/src/general_opt_dlg.cpp dialogs/src/convert_opt_dlg.cpp
    dialogs/src/add_text_dlg.cpp dialogs/src/wizard_pages.cpp dialogs/src/dialog_layout.cpp)
target_link_libraries(lacewyn_app PUBLIC lacewyn_colourui lacewyn_picture_dialogs)

lacewyn_bench(bench_app_text_preview SOURCES ${CMAKE_SOURCE_DIR}/bench/text_preview.cpp
    LIBS lacewyn_app lacewyn_appcontext_testing)
