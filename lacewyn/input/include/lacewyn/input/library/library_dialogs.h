#pragma once
// The stored-piece library's dialogs: choosing a piece (category, thumbnails, colour), naming
// the file a selection is stored in (category, name) and naming a new category. A library root
// holds one folder per category; a root without any is one unnamed category.
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/input/library/projects_ctrl.h>

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lacewyn {

class CDlgButton;
class DocumentUi;

// Control ids, the names of the dialogs' controls.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kGridFrameId = 1284;
inline constexpr int kCategoryComboId = 1285;
inline constexpr int kCategoryLabelId = 1295;
inline constexpr int kColourComboId = 1296;
inline constexpr int kSaveCategoryComboId = 1291;
inline constexpr int kCreateCategoryId = 1292;
inline constexpr int kSaveNameComboId = 1293;
inline constexpr int kNewNameEditId = 1294;
// Title ids: the blackwork chooser has its own colour modes.
inline constexpr int kSelectBlackworkTitle = 150;
inline constexpr int kFileExistsText = 162;

// A piece's name, refused when it would leave its folder or name none.
bool IsPlainPieceName(const QString &name);

class CSelectProjectDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    // roots are listed in order; a missing one adds nothing.
    CSelectProjectDlg(const QStringList &roots, int titleId, QWidget *parent = nullptr,
                      LoadingIndicator &loading = WaitCursorIndicator(),
                      const QString &cachePath = LibraryCachePath());
    ~CSelectProjectDlg() override;

    void OnInitDialog() override;

    QString ResultPath() const { return resultPath_; }
    int ColourMode() const { return colourMode_; }
    CProjectsCtrl &Grid() { return *grid_; }
    const QStringList &CategoryFolders() const { return categoryFolders_; }
    QString CurrentFolder() const { return currentFolder_; }

    void OnCategoryChanged();
    void OnOK();

private:
    QString ProfileSection() const;

    QStringList roots_;
    int titleId_;
    QString resultPath_;
    int colourMode_ = 0;
    QStringList categoryFolders_;
    QString currentFolder_;
    CProjectsCtrl *grid_;
    QLabel *categoryLabel_;
    QComboBox *categories_;
    QComboBox *colours_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

class CSaveBWDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    // baseFolder: the library root the pieces are written under; made when the dialog opens.
    CSaveBWDlg(const QString &baseFolder, int titleId, QWidget *parent = nullptr, DocumentUi *ui = nullptr);
    ~CSaveBWDlg() override;

    void OnInitDialog() override;

    QString ResultPath() const { return resultPath_; }
    const QStringList &CategoryFolders() const { return categoryFolders_; }
    QString CurrentFolder() const { return currentFolder_; }

    void OnCategoryChanged();
    // Asks for a category name and makes its folder; false when cancelled or not made.
    bool OnCreate();
    void OnOK();

private:
    DocumentUi &Ui() const;

    QString baseFolder_;
    int titleId_;
    DocumentUi *ui_;
    QStringList categoryFolders_;
    QString currentFolder_;
    QString resultPath_;
    QComboBox *categories_;
    QComboBox *names_;
    CDlgButton *create_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

class CNewNameDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CNewNameDlg(QWidget *parent = nullptr, DocumentUi *ui = nullptr);

    QString Name() const { return name_; }
    QLineEdit &NameEdit() { return *edit_; }
    void OnOK();

private:
    DocumentUi *ui_;
    QString name_;
    QLineEdit *edit_;
};

} // namespace lacewyn
