/*
 * Binds three combo boxes to SANE options by name and hands Scan, Cancel and window closing to the
 * two hooks instead of acting on them here. FillOption reads an option's descriptor and current
 * value into a box; OnChosen writes the user's pick back and refills the three boxes when the
 * backend reports that options changed or the value was adjusted. The constructor already reads
 * the device, so the handle must be open before it runs and stay open while options can be read or
 * set. Both hooks must be callable, as they are invoked without a check.
 */
#include "source_dialog.h"

#include "sane_options.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace twain32 {
namespace {

// SANE_Fixed has 16 fraction bits, so a raw 4915200 shows as 75; an integer word prints as it is.
QString WordText(const SANE_Option_Descriptor *option, SANE_Word word) {
    return option->type == SANE_TYPE_FIXED ? QString::number(SANE_UNFIX(word)) : QString::number(word);
}

} // namespace

SourceDialog::SourceDialog(SANE_Handle handle, const QString &title, QWidget *parent, Hooks hooks)
    : QDialog(parent, Qt::Window), handle_(handle), hooks_(std::move(hooks)), mode_(new QComboBox(this)),
      resolution_(new QComboBox(this)), depth_(new QComboBox(this)), scan_(new QPushButton(tr("Scan"), this)),
      status_(new QLabel(this)) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("twainSourceDialog"));
    mode_->setObjectName(QStringLiteral("mode"));
    resolution_->setObjectName(QStringLiteral("resolution"));
    depth_->setObjectName(QStringLiteral("depth"));
    scan_->setObjectName(QStringLiteral("scan"));
    auto *form = new QFormLayout;
    form->addRow(tr("Mode:"), mode_);
    form->addRow(tr("Resolution (dpi):"), resolution_);
    form->addRow(tr("Bit depth:"), depth_);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(scan_, QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    connect(scan_, &QPushButton::clicked, this, [this] { hooks_.scan(); });
    connect(cancel, &QPushButton::clicked, this, [this] { hooks_.cancel(); });
    // activated fires for the user's choices only, so filling a box from code does not write the
    // value back to the device.
    for (auto [box, name] : {std::pair{mode_, "mode"}, {resolution_, "resolution"}, {depth_, "depth"}})
        connect(box, &QComboBox::activated, this, [this, box, name] { OnChosen(box, name); });
    ReloadOptions();
}

// Cancel stays enabled during a scan.
void SourceDialog::SetScanning(bool scanning) {
    scan_->setEnabled(!scanning);
    mode_->setEnabled(!scanning);
    resolution_->setEnabled(!scanning);
    depth_->setEnabled(!scanning);
    status_->setText(scanning ? tr("Scanning...") : QString());
}

void SourceDialog::ReloadOptions() {
    FillOption(mode_, "mode");
    FillOption(resolution_, "resolution");
    FillOption(depth_, "depth");
}

void SourceDialog::FillOption(QComboBox *box, const char *name) {
    box->clear();
    const SANE_Option_Descriptor *option = nullptr;
    const int index = FindOption(handle_, name, &option);
    // The index test comes first: option is still null when the name was not found.
    box->setEnabled(index >= 0 && SANE_OPTION_IS_SETTABLE(option->cap));
    if (index < 0)
        return;
    if (option->type == SANE_TYPE_STRING) {
        // The extra zero byte keeps the text terminated even if the backend fills all of
        // option->size.
        std::vector<char> value(size_t(std::max<SANE_Int>(option->size, 1)) + 1, '\0');
        sane_control_option(handle_, index, SANE_ACTION_GET_VALUE, value.data(), nullptr);
        if (option->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const *item = option->constraint.string_list; *item; ++item)
                box->addItem(QString::fromUtf8(*item));
        const QString current = QString::fromUtf8(value.data());
        // A current value missing from the list is added, so the box shows what the device really
        // has.
        if (box->findText(current) < 0)
            box->addItem(current);
        box->setCurrentIndex(box->findText(current));
        return;
    }
    // Options of other types leave the box empty.
    if (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED)
        return;
    SANE_Word current = 0;
    sane_control_option(handle_, index, SANE_ACTION_GET_VALUE, &current, nullptr);
    if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word *list = option->constraint.word_list;
        // The first word of a SANE word list is its length: {3, 75, 150, 300} yields three entries
        // from index 1.
        for (int i = 1; i <= list[0]; ++i)
            box->addItem(WordText(option, list[i]), list[i]);
    } else if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range *range = option->constraint.range;
        // A range gets the usual resolutions that fit, scaled to the option's word: 300 dpi in
        // fixed point is 300 * 65536 = 19660800. A range of 50 to 600 offers 75 up to 600 and
        // drops 1200.
        const SANE_Word unit = option->type == SANE_TYPE_FIXED ? SANE_FIX(1) : 1;
        for (SANE_Word dpi : {75, 100, 150, 200, 300, 600, 1200}) {
            const SANE_Word word = dpi * unit;
            if (word >= range->min && word <= range->max)
                box->addItem(WordText(option, word), word);
        }
    }
    int at = box->findData(current);
    // Values outside the offered ones, such as 240 dpi in a range, go to the end of the box and
    // are selected.
    if (at < 0) {
        box->addItem(WordText(option, current), current);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

void SourceDialog::OnChosen(QComboBox *box, const char *name) {
    const SANE_Option_Descriptor *option = nullptr;
    // Looked up again for each choice, so no index or descriptor is kept across a reload.
    const int index = FindOption(handle_, name, &option);
    if (index < 0)
        return;
    // Stays zero if the call does not write it, and then nothing is reloaded.
    SANE_Int info = 0;
    if (option->type == SANE_TYPE_STRING) {
        QByteArray value = box->currentText().toUtf8();
        // The backend may use option->size bytes, so shorter text is padded with zeros: "Gray"
        // with a size of 10 becomes a 10-byte buffer.
        value.resize(std::max<qsizetype>(value.size() + 1, option->size), '\0');
        sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, value.data(), &info);
    } else {
        SANE_Word word = box->currentData().toInt();
        sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, &word, &info);
    }
    // Inexact means the backend rounded the value; refilling shows the one it took.
    if (info & (SANE_INFO_RELOAD_OPTIONS | SANE_INFO_INEXACT))
        ReloadOptions();
}

void SourceDialog::closeEvent(QCloseEvent *event) {
    // Ignoring the event keeps the window open; the cancel hook decides what happens to it.
    event->ignore();
    hooks_.cancel();
}

// Escape arrives here. The base version is not called, so the dialog does not hide itself.
void SourceDialog::reject() {
    hooks_.cancel();
}

} // namespace twain32
