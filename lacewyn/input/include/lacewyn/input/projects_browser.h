#pragma once
// "Projects Browser": the recent projects that still exist, with their times and a preview of
// the selected one; OK or a double click opens it, Browse... asks for another.
#include <lacewyn/dialogkit/help_dialog.h>

#include <QImage>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace lacewyn {

class CDlgCheckBtn;
class CLacewyn40Doc;
class WizardHost;

inline constexpr int kProjectsBrowserTemplate = 168;
inline constexpr int kProjectListId = 1139;
inline constexpr int kProjectPreviewId = 1141;
inline constexpr int kShowPreviewId = 1143;
inline constexpr int kBrowseProjectId = 1145;

class CProjectsBrowser : public CTmHelpDlg {
    Q_OBJECT
public:
    CProjectsBrowser(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent = nullptr);
    ~CProjectsBrowser() override;

    void OnInitDialog() override;
    void OnColumnClick(int column);
    void OnOK();
    void OnBrowse();
    void OnDoubleClick();

    QTreeWidget &List() const { return *list_; }
    const QStringList &KeptPaths() const { return kept_; }
    int SortState() const { return sortState_; }
    // The selected project's preview, fitted to the preview control; null without one.
    const QImage &Preview() const { return preview_; }
    QWidget &Control(int id) const;
    // The path of the row's project.
    QString RowPath(const QTreeWidgetItem &row) const;

private:
    void InsertRow(const QString &path, int key);
    void RenewPreview();
    QTreeWidgetItem *Selected() const;

    CLacewyn40Doc &doc_;
    WizardHost &host_;
    QStringList kept_;
    int sortState_ = 0;
    QImage preview_;
    QString previewPath_;
    QTreeWidget *list_;
    QWidget *previewArea_;
    CDlgCheckBtn *showPreview_;
};

// Runs the browser modally over the host's main window.
void RunProjectsBrowser(CLacewyn40Doc &doc, WizardHost &host);

} // namespace lacewyn
