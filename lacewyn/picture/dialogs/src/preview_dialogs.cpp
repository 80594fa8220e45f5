/*
 * Shows posterize and smart-tune settings live in the picture view while their dialogs are open.
 * Each change of a control builds new channel tables, stores them in the dialog's correction
 * object and asks the preview to repaint. The correction is published when the dialog is
 * initialised and withdrawn when it closes, so tables set in a constructor become visible only
 * after that. After OK the caller reads the same tables to change the picture itself.
 */
#include <QComboBox>

#include <lacewyn/appcontext.h>

#include "dialog_fields.h"
#include "lacewyn/picture/dialogs/adjust_dialogs.h"

namespace lacewyn {

namespace {
constexpr int kDefaultLevels = 4;
constexpr int kAutoMethodString = 61588;
constexpr int kFirstMethodString = 61581;
} // namespace

CPreviewDlg::CPreviewDlg(int templateId, QWidget *preview, QWidget *parent)
    : CTmHelpDlg(templateId, parent), preview_(preview) {}

CPreviewDlg::~CPreviewDlg() {
    // The slot holds a plain pointer to a member of this dialog, so it must be cleared before that
    // member is destroyed.
    Unpublish();
}

void CPreviewDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    App().SetColorCorrection(&correction_);
    ShowTables(correction_.Tables());
}

void CPreviewDlg::done(int result) {
    // The correction is withdrawn before the repaint is requested, so the view returns to the
    // unchanged picture. The preview may be gone by now, in which case the QPointer is null.
    Unpublish();
    if (preview_)
        preview_->update();
    CTmHelpDlg::done(result);
}

void CPreviewDlg::ShowTables(const ChannelTables &tables) {
    correction_.SetTables(tables);
    if (preview_)
        preview_->update();
}

void CPreviewDlg::Unpublish() {
    // A dialog that never published (or outlived the application) has nothing to clear.
    AppContext *app = detail::CurrentApp();
    // Comparing the address leaves a correction published by someone else alone, and makes a
    // second call harmless.
    if (app && app->ColorCorrection() == &correction_)
        app->SetColorCorrection(nullptr);
}

CPosterizeDlg::CPosterizeDlg(QWidget *preview, QWidget *parent) : CPreviewDlg(180, preview, parent) {
    setWindowTitle(QStringLiteral("Posterize"));
    auto *form = new QFormLayout(this);
    const char *labels[3] = {"Levels in &Red:", "Levels in &Green:", "Levels in &Blue:"};
    const int ids[3] = {1150, 1156, 1162};
    for (int c = 0; c < 3; ++c) {
        levels_[c] = AddSpin(*form, QString::fromLatin1(labels[c]), ids[c], 1, 256, kDefaultLevels);
        // Rebuild reads all three boxes. AddSpin has already set the starting value before this
        // connection is made, so no signal reaches Rebuild while later boxes are still null.
        connect(levels_[c], &QSpinBox::valueChanged, this, &CPosterizeDlg::Rebuild);
    }
    AddOkCancel(*this, *form);
    Rebuild();
}

int CPosterizeDlg::Levels(int channel) const {
    return levels_[channel]->value();
}

void CPosterizeDlg::Rebuild() {
    // The tables are listed blue, green, red, while Levels counts from red.
    ShowTables(
        ChannelTables{PosterizeTable(Levels(2)), PosterizeTable(Levels(1)), PosterizeTable(Levels(0))});
}

CSmTune::CSmTune(const KvWA2000::ReadWA *picture, QWidget *preview, QWidget *parent)
    : CPreviewDlg(348, preview, parent), tables_(SmartTuneTables(picture)) {
    setWindowTitle(QStringLiteral("Smart Tune"));
    auto *form = new QFormLayout(this);
    method_ = new QComboBox;
    SetControlId(method_, 1211);
    // The automatic method comes first, so a combo index is also the index into tables_. Item 1
    // then takes text 61581, and item 7 takes 61587.
    method_->addItem(App().LoadString(kAutoMethodString));
    for (int m = 1; m < SMARTTUNE_METHOD_COUNT; ++m)
        // text ids: 61581-61587
        method_->addItem(App().LoadString(kFirstMethodString + m - 1));
    form->addRow(QStringLiteral("Method:"), method_);
    AddOkCancel(*this, *form);
    connect(method_, &QComboBox::currentIndexChanged, this, &CSmTune::ShowMethod);
    ShowMethod();
}

int CSmTune::Method() const {
    return method_->currentIndex();
}

void CSmTune::ShowMethod() {
    // A combo without a selection reports -1, which falls back to the automatic table.
    ShowTables(SameForAllChannels(tables_[std::max(Method(), 0)]));
}

} // namespace lacewyn
