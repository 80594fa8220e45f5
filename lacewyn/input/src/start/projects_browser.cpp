/*
 * Lists the recently used projects in a modal dialog, with a thumbnail of the selected one, and
 * passes the chosen path to the wizard host. Filling the list keeps the paths of existing files in
 * kept_, and a row carries only its index there, so rows can move without touching the paths. A
 * change of selection or of the check box renews a cached image, which the preview area merely
 * paints. The dialog ends with Accepted after OK on a selected row, a double click or a successful
 * browse.
 */
#include <lacewyn/input/projects_browser.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/recent_projects.h>
#include <lacewyn/input/wizard_host.h>
#include <lacewyn/render/thumbnails/thumbnails.h>

#include <QCollator>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>
#include <ctime>
#include <vector>

namespace lacewyn {

namespace projects_browser_detail {

constexpr int kNameText = 117;
constexpr int kPathText = 105;
constexpr int kCreatedText = 109;
constexpr int kModifiedText = 113;
constexpr int kTimeFormatText = 119;
constexpr QSize kPreviewSize(240, 180);

// Formats in local time through strftime, so the format text must hold strftime's % codes. The
// result is limited to 255 bytes by the buffer.
QString FormatFileTime(const QDateTime &time, const QString &format) {
    const std::time_t seconds = static_cast<std::time_t>(time.toSecsSinceEpoch());
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[256] = {};
    const std::string pattern = format.toStdString();
    std::strftime(text, sizeof text, pattern.c_str(), &local);
    return QString::fromLocal8Bit(text);
}

// The preview area paints the browser's cached preview, centred.
class PreviewArea : public QWidget {
public:
    PreviewArea(const CProjectsBrowser &browser, QWidget *parent) : QWidget(parent), browser_(browser) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // drawRect paints one pixel more than the width and height it is given, so the frame of a
        // 240 by 180 area has to be 239 by 179 to stay visible on the right and at the bottom.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QImage &image = browser_.Preview();
        if (image.isNull())
            return;
        // An image of 238 by 178 in the 240 by 180 area lands at (1, 1), just inside the frame.
        painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
    }

private:
    // Bound while the browser's own constructor is still running, so the area may read it when
    // painting but not in its own constructor.
    const CProjectsBrowser &browser_;
};

} // namespace projects_browser_detail

namespace pbd = projects_browser_detail;

CProjectsBrowser::CProjectsBrowser(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent)
    : CTmHelpDlg(kProjectsBrowserTemplate, parent), doc_(doc), host_(host), list_(new QTreeWidget(this)),
      previewArea_(new pbd::PreviewArea(*this, this)),
      showPreview_(new CDlgCheckBtn(QStringLiteral("Show &Preview"), this)) {
    setWindowTitle(QStringLiteral("Projects Browser"));
    // Object names hold the control ids as decimal text, because Control finds the widgets by
    // them.
    list_->setObjectName(QString::number(kProjectListId));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(520, 180);
    previewArea_->setObjectName(QString::number(kProjectPreviewId));
    previewArea_->setFixedSize(pbd::kPreviewSize);
    showPreview_->setObjectName(QString::number(kShowPreviewId));
    showPreview_->SetCheck(1);
    auto *browse = new CDlgButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QString::number(kBrowseProjectId));
    auto *ok = new CDlgButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto *cancel = new CDlgButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0, 1, 4);
    layout->addWidget(previewArea_, 1, 0, 3, 1);
    layout->addWidget(showPreview_, 1, 1);
    layout->addWidget(browse, 1, 3);
    layout->addWidget(ok, 2, 3);
    layout->addWidget(cancel, 3, 3);

    // The header reports sectionClicked only while its sections are clickable.
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CProjectsBrowser::OnColumnClick);
    // Connected before the list is filled, so the selection made in OnInitDialog already loads its
    // preview.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CProjectsBrowser::RenewPreview);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &CProjectsBrowser::OnDoubleClick);
    connect(showPreview_, &QAbstractButton::clicked, this, &CProjectsBrowser::RenewPreview);
    connect(browse, &QPushButton::clicked, this, &CProjectsBrowser::OnBrowse);
    connect(ok, &QPushButton::clicked, this, &CProjectsBrowser::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CProjectsBrowser::~CProjectsBrowser() = default;

// The id must be one that the constructor set as an object name: the result of the lookup is
// dereferenced at once.
QWidget &CProjectsBrowser::Control(int id) const {
    return *findChild<QWidget *>(QString::number(id));
}

// The key stored in column 0 is an index into kept_, not a row number, so it stays right after
// sorting. A key out of range gives an empty path.
QString CProjectsBrowser::RowPath(const QTreeWidgetItem &row) const {
    const int key = row.data(0, Qt::UserRole).toInt();
    return key >= 0 && key < kept_.size() ? kept_[key] : QString();
}

void CProjectsBrowser::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // A second call would add the rows again and number them from a filled kept_, so it stops
    // here.
    if (!kept_.isEmpty() || list_->topLevelItemCount() > 0)
        return;
    // text ids: 117, 105, 109, 113
    list_->setHeaderLabels({App().LoadString(pbd::kNameText), App().LoadString(pbd::kPathText),
                            App().LoadString(pbd::kCreatedText), App().LoadString(pbd::kModifiedText)});
    for (int column = 0; column < 4; ++column)
        list_->setColumnWidth(column, list_->viewport()->width() / 4);
    const QStringList listed = ReadRecentProjects(App().Settings());
    for (int index = 0; index < listed.size(); ++index) {
        // A missing file gets neither row nor key. If the first of three listed projects is gone,
        // the second gets key 0 and the third key 1.
        if (!QFileInfo::exists(listed[index]))
            continue;
        kept_ << listed[index];
        InsertRow(listed[index], static_cast<int>(kept_.size()) - 1);
        // Only the first listed project is preselected. At this moment its row is the only one, so
        // it is item 0; rows inserted above it later do not change the selection. If that file is
        // gone, the list starts with nothing selected.
        if (index == 0)
            list_->setCurrentItem(list_->topLevelItem(0));
    }
    // Projects that are gone drop out of the list.
    WriteRecentProjects(App().Settings(), kept_);
    RenewPreview();
}

void CProjectsBrowser::InsertRow(const QString &path, int key) {
    // text ids: 119
    const QString format = App().LoadString(pbd::kTimeFormatText);
    const QFileInfo info(path);
    // Some file systems record no creation time; the column then shows the time of the last
    // change.
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.lastModified();
    auto *row = new QTreeWidgetItem({info.completeBaseName(), path, pbd::FormatFileTime(created, format),
                                     pbd::FormatFileTime(info.lastModified(), format)});
    row->setData(0, Qt::UserRole, key);
    // Rows stay in ascending order of their names as they are inserted.
    QCollator collator;
    // Case is ignored here, while the sorting in OnColumnClick respects it.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int at = 0;
    // Equal names compare as 0 and are passed over, so a new row goes after them: with Apple and
    // Pear in the list, another apple is inserted at 1.
    while (at < list_->topLevelItemCount() &&
           collator.compare(list_->topLevelItem(at)->text(0), row->text(0)) <= 0)
        ++at;
    list_->insertTopLevelItem(at, row);
}

void CProjectsBrowser::OnColumnClick(int column) {
    // Counting columns from 1 lets the sign hold the direction, which column 0 could not carry.
    // Clicking column 2 gives 3, a second click gives -3 and a third 3 again; another column
    // starts ascending.
    const int state = column + 1;
    sortState_ = sortState_ == state ? -state : state;
    std::vector<QTreeWidgetItem *> rows;
    // Must be read before the rows are taken out, as a row that leaves the tree loses its
    // selection. The pointer stays valid because the rows are moved, not deleted.
    QTreeWidgetItem *selected = Selected();
    while (list_->topLevelItemCount() > 0)
        rows.push_back(list_->takeTopLevelItem(0));
    // Whatever the column, rows are ordered by their paths; only the direction is remembered.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const bool ascending = sortState_ > 0;
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const int order = collator.compare(RowPath(*a), RowPath(*b));
        // Descending tests for greater instead of negating the ascending test: equal paths must
        // compare as not less both ways, or the sort's ordering rule is broken.
        return ascending ? order < 0 : order > 0;
    });
    // Taking a row out gave its ownership to this function; adding it back returns it to the tree.
    for (QTreeWidgetItem *row : rows)
        list_->addTopLevelItem(row);
    if (selected)
        list_->setCurrentItem(selected);
}

QTreeWidgetItem *CProjectsBrowser::Selected() const {
    const QList<QTreeWidgetItem *> selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void CProjectsBrowser::RenewPreview() {
    const QTreeWidgetItem *row = Selected();
    // Without a selection, or with the box cleared, the path is empty, which also empties the
    // cache. Checking the box again therefore reads the file anew.
    const QString path = row && showPreview_->GetCheck() ? RowPath(*row) : QString();
    if (path != previewPath_) {
        previewPath_ = path;
        preview_ = QImage();
        if (!path.isEmpty()) {
            // Read once per selection, not at every paint.
            RECT box{0, 0, pbd::kPreviewSize.width() - 2, pbd::kPreviewSize.height() - 2};
            std::vector<uint8_t> buffer(ThumbnailStride(box.right) * static_cast<size_t>(box.bottom));
            DrawProjectFileThumbnail(path, box, buffer);
            preview_ = ThumbnailImage(buffer, box);
        }
    }
    previewArea_->update();
}

void CProjectsBrowser::OnOK() {
    const QTreeWidgetItem *row = Selected();
    if (!row) {
        doc_.Ui().Beep();
        return;
    }
    // The project is opened while the dialog is still up, and the dialog then closes whatever the
    // host answers.
    host_.OpenDocumentFile(RowPath(*row));
    QDialog::done(QDialog::Accepted);
}

void CProjectsBrowser::OnDoubleClick() {
    const QTreeWidgetItem *row = Selected();
    if (!row)
        return;
    // The path is copied first and the dialog ended before the project opens, the reverse of OnOK.
    // The browser object still exists during the call, since exec returns only after this slot
    // has.
    const QString path = RowPath(*row);
    QDialog::done(QDialog::Accepted);
    host_.OpenDocumentFile(path);
}

void CProjectsBrowser::OnBrowse() {
    // If the host reports no project opened, the browser stays up for another choice.
    if (host_.PromptOpenProject())
        QDialog::done(QDialog::Accepted);
}

void RunProjectsBrowser(CLacewyn40Doc &doc, WizardHost &host) {
    CProjectsBrowser browser(doc, host, host.MainWindow());
    browser.exec();
}

} // namespace lacewyn
