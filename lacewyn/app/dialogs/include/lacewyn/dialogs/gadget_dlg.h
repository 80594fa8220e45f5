#pragma once
// The named-file chooser: a name for a file of one extension in one sub-folder of the per-user
// data folder. Loading asks for a listed name, saving for a new one or leave to overwrite.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;

namespace lacewyn {

inline constexpr int kGadgetDlgTemplate = 206;
inline constexpr int kGadgetSave = 0;
inline constexpr int kGadgetLoad = 1;

// Whether a typed name can name a file inside the folder and nothing beyond it.
bool IsPlainFileName(const QString &name);

class [[gnu::visibility("default")]] CGadgetDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    // mode kGadgetLoad: the name must be listed; kGadgetSave: a new name, or a listed one after
    // the user agrees to replace it. The file title of currentPath is preselected.
    CGadgetDlg(int titleId, const QString &subFolder, const QString &extension, int mode,
               const QString &currentPath = {}, QWidget *parent = nullptr);
    ~CGadgetDlg() override;

    // Removes a file; answers false when it is still there. Tests put their own in.
    using FileRemover = std::function<bool(const QString &path)>;
    void SetFileRemover(FileRemover remover) {
        remove_ = std::move(remover);
    }

    void OnInitDialog() override;
    void accept() override;
    void OnDelete();

    // The chosen file: the listed file itself for a listed name (whatever the case of its
    // extension), else the folder, the name, "." and the extension in lower case.
    QString GetSelectedPath() const;
    const QString &Folder() const {
        return folder_;
    }

    QLineEdit &NameEdit() {
        return *name_;
    }
    QListWidget &NameList() {
        return *list_;
    }

private:
    void FillList();
    // The listed name equal to the typed one, compared without regard to case.
    std::optional<QString> ListedName(const QString &name) const;
    bool RefuseUnusableName(const QString &name);

    QString chosen_;
    QString subFolder_;
    QString extension_;
    QString folder_;
    QString preselect_;
    int mode_;
    int titleId_;
    // Listed name to the file's name on disk.
    QMap<QString, QString> files_;
    FileRemover remove_;
    QLineEdit *name_;
    QListWidget *list_;
    CDlgButton *delete_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

// Runs the chooser modally; the chosen path after OK, or nothing.
[[gnu::visibility("default")]] std::optional<QString> RunGadgetDlg(int titleId, const QString &subFolder,
                                                                   const QString &extension, int mode,
                                                                   const QString &currentPath = {},
                                                                   QWidget *parent = nullptr);

} // namespace lacewyn
