/*
 * Edits one floss's colour, name and catalogue number on a private copy. The colour can come from
 * the colour dialog or from a pixel anywhere on screen, and either way it goes into floss at once
 * and is redrawn by ShowColor. Name and number stay in their fields until accept has checked both.
 * RunFlossPropDlg hands the copy back only after OK, which is how Cancel discards a colour already
 * changed.
 */
#include <lacewyn/dialogs/floss_prop_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/dialog_layout.h>

#include <QColorDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace lacewyn {
namespace {

constexpr int kPickerBitmapStandard = 434;
constexpr int kPickerBitmapGraphical = 368;
constexpr int kBitmapSize = 16;

} // namespace

// Names are kept on a comma-separated line, so "Red, dark" is refused. An empty name passes.
bool IsStorableFlossName(const QString &name) {
    return !name.contains(u',') && !name.contains(u'\r') && !name.contains(u'\n');
}

std::optional<QColor> ReadScreenPixel(QPoint global) {
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // grabWindow counts from the screen's own corner, while the mouse position is global. On a
    // second screen starting at x = 1920, the global point (2000, 300) becomes (80, 300).
    const QPoint local = global - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pixel.isNull())
        return std::nullopt;
    // On a scaled display the one-pixel grab may hold several device pixels; the top-left one is
    // used.
    return pixel.toImage().pixelColor(0, 0);
}

// Wayland does not let an ordinary client grab the screen, so the constructor disables the picker
// button there.
bool CanReadScreenPixels() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

CFlossPropDlg::CFlossPropDlg(const CFlossColor &edited, const FlossArray &brandFlosses, QWidget *parent)
    : CTmHelpDlg(kFlossPropDlgTemplate, parent), floss(edited),
      pickColor_([](QColor initial, QWidget *owner) -> std::optional<QColor> {
          const QColor chosen = QColorDialog::getColor(initial, owner);
          return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
      }),
      readPixel_(ReadScreenPixel) {
    setWindowTitle(QStringLiteral("Floss properties"));
    brandNumbers_.reserve(brandFlosses.size());
    for (const CFlossColor &entry : brandFlosses)
        brandNumbers_.push_back(entry.number);

    picker_ = new QPushButton(this);
    picker_->setEnabled(CanReadScreenPixels());
    stitch_ = new CStitchButton(this);
    color_ = new CColorButton(this);
    name_ = new QLineEdit(floss.name, this);
    // A comma or a line break would split the floss's line in the brand file.
    name_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,\\r\\n]*")), name_));
    number_ = new QLineEdit(QString::number(floss.number), this);
    // Lets digits through but also an empty field and numbers too long for int, which is why
    // accept still parses the text.
    number_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number_));
    std::tie(ok_, cancel_) = MakeOkCancel(*this);

    auto *grid = new QGridLayout;
    auto *colors = new QHBoxLayout;
    colors->addWidget(color_);
    colors->addWidget(stitch_);
    colors->addWidget(picker_);
    grid->addWidget(new QLabel(QStringLiteral("Color (press to set):"), this), 0, 0);
    grid->addLayout(colors, 0, 1);
    auto *nameLabel = new QLabel(QStringLiteral("&Name of floss:"), this);
    nameLabel->setBuddy(name_);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(name_, 1, 1);
    auto *numberLabel = new QLabel(QStringLiteral("&Catalog number:"), this);
    numberLabel->setBuddy(number_);
    grid->addWidget(numberLabel, 2, 0);
    grid->addWidget(number_, 2, 1);
    PlaceBesideButtons(*this, grid, {ok_, cancel_});
    setMinimumSize(DialogUnits().Size(177, 86));

    connect(picker_, &QPushButton::clicked, this, &CFlossPropDlg::StartPicking);
    connect(color_, &CColorButton::pressedColor, this, &CFlossPropDlg::ChooseColor);
    connect(stitch_, &QPushButton::clicked, this, &CFlossPropDlg::ChooseColor);
}

CFlossPropDlg::~CFlossPropDlg() = default;

void CFlossPropDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    const int bitmap =
        App().Options().winInterface == kStandardLook ? kPickerBitmapStandard : kPickerBitmapGraphical;
    const QPixmap picture = App().LoadSkinBitmap(bitmap);
    // Without a skin bitmap the button would be blank, so it gets a caption instead.
    if (picture.isNull()) {
        picker_->setText(QStringLiteral("Pick"));
    } else {
        picker_->setIcon(picture.scaled(kBitmapSize, kBitmapSize));
        picker_->setIconSize(QSize(kBitmapSize, kBitmapSize));
    }
    ShowColor();
}

// Both colour buttons keep their own copy of the colour, so this must be called after each change
// to floss, or they go on showing the old one.
void CFlossPropDlg::ShowColor() {
    stitch_->SetColor(floss.red, floss.green, floss.blue);
    color_->color = floss.Color();
    color_->update();
    stitch_->update();
}

void CFlossPropDlg::ChooseColor() {
    if (const std::optional<QColor> chosen = pickColor_(QColor(floss.red, floss.green, floss.blue), this)) {
        floss.red = static_cast<uint8_t>(chosen->red());
        floss.green = static_cast<uint8_t>(chosen->green());
        floss.blue = static_cast<uint8_t>(chosen->blue());
        ShowColor();
    }
}

// A button's clicked signal comes on release, so the click that starts picking is already over and
// the next left release chooses the pixel. The grab brings that release to this dialog even when
// it happens outside the window.
void CFlossPropDlg::StartPicking() {
    picking_ = true;
    grabMouse(Qt::CrossCursor);
}

void CFlossPropDlg::FinishPicking(QPoint global) {
    // Without a pick in progress there is no grab to release and no colour to take.
    if (!picking_)
        return;
    // The grab ends before the pixel is read, so a failed read cannot leave the mouse captured.
    picking_ = false;
    releaseMouse();
    // Every pixel read counts, pure black included; only a failed read leaves the colour alone.
    if (const std::optional<QColor> pixel = readPixel_(global)) {
        floss.red = static_cast<uint8_t>(pixel->red());
        floss.green = static_cast<uint8_t>(pixel->green());
        floss.blue = static_cast<uint8_t>(pixel->blue());
        ShowColor();
    }
}

void CFlossPropDlg::mouseReleaseEvent(QMouseEvent *event) {
    // Other buttons go to the base class and leave the pick running.
    if (picking_ && event->button() == Qt::LeftButton)
        FinishPicking(event->globalPosition().toPoint());
    else
        CTmHelpDlg::mouseReleaseEvent(event);
}

void CFlossPropDlg::accept() {
    // The number is checked first, and floss is written only once the name has passed too, so a
    // refusal leaves both members as they were.
    const std::optional<int> number = ExchangeWholeNumber(*number_);
    if (!number)
        return;
    // Pasted text bypasses the edit's validator.
    if (!IsStorableFlossName(name_->text())) {
        App().StandardMessageBox(QStringLiteral("A floss name cannot hold a comma or a line break."),
                                 MB_OK | MB_ICONEXCLAMATION);
        name_->setFocus();
        name_->selectAll();
        return;
    }
    floss.name = name_->text();
    floss.number = *number;
    CTmHelpDlg::accept();
}

// The caller's floss is never modified; nullopt means the dialog was not accepted, and otherwise
// the result is the edited copy to be stored by the caller.
std::optional<CFlossColor> RunFlossPropDlg(const CFlossColor &floss, const FlossArray &brandFlosses,
                                           QWidget *parent) {
    CFlossPropDlg dlg(floss, brandFlosses, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.floss;
}

} // namespace lacewyn
