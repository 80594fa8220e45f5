/*
 * Shows a picture's size in pixels, its size in a physical unit and where it was opened from. The
 * values are plain members that OnInitDialog copies into the labels, so they must be set before
 * the dialog is initialised; later changes do not reach the labels.
 */
#include <lacewyn/dialogs/image_info_dlg.h>

#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_data.h>

#include <QGridLayout>
#include <QLabel>

namespace lacewyn {

CImageInfoDlg::CImageInfoDlg(QWidget *parent) : CTmHelpDlg(kImageInfoDlgTemplate, parent) {
    setWindowTitle(QStringLiteral("Picture info"));
    auto *grid = new QGridLayout(this);
    const QString captions[2] = {QStringLiteral("Horizontal size:"), QStringLiteral("Vertical size:")};
    // Row 0 is horizontal and row 1 vertical. The same index picks the caption, the grid row and
    // the three label arrays, and OnInitDialog relies on it too.
    for (int direction = 0; direction < 2; ++direction) {
        pixels_[direction] = new QLabel(this);
        sizes_[direction] = new QLabel(this);
        units_[direction] = new QLabel(this);
        grid->addWidget(new QLabel(captions[direction], this), direction, 0);
        grid->addWidget(pixels_[direction], direction, 1);
        grid->addWidget(new QLabel(QStringLiteral("pixels"), this), direction, 2);
        grid->addWidget(sizes_[direction], direction, 3);
        grid->addWidget(units_[direction], direction, 4);
    }
    source_ = new QLabel(this);
    // Wrapping keeps a long path from stretching the dialog, and the next call lets the user
    // select and copy it.
    source_->setWordWrap(true);
    source_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ok_ = new CDlgButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CImageInfoDlg::accept);
    grid->addWidget(new QLabel(QStringLiteral("Picture was opened from:"), this), 2, 0, 1, 5);
    grid->addWidget(source_, 3, 0, 1, 5);
    grid->addWidget(ok_, 4, 2, 1, 1);
    setMinimumSize(DialogUnits().Size(159, 127));
}

CImageInfoDlg::~CImageInfoDlg() = default;

void CImageInfoDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    pixels_[0]->setText(QString::number(horzPixels));
    pixels_[1]->setText(QString::number(vertPixels));
    sizes_[0]->setText(FormatDialogFloat(horzSize));
    sizes_[1]->setText(FormatDialogFloat(vertSize));
    units_[0]->setText(horzUnit);
    units_[1]->setText(vertUnit);
    source_->setText(source);
}

} // namespace lacewyn
