/*
 * Shows the about, picture and stitchwork information boxes, and ties the properties command to
 * them. The command handler makes a short-lived dialogs object for each run and lets OnProperties
 * use it for the document.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/startup/program_properties.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/dialogs/about_dlg.h>
#include <lacewyn/dialogs/image_info_dlg.h>
#include <lacewyn/dialogs/sw_info_dlg.h>

namespace lacewyn {

void ProgramPropertiesDialogs::ShowAbout() {
    CAboutDlg dialog(parent_);
    dialog.exec();
}

void ProgramPropertiesDialogs::ShowPictureInfo(const PictureInfo &info) {
    CImageInfoDlg dialog(parent_);
    dialog.horzPixels = info.width;
    dialog.vertPixels = info.height;
    dialog.horzUnit = info.unitLabel;
    dialog.vertUnit = info.unitLabel;
    // Without a physical unit the size fields repeat the pixels beside them.
    dialog.horzSize = info.unitWidth.value_or(info.width);
    // Width and height fall back separately: a 640 by 480 picture without unit sizes shows 640 and
    // 480 here as well.
    dialog.vertSize = info.unitHeight.value_or(info.height);
    dialog.source = info.origin;
    dialog.exec();
}

void ProgramPropertiesDialogs::ShowStitchworkInfo(const StitchworkInfo &info) {
    CSWInfoDlg dialog(parent_);
    dialog.info = info;
    dialog.exec();
}

void RegisterPropertiesCommand(CommandTable &table, CLacewyn40Doc &doc, QWidget &parent) {
    table.Register(kProperties, {.run = [&doc, &parent](int) {
                       // The handler holds references, so the document and the parent window must
                       // outlive its entry in the table.
                       ProgramPropertiesDialogs dialogs(&parent);
                       OnProperties(doc, dialogs);
                   }});
}

} // namespace lacewyn
