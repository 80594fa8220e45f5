/*
 * Asks for the category folder and the name under which a blackwork piece is to be saved, and
 * leaves the full path in resultPath_. The categories are the subfolders of baseFolder_;
 * categoryFolders_ holds their paths in the same order as the combo box, and the two must change
 * together. OnCategoryChanged turns the chosen index into currentFolder_ and lists the names
 * already there. OnOK checks the name, builds the path and asks before an existing file is
 * accepted. A second, smaller dialog supplies the name of a new category.
 */
#include <lacewyn/input/library/library_dialogs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/document/view/fill_fields.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lacewyn {

namespace {

constexpr int kSaveTemplate = 423;

} // namespace

// Accepts a name that can stand as one path component, for pieces and categories alike. Spaces are
// trimmed only for the blank test: " rose " passes and keeps its spaces.
bool IsPlainPieceName(const QString &name) {
    return !name.trimmed().isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

CSaveBWDlg::CSaveBWDlg(const QString &baseFolder, int titleId, QWidget *parent, DocumentUi *ui)
    : CTmHelpDlg(kSaveTemplate, parent), baseFolder_(baseFolder), titleId_(titleId), ui_(ui),
      categories_(new QComboBox(this)), names_(new QComboBox(this)),
      create_(new CDlgButton(QStringLiteral("Create..."), this)),
      ok_(new CDlgButton(QStringLiteral("OK"), this)),
      cancel_(new CDlgButton(QStringLiteral("Cancel"), this)) {
    categories_->setObjectName(QString::number(kSaveCategoryComboId));
    names_->setObjectName(QString::number(kSaveNameComboId));
    names_->setEditable(true);
    names_->setInsertPolicy(QComboBox::InsertAlphabetically);
    names_->lineEdit()->setMaxLength(100);
    create_->setObjectName(QString::number(kCreateCategoryId));
    ok_->setObjectName(QString::number(kIdOk));
    cancel_->setObjectName(QString::number(kIdCancel));
    ok_->setDefault(true);
    auto *categoryLabel = new QLabel(QStringLiteral("&Category:"), this);
    categoryLabel->setBuddy(categories_);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(names_);

    auto *layout = new QGridLayout(this);
    layout->addWidget(categoryLabel, 0, 0);
    layout->addWidget(categories_, 0, 1);
    layout->addWidget(create_, 0, 2);
    layout->addWidget(nameLabel, 1, 0);
    layout->addWidget(names_, 1, 1, 1, 2);
    layout->addWidget(ok_, 2, 1, Qt::AlignRight);
    layout->addWidget(cancel_, 2, 2);
    layout->setColumnStretch(1, 1);
    setMinimumWidth(360);

    // The activated signal comes from a choice by the user, not from setCurrentIndex. Code that
    // sets the index itself therefore has to call OnCategoryChanged afterwards.
    connect(categories_, &QComboBox::activated, this, &CSaveBWDlg::OnCategoryChanged);
    connect(create_, &QPushButton::clicked, this, &CSaveBWDlg::OnCreate);
    connect(ok_, &QPushButton::clicked, this, &CSaveBWDlg::OnOK);
    // The editable list takes Return for itself; it confirms the name as OK does, once the list
    // has handled the key.
    connect(names_->lineEdit(), &QLineEdit::returnPressed, this, &CSaveBWDlg::OnOK, Qt::QueuedConnection);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

CSaveBWDlg::~CSaveBWDlg() = default;

DocumentUi &CSaveBWDlg::Ui() const {
    // Without a DocumentUi from the caller, beeps and questions go to the shared quiet one.
    return ui_ ? *ui_ : QuietDocumentUi::Instance();
}

void CSaveBWDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // A fresh install has no library yet; the pieces are written under this root.
    QDir().mkpath(baseFolder_);
    // text ids: 160, 170
    setWindowTitle(App().LoadString(titleId_));
    // Both lists are emptied together, so that running this again neither doubles the entries nor
    // breaks the match by index.
    categoryFolders_.clear();
    categories_->clear();
    for (const QString &name : SortedSubfolders(baseFolder_)) {
        categoryFolders_ << QDir(baseFolder_).filePath(name);
        categories_->addItem(name);
    }
    // With no categories the index is -1, and OnCategoryChanged then falls back to baseFolder_
    // itself.
    categories_->setCurrentIndex(categoryFolders_.isEmpty() ? -1 : 0);
    OnCategoryChanged();
    // The name is what the user types first.
    names_->setFocus();
}

void CSaveBWDlg::OnCategoryChanged() {
    const int index = categories_->currentIndex();
    currentFolder_ = index >= 0 && index < categoryFolders_.size() ? categoryFolders_[index] : baseFolder_;
    // Clearing the combo box also empties its edit field, and adding items can put the first title
    // there. The typed name is kept aside and put back last, so it survives a change of category.
    const QString typed = names_->currentText();
    names_->clear();
    QStringList titles;
    for (const QString &file : SortedPieceFiles(currentFolder_))
        titles << QFileInfo(file).completeBaseName();
    names_->addItems(titles);
    names_->setEditText(typed);
}

bool CSaveBWDlg::OnCreate() {
    CNewNameDlg ask(this, ui_);
    if (ask.exec() != QDialog::Accepted)
        return false;
    const QString folder = QDir(baseFolder_).filePath(ask.Name());
    // Fails when the folder exists already or cannot be made; the lists are then left as they
    // were.
    if (!QDir(baseFolder_).mkdir(ask.Name()))
        return false;
    // The new category goes to the end of both lists, whatever its name, so the last index fits
    // both.
    categoryFolders_ << folder;
    categories_->addItem(ask.Name());
    categories_->setCurrentIndex(categories_->count() - 1);
    OnCategoryChanged();
    return true;
}

void CSaveBWDlg::OnOK() {
    const QString name = names_->currentText();
    if (!IsPlainPieceName(name)) {
        Ui().Beep();
        names_->setFocus();
        return;
    }
    // Built from currentFolder_, so OnCategoryChanged must have run since the category last
    // changed. The name "rose" gives "rose.cse" in that folder.
    resultPath_ = QDir(currentFolder_).filePath(name + QStringLiteral(".cse"));
    if (!QFileInfo::exists(resultPath_)) {
        accept();
        return;
    }
    const QString question = FillFields(App().LoadString(kFileExistsText), {name});
    // Yes accepts the existing path. No drops the path and closes the dialog as rejected. Any
    // other answer keeps the dialog open so that another name can be typed.
    switch (Ui().MessageBoxText(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        accept();
        break;
    case IDNO:
        resultPath_.clear();
        reject();
        break;
    default:
        break;
    }
}

// Asks for one category name and creates no folder itself; the caller does that after the dialog
// is accepted.
CNewNameDlg::CNewNameDlg(QWidget *parent, DocumentUi *ui)
    : CTmHelpDlg(424, parent), ui_(ui), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("New blackwork category"));
    edit_->setObjectName(QString::number(kNewNameEditId));
    edit_->setMaxLength(100);
    auto *ok = new CDlgButton(QStringLiteral("OK"), this);
    auto *cancel = new CDlgButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QString::number(kIdOk));
    cancel->setObjectName(QString::number(kIdCancel));
    ok->setDefault(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("&Name:"), this), 0, 0);
    layout->addWidget(edit_, 0, 1, 1, 2);
    layout->addWidget(ok, 1, 1, Qt::AlignRight);
    layout->addWidget(cancel, 1, 2);
    connect(ok, &QPushButton::clicked, this, &CNewNameDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CNewNameDlg::OnOK() {
    // A name with "/", or "." or "..", would make the folder outside the library.
    if (!IsPlainPieceName(edit_->text())) {
        (ui_ ? *ui_ : QuietDocumentUi::Instance()).Beep();
        edit_->setFocus();
        return;
    }
    // Stored only once the check has passed, so a caller should read it after an accepted result.
    name_ = edit_->text();
    accept();
}

} // namespace lacewyn
