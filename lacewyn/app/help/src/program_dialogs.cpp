/*
 * Creates the dialogs and palettes whose texts become help pages, and keeps them until the pages
 * are written. They get neutral arguments, such as empty strings, sizes of 1 and hooks that do
 * nothing, since they are built to be read and not used. The constructor first makes the shared
 * helpers, then adds the dialogs one after another, and that is also the order in which
 * WriteHelpPages reads them. The document and the frame belong to the caller and must outlive this
 * object.
 */
#include <lacewyn/help/program_dialogs.h>

#include <lacewyn/colourui/brand_manager_dlg.h>
#include <lacewyn/colourui/colors_dlg.h>
#include <lacewyn/colourui/custom_thread_dlg.h>
#include <lacewyn/colourui/sel_color_dlg.h>
#include <lacewyn/colourui/symbols_dlg.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>
#include <lacewyn/dialogs/about_dlg.h>
#include <lacewyn/dialogs/add_text_dlg.h>
#include <lacewyn/dialogs/canvas_dlg.h>
#include <lacewyn/dialogs/colors_cor_dlg.h>
#include <lacewyn/dialogs/convert_opt_dlg.h>
#include <lacewyn/dialogs/floss_prop_dlg.h>
#include <lacewyn/dialogs/gadget_dlg.h>
#include <lacewyn/dialogs/general_opt_dlg.h>
#include <lacewyn/dialogs/image_info_dlg.h>
#include <lacewyn/dialogs/interface_dlg.h>
#include <lacewyn/dialogs/stitch_dlg.h>
#include <lacewyn/dialogs/stitch_info_dlg.h>
#include <lacewyn/dialogs/stitch_size_dlg.h>
#include <lacewyn/dialogs/sw_info_dlg.h>
#include <lacewyn/dialogs/twain_opt_dlg.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/input/conversion_wizard.h>
#include <lacewyn/input/get_picture_dialog.h>
#include <lacewyn/input/library/library_dialogs.h>
#include <lacewyn/input/projects_browser.h>
#include <lacewyn/input/start_dialog.h>
#include <lacewyn/input/stitch_settings_sheet.h>
#include <lacewyn/input/wizard_picture_pages.h>
#include <lacewyn/palettes/colors_pal.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <lacewyn/palettes/layers_palette.h>
#include <lacewyn/palettes/navigator_pal.h>
#include <lacewyn/palettes/stitchs_pal.h>
#include <lacewyn/palettes/tools_pal.h>
#include <lacewyn/picture/dialogs/adjust_dialogs.h>
#include <lacewyn/render/dialogs/print_dialogs.h>
#include <lacewyn/render/publish/print_to_pdf_dialog.h>
#include <lacewyn/render/selection/select_dialog.h>
#include <lacewyn/services/kv_message_box.h>
#include <lacewyn/startup/program_wizards.h>
#include <lacewyn/view/selection_binding.h>

namespace lacewyn {
namespace {

// The Floss Colors dialog names its colour-set chooser "load" with this title.
constexpr int kLoadColourSetTitle = 11;

} // namespace

// Members are initialized in the order of their declaration, so the palettes' owner, the selection
// and the wizard host exist before the first dialog that receives them.
ProgramDialogs::ProgramDialogs(CLacewyn40Doc &doc, CMainFrame &frame)
    : palettes_(std::make_unique<FramePalettes>(frame)), selection_(std::make_unique<SelectionBinding>()),
      wizardHost_(std::make_unique<ProgramWizardHost>(
          ProgramWizardHooks{.mainWindow = [&frame] { return static_cast<QWidget *>(&frame); },
                             .updateInterface = [] {},
                             .openDocumentFile = [](const QString &) { return false; },
                             .promptOpenProject = [] { return false; },
                             .postCommand = [](int) {},
                             .twainSettings = [](QWidget *, int) { return false; }})) {
    // Takes ownership of the raw pointer. Each dialog added needs a template id of its own,
    // because WriteHelpPages refuses a second page with the same id and then returns nothing.
    auto add = [this](CTmHelpDlg *dialog) { dialogs_.emplace_back(dialog); };
    add(new CKvMessageBox);
    add(new CAboutDlg);
    add(new CAddTextDlg);
    add(new CCanvasDlg);
    add(new CColorsCorDlg);
    add(new CConvertOptDlg(doc));
    add(new CFlossPropDlg(CFlossColor{}, FlossArray{}));
    add(new CGadgetDlg(kLoadColourSetTitle, QString(), QStringLiteral("pal"), kGadgetLoad));
    add(new CGeneralOptDlg);
    add(new CImageInfoDlg);
    add(new CGraphicMode);
    add(new CStitchDlg);
    add(new CStitchInfoDlg);
    add(new CStitchSizeDlg);
    add(new CSWInfoDlg);
    add(new CTwainOptDlg(nullptr, kTwainModeOptions));
    add(new CBrandName);
    add(new CBrandManagerDlg);
    add(new CColors(&doc));
    // The dialog receives the address of this empty list. Being static, the list outlives every
    // dialog built here, however often this constructor runs.
    static const FlossArray noCustomThreads;
    add(new CCustomThreadDlg(&doc, &noCustomThreads));
    add(new CSelColorDlg(&doc));
    add(new CSymbolsDlg);
    add(new CPrintToPdfDlg(1, 1, 0));
    add(new CPrintAdvanceDlg);
    add(new CNumPagesDlg(1, 1, 0, 1, 1));
    add(new CPrintRangeDlg(1, 1));
    add(new CPrintBrandDlg);
    add(new CPrintToFile);
    add(new CRotateDlg(false));
    add(new CResizeDlg(1, 1, false));
    add(new CReduceColDlg(2));
    add(new CPosterizeDlg(nullptr));
    add(new CSmTune(nullptr, nullptr));
    // The selection is passed by reference and stays owned by this object, which destroys it after
    // the dialogs.
    add(new CSelectDlg(false, *selection_));
    // The stored-piece chooser has one page for blackwork and one for motifs and borders.
    add(new CSelectProjectDlg({}, kSelectBlackworkTitle));
    // The same class as the line before with another title. Both get a page, so the two objects
    // must report different template ids.
    add(new CSelectProjectDlg({}, clipboard_commands::IDS_SELECT_MOTIF));
    add(new CSaveBWDlg(QString(), clipboard_commands::IDS_SAVE_MOTIF));
    add(new CNewNameDlg);
    // This wizard and the pages below share the one host, which is why it is a member and not a
    // local of the constructor.
    add(new CMyWizard(doc, kPictureWizard, *wizardHost_, nullptr));
    add(new CAdjustImage);
    add(new CFilterImage);
    add(new CPage1);
    add(new CWizzard(doc, *wizardHost_));
    add(new CProjectsBrowser(doc, *wizardHost_));
    add(new CWizardTWAIN(doc, *wizardHost_));
    add(new CWizardStitch(doc, *wizardHost_));
    add(new CWizardStitchStd(doc, *wizardHost_));
    // Each palette gets the address of its own flag, indices 0 to 4 for the five elements of the
    // array; a sixth palette needs a longer array. The addresses lead into this object, so it must
    // stay where it was built, and the deleted copy operations also rule out moving it.
    add(new CColorsPal(&doc.m_params, &doc, *palettes_, &paletteOpen_[0], &frame));
    add(new CStitchsPal(&doc.m_params, *palettes_, &paletteOpen_[1], &frame));
    add(new CToolsPal(&doc, *palettes_, &paletteOpen_[2], &frame));
    add(new CLayersPalette(doc, *palettes_, &paletteOpen_[3], &frame));
    add(new CNavigatorPal(&doc, *palettes_, &paletteOpen_[4], &frame));
}

// Defined here, where the classes that the header only declares are complete, as unique_ptr needs
// for deleting them. Members go in reverse order of declaration: the dialogs first, then the
// wizard host, the selection and the palettes' owner.
ProgramDialogs::~ProgramDialogs() = default;

} // namespace lacewyn
