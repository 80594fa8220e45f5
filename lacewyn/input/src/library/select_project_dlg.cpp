/*
 * Lets the user pick a stored piece from a thumbnail grid together with a colour mode. The title
 * id selects the variant throughout: template, kind of grid, colour list and profile section.
 * Choosing a category loads its folder into the grid, the grid's selection signal enables OK, and
 * OnOK copies the path and mode into the results. categoryFolders_ runs parallel to the category
 * combo box, index for index. When the roots have no subfolders, the category controls are hidden
 * and the first root is shown directly.
 */
#include <lacewyn/input/library/library_dialogs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <array>
#include <span>

namespace lacewyn {

namespace {

constexpr int kBlackworkTemplate = 429;
constexpr int kPieceTemplate = 387;

// Pairs the text in the list with the mode handed to the caller. The row number is not the mode:
// "Random" is row 3 of the piece list but has mode 5.
struct ColourChoice {
    const char *text;
    int mode;
};

const std::array<ColourChoice, 7> kBlackworkColours{{{"Current", 1},
                                                     {"Sorted", 2},
                                                     {"Sorted vert", 3},
                                                     {"Sorted horz", 4},
                                                     {"Random", 5},
                                                     {"Random vert", 6},
                                                     {"Random horz", 7}}};
const std::array<ColourChoice, 4> kPieceColours{
    {{"Original", 0}, {"Current", 1}, {"Sorted", 2}, {"Random", 5}}};

// The span points into arrays that live as long as the program, so it can be kept. Any title other
// than the blackwork one gets the piece list.
std::span<const ColourChoice> ColourChoices(int titleId) {
    if (titleId == kSelectBlackworkTitle)
        return kBlackworkColours;
    return kPieceColours;
}

QComboBox *NewDropList(QWidget *parent, int id) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    return combo;
}

} // namespace

CSelectProjectDlg::CSelectProjectDlg(const QStringList &roots, int titleId, QWidget *parent,
                                     LoadingIndicator &loading, const QString &cachePath)
    : CTmHelpDlg(titleId == kSelectBlackworkTitle ? kBlackworkTemplate : kPieceTemplate, parent),
      roots_(roots), titleId_(titleId),
      grid_(titleId == kSelectBlackworkTitle ? new CProjectsCtrlBS(this, cachePath, loading)
                                             : new CProjectsCtrl(this, cachePath, loading)),
      categoryLabel_(new QLabel(QStringLiteral("&Category:"), this)),
      categories_(NewDropList(this, kCategoryComboId)), colours_(NewDropList(this, kColourComboId)),
      ok_(new CDlgButton(QStringLiteral("OK"), this)),
      cancel_(new CDlgButton(QStringLiteral("Cancel"), this)) {
    grid_->setObjectName(QString::number(kGridFrameId));
    categoryLabel_->setObjectName(QString::number(kCategoryLabelId));
    categoryLabel_->setBuddy(categories_);
    ok_->setObjectName(QString::number(kIdOk));
    cancel_->setObjectName(QString::number(kIdCancel));
    ok_->setDefault(true);
    // Three columns of items, two rows.
    grid_->setMinimumSize(3 * 144 + 4, 2 * 127 + 4);
    auto *colourLabel = new QLabel(QStringLiteral("&Color:"), this);
    colourLabel->setBuddy(colours_);
    for (const ColourChoice &choice : ColourChoices(titleId_))
        colours_->addItem(QString::fromLatin1(choice.text));

    auto *layout = new QGridLayout(this);
    layout->addWidget(categoryLabel_, 0, 0);
    layout->addWidget(categories_, 0, 1);
    layout->addWidget(grid_, 1, 0, 1, 4);
    layout->addWidget(colourLabel, 2, 0);
    layout->addWidget(colours_, 2, 1);
    layout->addWidget(ok_, 2, 2);
    layout->addWidget(cancel_, 2, 3);
    layout->setColumnStretch(1, 1);

    connect(categories_, &QComboBox::activated, this, &CSelectProjectDlg::OnCategoryChanged);
    // LoadFolder sends false each time, so a change of category disables OK until an item is
    // picked.
    connect(grid_, &CProjectsCtrl::selectionChanged, ok_, &QWidget::setEnabled);
    connect(grid_, &CProjectsCtrl::itemActivated, this, &CSelectProjectDlg::OnOK);
    connect(ok_, &QPushButton::clicked, this, &CSelectProjectDlg::OnOK);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

CSelectProjectDlg::~CSelectProjectDlg() = default;

// Each variant remembers its category in its own section. Reading and writing both come through
// here, so they stay in step.
QString CSelectProjectDlg::ProfileSection() const {
    return titleId_ == kSelectBlackworkTitle ? QStringLiteral("SELBW") : QStringLiteral("SELPROJECT");
}

void CSelectProjectDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // text ids: 150, 151, 153
    setWindowTitle(App().LoadString(titleId_));
    colours_->setCurrentIndex(0);
    // Covers the time before the first LoadFolder; from then on the grid's signal keeps the button
    // right.
    ok_->setEnabled(grid_->HasSelection());
    categoryFolders_.clear();
    categories_->clear();
    for (const QString &root : roots_)
        for (const QString &name : SortedSubfolders(root)) {
            // Categories of all roots form one list in root order. A name found under two roots
            // appears twice, and only the index tells which folder is meant.
            categoryFolders_ << QDir(root).filePath(name);
            categories_->addItem(name);
        }
    if (categoryFolders_.isEmpty()) {
        categoryLabel_->hide();
        categories_->hide();
        // With no roots either, the empty folder name makes the grid show nothing.
        currentFolder_ = roots_.isEmpty() ? QString() : roots_.front();
        grid_->LoadFolder(currentFolder_);
        return;
    }
    // The stored value is a position in the combined list, not a name, so it depends on which
    // folders exist now.
    const int remembered = App().Settings().GetProfileInt(ProfileSection(), QStringLiteral("CATEGORY"), 0);
    // An index beyond the list selects nothing, and the grid stays empty until a category is chosen.
    categories_->setCurrentIndex(remembered >= 0 && remembered < categories_->count() ? remembered : -1);
    // Setting the index from code does not send activated, so the grid has to be loaded by this
    // call.
    OnCategoryChanged();
}

void CSelectProjectDlg::OnCategoryChanged() {
    const int index = categories_->currentIndex();
    // An index of -1 gives an empty folder name, which LoadFolder takes as an empty grid.
    currentFolder_ = index >= 0 && index < categoryFolders_.size() ? categoryFolders_[index] : QString();
    grid_->LoadFolder(currentFolder_);
    grid_->viewport()->update();
}

void CSelectProjectDlg::OnOK() {
    // A double click arrives straight from the grid and does not pass through the button, so its
    // disabled state is no protection here.
    if (!grid_->HasSelection())
        return;
    // With the category list hidden its index is -1; writing that would overwrite the remembered
    // choice.
    if (!categoryFolders_.isEmpty())
        App().Settings().WriteProfileInt(ProfileSection(), QStringLiteral("CATEGORY"),
                                         categories_->currentIndex());
    resultPath_ = grid_->GetSelectedPath();
    const auto choices = ColourChoices(titleId_);
    const int index = colours_->currentIndex();
    // Looks the mode up by row: row 2 of the piece list, "Sorted", gives mode 2, and row 3 gives
    // 5. With no row chosen the first entry's mode is used.
    colourMode_ =
        index >= 0 && index < static_cast<int>(choices.size()) ? choices[index].mode : choices[0].mode;
    accept();
}

} // namespace lacewyn
