/*
 * Edits the picture conversion settings and lets the user try them on the live document before
 * deciding. The constructor copies the document into before_, and OnInitDialog copies the
 * application's options into remembered_. Apply and OK read the fields through Exchange and pass
 * them to ApplySettings, which stores the options, converts and refreshes. Cancel puts both copies
 * back, so the settings and the chart return to their state at opening.
 */
#include <lacewyn/dialogs/convert_opt_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/dialog_layout.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/doc/picture_preparation.h>

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace lacewyn {
namespace {

constexpr int kSettingLimit = 100;

} // namespace

// The braces fill ConvertSettings by position, so their order must follow the struct's members;
// Exchange depends on the same order.
ConvertSettings CurrentConvertSettings() {
    const AppOptions &options = App().Options();
    return {options.preprocessBrightness, options.preprocessContrast, options.preprocessHandDraw,
            options.preprocessOptimizePalette};
}

void SetConvertSettings(const ConvertSettings &settings) {
    AppOptions &options = App().Options();
    options.preprocessBrightness = settings.brightness;
    options.preprocessContrast = settings.contrast;
    options.preprocessHandDraw = settings.handDraw;
    options.preprocessOptimizePalette = settings.optimizePalette;
}

// The document is held by reference and changed in place, so it must outlive the dialog. The
// snapshot is taken here, before any Apply can alter it.
CConvertOptDlg::CConvertOptDlg(CLacewyn40Doc &doc, QWidget *parent)
    : CTmHelpDlg(kConvertOptDlgTemplate, parent), doc_(doc), before_(std::make_unique<CLacewyn40Doc>(doc)),
      convert_([](CLacewyn40Doc &document) { document.ConvertPicture(false); }) {
    setWindowTitle(QStringLiteral("Converting settings"));
    const QString captions[2] = {QStringLiteral("&Brightness(-100/100):"),
                                 QStringLiteral("&Contrast(-100/100):")};
    auto *grid = new QGridLayout;
    for (int index = 0; index < 2; ++index) {
        spins_[index] = new QSpinBox(this);
        auto *label = new QLabel(captions[index], this);
        label->setBuddy(spins_[index]);
        grid->addWidget(label, index, 0);
        grid->addWidget(spins_[index], index, 1);
    }
    handDraw_ = new CDlgCheckBtn(QStringLiteral("&Simulate hand drawing"), this);
    rebuild_ = new CDlgCheckBtn(QStringLiteral("&Rebuild threads table"), this);
    grid->addWidget(handDraw_, 2, 0, 1, 2);
    grid->addWidget(rebuild_, 3, 0, 1, 2);
    std::tie(ok_, cancel_) = MakeOkCancel(*this);
    apply_ = new CDlgButton(QStringLiteral("Apply"), this);
    PlaceBesideButtons(*this, grid, {ok_, cancel_, apply_});
    setMinimumSize(DialogUnits().Size(186, 82));

    connect(apply_, &QPushButton::clicked, this, &CConvertOptDlg::OnApply);
}

CConvertOptDlg::~CConvertOptDlg() = default;

void CConvertOptDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // A second call must not get past this point: after an Apply, remembered_ would pick up the
    // applied settings and Cancel could no longer bring back the first ones.
    if (initialised_)
        return;
    initialised_ = true;
    remembered_ = CurrentConvertSettings();
    for (QSpinBox *spin : spins_)
        spin->setRange(-kSettingLimit, kSettingLimit);
    WriteSpinQuietly(*spins_[0], remembered_.brightness);
    WriteSpinQuietly(*spins_[1], remembered_.contrast);
    // Without a hand-drawing filter every conversion with the option on would fail, so it is
    // shown off and cannot be chosen until a filter is installed.
    handDraw_->setEnabled(HandDrawFilterInstalled());
    handDraw_->SetCheck(handDraw_->isEnabled() && remembered_.handDraw);
    rebuild_->SetCheck(remembered_.optimizePalette);
}

// Stops at the first field that is refused, so the user sees one message at a time and no setting
// is stored from a half-valid form.
std::optional<ConvertSettings> CConvertOptDlg::Exchange() {
    const std::optional<int> brightness = ExchangeInt(*spins_[0]);
    if (!brightness)
        return std::nullopt;
    const std::optional<int> contrast = ExchangeInt(*spins_[1]);
    if (!contrast)
        return std::nullopt;
    return ConvertSettings{*brightness, *contrast, handDraw_->GetCheck(), rebuild_->GetCheck()};
}

// Also runs on Cancel, because the parameters, stitch bitmaps, palettes and views that Apply
// refreshed must follow the restored document as well.
void CConvertOptDlg::RefreshAfterChange() {
    doc_.m_params.WriteSettings();
    doc_.m_params.BuildStitchBitmaps();
    doc_.UpdatePalettes();
    doc_.RefreshColors();
    doc_.UpdateAllViews();
}

void CConvertOptDlg::ApplySettings(const ConvertSettings &settings) {
    // convert_ is handed only the document, so the options have to be stored before it runs. The
    // chosen floss count is likewise reset ahead of the conversion when the threads table is to be
    // rebuilt.
    SetConvertSettings(settings);
    if (settings.optimizePalette)
        doc_.m_params.flossesChosen = 0;
    convert_(doc_);
    RefreshAfterChange();
}

void CConvertOptDlg::OnApply() {
    if (const std::optional<ConvertSettings> settings = Exchange())
        ApplySettings(*settings);
}

void CConvertOptDlg::accept() {
    const std::optional<ConvertSettings> settings = Exchange();
    if (!settings)
        return;
    // One undo step goes back to the chart from before the dialog, whatever Apply did.
    const CLacewyn40Doc present(doc_);
    // The document briefly returns to its opening state so that PushUndo records that state, then
    // gets back the result of any Apply. Pushing without the swap would make undo return to the
    // last applied chart.
    doc_.RestoreSnapshot(*before_);
    doc_.PushUndo();
    doc_.RestoreSnapshot(present);
    // Converts only what changed since the last Apply.
    if (*settings != CurrentConvertSettings())
        ApplySettings(*settings);
    CTmHelpDlg::accept();
}

void CConvertOptDlg::reject() {
    // The options live outside the document, so restoring the snapshot alone would leave the
    // applied settings in force.
    SetConvertSettings(remembered_);
    doc_.RestoreSnapshot(*before_);
    RefreshAfterChange();
    CTmHelpDlg::reject();
}

} // namespace lacewyn
