/*
 * Runs the dialog in which converters are installed, removed, configured and asked about
 * themselves. A list row is also the converter's index in the registry, so the list must be
 * refilled whenever the registry's order changes: Install and Remove change the registry and then
 * call Fill, while Refresh only updates the labels and buttons for the current row. Setup and
 * About load the converter's library just for the one call. ImExp_ConfigureConverters is the entry
 * point that shows the dialog modally.
 */
#include "converter_setup_dialog.h"

#include "converter_library.h"
#include "errors.h"
#include "registry.h"

#include <imgxio/imgxio.h>

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>

namespace imgxio {

namespace {

QPushButton *Button(QWidget *parent, const char *text, int id) {
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    // The control's number becomes its object name, so findChild can locate it without depending
    // on its caption.
    button->setObjectName(QString::number(id));
    return button;
}

QString TypeText(uint32_t capabilities) {
    const bool reads = capabilities & kConvReader, writes = capabilities & kConvWriter;
    // Both bits are tested together first, because a converter with both would also pass either
    // single test.
    if (reads && writes)
        return QStringLiteral("Import/Export filter");
    if (reads)
        return QStringLiteral("Import filter");
    if (writes)
        return QStringLiteral("Export filter");
    return QStringLiteral("<Unknown>");
}

} // namespace

ConverterSetupDialog::ConverterSetupDialog(Registry &registry, QWidget *owner)
    : QDialog(owner), registry_(registry) {
    setWindowTitle(QStringLiteral("Converter Setup"));
    setObjectName(QStringLiteral("102"));
    // Install asks for a file and shows its warnings through these two callables, not by calling
    // the Qt dialogs directly.
    chooseLibrary = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            QStringLiteral("Libraries (*.so);;All Graphic Files (*)"));
    };
    warn = [](QWidget *parent, const QString &text) { QMessageBox::warning(parent, QString(), text); };

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("110"));
    type_ = new QLabel(this);
    type_->setObjectName(QStringLiteral("104"));
    path_ = new QLabel(this);
    path_->setObjectName(QStringLiteral("115"));
    auto *install = Button(this, "&Install...", 111);
    remove_ = Button(this, "&Remove", 112);
    setup_ = Button(this, "&Setup...", 113);
    about_ = Button(this, "&About...", 114);
    auto *close = Button(this, "Close", 1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0, 5, 1);
    layout->addWidget(install, 0, 1);
    layout->addWidget(remove_, 1, 1);
    layout->addWidget(setup_, 2, 1);
    layout->addWidget(about_, 3, 1);
    layout->addWidget(close, 4, 1);
    layout->addWidget(type_, 5, 0, 1, 2);
    layout->addWidget(path_, 6, 0, 1, 2);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { Refresh(); });
    connect(install, &QPushButton::clicked, this, &ConverterSetupDialog::Install);
    connect(remove_, &QPushButton::clicked, this, &ConverterSetupDialog::Remove);
    connect(setup_, &QPushButton::clicked, this, &ConverterSetupDialog::RunSetup);
    connect(about_, &QPushButton::clicked, this, &ConverterSetupDialog::RunAbout);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Fill(0);
    list_->setFocus();
}

void ConverterSetupDialog::Fill(int select) {
    // With signals blocked, Refresh does not run while the rows and the registry are out of step.
    list_->blockSignals(true);
    list_->clear();
    for (const ConverterEntry &entry : registry_.Converters())
        list_->addItem(QString::fromUtf8(entry.info.description));
    // The blank last row stands for the place after the last converter, so installing there passes
    // the converter count as the index. It also means the list is never empty.
    list_->addItem(QString());
    list_->blockSignals(false);
    // Keeps the row in range when the list has become shorter. With two converters and the blank
    // row, removing row 1 leaves rows 0 and 1, and the blank one is selected.
    list_->setCurrentRow(std::min(select, list_->count() - 1));
    // setCurrentRow signals only a change of row, so the labels are updated explicitly as well.
    Refresh();
}

// A row without a converter, such as the blank one, clears both labels and disables the three
// buttons that need an entry.
void ConverterSetupDialog::Refresh() {
    const ConverterEntry *entry = registry_.At(list_->currentRow());
    type_->setText(entry ? TypeText(entry->info.capabilities) : QString());
    path_->setText(entry ? QString::fromStdString(entry->path) : QString());
    remove_->setEnabled(entry != nullptr);
    setup_->setEnabled(entry && (entry->info.capabilities & kConvSetup));
    about_->setEnabled(entry && (entry->info.capabilities & kConvAbout));
}

void ConverterSetupDialog::Install() {
    const QString chosen = chooseLibrary(this);
    if (chosen.isEmpty())
        return;
    const std::string path = chosen.toStdString();
    // The case-blind comparison treats paths that differ only in case as the same converter.
    for (const ConverterEntry &entry : registry_.Converters())
        if (QString::fromStdString(entry.path).compare(chosen, Qt::CaseInsensitive) == 0) {
            warn(this, QStringLiteral("Converter already installed"));
            return;
        }
    // currentRow is -1 when nothing is current, which would turn into a huge index in the cast to
    // size_t below.
    const int at = std::max(0, list_->currentRow());
    if (!registry_.Install(path, static_cast<size_t>(at))) {
        warn(this, QStringLiteral("Unable to install %1").arg(chosen));
        return;
    }
    Fill(at);
}

void ConverterSetupDialog::Remove() {
    const int at = list_->currentRow();
    if (!registry_.At(at))
        return;
    registry_.Remove(static_cast<size_t>(at));
    // Selects the same row number again, so repeated removal works down the list.
    Fill(at);
}

void ConverterSetupDialog::RunSetup() {
    const int at = list_->currentRow();
    const ConverterEntry *entry = registry_.At(at);
    if (!entry)
        return;
    {
        // The block releases this reference to the library before the registry is asked to refresh
        // the row.
        ConverterLibrary library(entry->path);
        // A library that fails to load or has no ConvSetup gives null, and the call is skipped
        // without a message. An exception from the converter stops at GuardedCall, whose result is
        // not used.
        if (auto setup = library.Find<ConvSetupFn>("ConvSetup"))
            GuardedCall(setup, static_cast<void *>(this), registry_.IniPath().c_str());
    }
    registry_.Refresh(static_cast<size_t>(at));
    Refresh();
}

void ConverterSetupDialog::RunAbout() {
    const ConverterEntry *entry = registry_.At(list_->currentRow());
    if (!entry)
        return;
    // Must stay in scope until the call returns, because the code being run lives in this library.
    ConverterLibrary library(entry->path);
    if (auto about = library.Find<ConvAboutFn>("ConvAbout"))
        GuardedCall(about, static_cast<void *>(this));
}

} // namespace imgxio

// Returns 1 once the dialog has been closed, whatever was done in it, and 0 when it was not shown.
int ImExp_ConfigureConverters(QWidget *owner) {
    static std::atomic<int> busy{0};
    // A plain QCoreApplication does not pass the cast, and without a QApplication no widget can be
    // created.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 0;
    // exec runs an event loop, so this function can be called again while the dialog is open; such
    // a call is reported and refused.
    if (busy.load() > 0) {
        imgxio::Report(owner, imgxio::Own(kConvInUse), "", nullptr);
        return 0;
    }
    ++busy;
    {
        // The inner block destroys the dialog before `busy` is lowered.
        imgxio::ConverterSetupDialog dialog(imgxio::TheRegistry(), owner);
        dialog.exec();
    }
    --busy;
    return 1;
}
