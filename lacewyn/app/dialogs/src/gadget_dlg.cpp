/*
 * Lets the user pick, type or delete a named file of one extension in a subfolder of the user data
 * folder, and hands back its full path. RunGadgetDlg builds the dialog, runs it and asks for the
 * path only after it was accepted. OnInitDialog sets the folder and has FillList map each shown
 * name to its real file name; deleting, accepting and building the path all look names up in that
 * map. The mode decides whether accept insists on a listed name (load) or asks before taking one
 * (save).
 */
#include <lacewyn/dialogs/gadget_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_layout.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {
namespace {

constexpr int kStrDeleteEntry = 9;
constexpr int kStrNoSuchName = 57;
constexpr int kStrNameExists = 59;

} // namespace

// The name is appended to the folder as it stands, so a separator in it would point into another
// folder. An empty name passes, because none_of holds for no characters; accept tests for that
// first.
bool IsPlainFileName(const QString &name) {
    if (name == u'.' || name == QStringLiteral(".."))
        return false;
    return std::ranges::none_of(
        name, [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

// The extension is lowered here because FillList compares it with lowered file names.
// completeBaseName cuts only at the last dot, so a current path ending in "rose.v2.pal" preselects
// "rose.v2".
CGadgetDlg::CGadgetDlg(int titleId, const QString &subFolder, const QString &extension, int mode,
                       const QString &currentPath, QWidget *parent)
    : CTmHelpDlg(kGadgetDlgTemplate, parent), subFolder_(subFolder), extension_(extension.toLower()),
      preselect_(currentPath.isEmpty() ? QString() : QFileInfo(currentPath).completeBaseName()), mode_(mode),
      titleId_(titleId), remove_([](const QString &path) { return QFile::remove(path); }) {
    setWindowTitle(QStringLiteral("Gadget"));
    name_ = new QLineEdit(this);
    list_ = new QListWidget(this);
    delete_ = new CDlgButton(QStringLiteral("&Delete"), this);
    std::tie(ok_, cancel_) = MakeOkCancel(*this);

    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(name_);
    names->addWidget(list_);
    PlaceBesideButtons(*this, names, {ok_, cancel_, delete_});
    setMinimumSize(DialogUnits().Size(186, 70));

    // Selecting a row only fills the edit field. OnDelete and accept then read that field alone,
    // so typed and picked names take the same path.
    connect(list_, &QListWidget::currentTextChanged, name_, &QLineEdit::setText);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CGadgetDlg::accept);
    connect(delete_, &QPushButton::clicked, this, &CGadgetDlg::OnDelete);
}

CGadgetDlg::~CGadgetDlg() = default;

void CGadgetDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    folder_ = App().Folders().userData + subFolder_ + u'/';
    // A folder that cannot be made leaves the list empty.
    QDir().mkpath(folder_);
    FillList();
    if (!preselect_.isEmpty()) {
        // Qt::MatchFixedString ignores case, so "rose" also finds a row called "Rose".
        const QList<QListWidgetItem *> found = list_->findItems(preselect_, Qt::MatchFixedString);
        if (!found.isEmpty())
            list_->setCurrentItem(found.front());
        // Comes after the selection, which has just written the row's own spelling into the field.
        // It also shows a name that has no row yet.
        name_->setText(preselect_);
    }
    // text ids: from the callers of CGadgetDlg
    if (const QString title = App().LoadString(titleId_); !title.isEmpty())
        setWindowTitle(title);
}

void CGadgetDlg::FillList() {
    files_.clear();
    list_->clear();
    // Names end with ".pal" itself, so "Opal" is no palette called "O".
    const QString suffix = u'.' + extension_;
    QStringList names;
    for (const QString &file : QDir(folder_).entryList(QDir::Files | QDir::Hidden)) {
        // A file called just ".pal" would leave an empty name, so it is skipped.
        if (!file.toLower().endsWith(suffix) || file.size() == suffix.size())
            continue;
        const QString name = file.chopped(suffix.size());
        // On a file system that tells case apart, "Rose.pal" and "Rose.PAL" both give "Rose"; the
        // test keeps that to one row.
        if (!files_.contains(name))
            names << name;
        files_.insert(name, file);
    }
    names.sort(Qt::CaseInsensitive);
    list_->addItems(names);
}

// Compares without case and returns the stored spelling, which the exact lookups in files_ need:
// "ROSE" gives "Rose". Empty when no entry matches.
std::optional<QString> CGadgetDlg::ListedName(const QString &name) const {
    for (auto entry = files_.cbegin(); entry != files_.cend(); ++entry)
        if (entry.key().compare(name, Qt::CaseInsensitive) == 0)
            return entry.key();
    return std::nullopt;
}

bool CGadgetDlg::RefuseUnusableName(const QString &name) {
    if (IsPlainFileName(name))
        return false;
    App().StandardMessageBox(QStringLiteral("A name cannot hold \"/\", \"\\\" or control characters, nor be "
                                            "\".\" or \"..\"."),
                             MB_OK | MB_ICONEXCLAMATION);
    name_->setFocus();
    return true;
}

// Works on the name in the edit field, not on the selected row. A name that is not listed does
// nothing, without a message.
void CGadgetDlg::OnDelete() {
    const std::optional<QString> listed = ListedName(name_->text());
    if (!listed || App().StandardMessageBoxId(kStrDeleteEntry, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const QString path = folder_ + files_.value(*listed);
    if (!remove_(path)) {
        // The file is still there, so its entry stays.
        App().StandardMessageBox(QStringLiteral("Could not delete %1.").arg(QDir::toNativeSeparators(path)),
                                 MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    files_.remove(*listed);
    // Deleting a QListWidgetItem also takes it out of its list. The exact match spares a row that
    // differs only in case.
    for (QListWidgetItem *item : list_->findItems(*listed, Qt::MatchExactly))
        delete item;
}

void CGadgetDlg::accept() {
    const QString name = name_->text();
    if (name.isEmpty() || RefuseUnusableName(name))
        return;
    const std::optional<QString> listed = ListedName(name);
    if (mode_ == kGadgetLoad && !listed) {
        App().StandardMessageBoxId(kStrNoSuchName, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (mode_ == kGadgetSave && listed &&
        App().StandardMessageBoxId(kStrNameExists, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The listed spelling replaces the typed one so that GetSelectedPath finds the entry. With
    // "Rose.PAL" on disk, typing "rose" returns that file and not a second "rose.pal".
    chosen_ = listed.value_or(name);
    CTmHelpDlg::accept();
}

// Meaningful only after accept has set chosen_. A listed name returns the file's real name, while
// a new name "Rose" with extension "pal" becomes "Rose.pal" in the folder.
QString CGadgetDlg::GetSelectedPath() const {
    if (const auto file = files_.constFind(chosen_); file != files_.cend())
        return folder_ + *file;
    return folder_ + chosen_ + u'.' + extension_;
}

std::optional<QString> RunGadgetDlg(int titleId, const QString &subFolder, const QString &extension, int mode,
                                    const QString &currentPath, QWidget *parent) {
    // text ids: from the callers of RunGadgetDlg
    CGadgetDlg dlg(titleId, subFolder, extension, mode, currentPath, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.GetSelectedPath();
}

} // namespace lacewyn
