/*
 * Lets the user choose a canvas's fabric kind, colour and counts, with values_ as the working
 * copy. OnInitDialog fills the controls from values_ and then raises initialised_, without which
 * the edit handlers do nothing. Typed counts and a change of unit go straight into values_, while
 * kind and colour are taken over in accept. values_ keeps the counts in one fixed scale and shown_
 * keeps the whole numbers seen in the current unit; ShownCount and StoredCount convert between
 * them.
 */
#include <lacewyn/dialogs/canvas_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/picture_combos.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/fabric_count.h>

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {
namespace {

constexpr int kStrPerCentimeter = 130;
constexpr int kStrPerInch = 131;
constexpr int kItemHeight = 32;
constexpr int kMaxCount = 200;

const QString kCanvasSection = QStringLiteral("CANVAS");
const QString kColorKey = QStringLiteral("COLOR");
constexpr int kDefaultCustomRef = 0xFFFFFF;

} // namespace

// The order must match the names added to color_ in BuildControls, since the combo index is used
// directly as the array index. The size doubles as the index of "Custom...", the entry after the
// fixed colours.
const std::array<QColor, kCustomCanvasColor> &CanvasColors() {
    static const std::array<QColor, kCustomCanvasColor> colors{
        QColor(255, 255, 255), QColor(255, 240, 204), QColor(216, 236, 255), QColor(228, 255, 228),
        QColor(255, 208, 208), QColor(220, 220, 220), QColor(189, 118, 94),  QColor(255, 21, 49),
        QColor(1, 105, 55),    QColor(70, 70, 70),    QColor(49, 74, 116)};
    return colors;
}

// Packs red into the lowest byte, then green, then blue: QColor(255, 240, 204) becomes 0xCCF0FF.
// Alpha is dropped, so RefToColor gives back an opaque colour.
int ColorToRef(QColor color) {
    return color.red() | color.green() << 8 | color.blue() << 16;
}

QColor RefToColor(int ref) {
    return QColor(ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF);
}

CCanvasDlg::CCanvasDlg(QWidget *parent) : CCanvasDlg(kCanvasDlgTemplate, parent) {}

CCanvasDlg::CCanvasDlg(int templateId, QWidget *parent)
    : CTmHelpDlg(templateId, parent), pickColor_([](QColor initial, QWidget *owner) -> std::optional<QColor> {
          const QColor chosen = QColorDialog::getColor(initial, owner);
          return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
      }) {
    setWindowTitle(QStringLiteral("Canvas Settings"));
    BuildControls();
}

CCanvasDlg::~CCanvasDlg() {
    // Saved however the dialog ends, so a custom colour picked before Cancel is offered again next
    // time. Before OnInitDialog custom_ has not been loaded, and writing it would overwrite the
    // stored colour.
    if (initialised_)
        App().Settings().WriteProfileInt(kCanvasSection, kColorKey, ColorToRef(custom_));
}

void CCanvasDlg::BuildControls() {
    kind_ = new CCanvasCmb(this);
    for (const char *name : {"Aida", "Tapestry", "Plastic", "Evenweave", "Panama", "Linen"})
        kind_->addItem(QString::fromLatin1(name));
    kind_->SetItemHeight(kItemHeight);
    color_ = new CCanvColoCmb(this);
    for (const char *name : {"White", "Cream", "Sky Blue", "Mint", "Pink", "Grey", "Brown", "Christmas Red",
                             "Christmas Green", "Black", "Navy Blue", "Custom..."})
        color_->addItem(QString::fromLatin1(name));
    color_->setMinimumHeight(kItemHeight);
    units_ = new QComboBox(this);
    units_->addItems({QStringLiteral("Centimeters"), QStringLiteral("Inches")});
    square_ = new CDlgCheckBtn(QStringLiteral("Square stitch"), this);
    ok_ = new CDlgButton(QStringLiteral("OK"), this);
    cancel_ = new CDlgButton(QStringLiteral("Cancel"), this);
    ok_->setDefault(true);

    auto *group = new QGroupBox(QStringLiteral("Count of Fabric"), this);
    auto *grid = new QGridLayout(group);
    for (int direction = 0; direction < 2; ++direction) {
        counts_[direction] = new QSpinBox(group);
        labels_[direction] = new QLabel(group);
        grid->addWidget(counts_[direction], direction, 0);
        grid->addWidget(labels_[direction], direction, 1);
        connect(&SpinEdit(*counts_[direction]), &QLineEdit::textChanged, this, [this, direction] {
            if (initialised_)
                OnUserCountEdit(direction);
        });
    }
    grid->addWidget(units_, 2, 0);
    grid->addWidget(square_, 2, 1);

    auto *lists = new QVBoxLayout;
    lists->addWidget(kind_);
    lists->addWidget(color_);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setMinimumSize(DialogUnits().Size(369, 148));

    connect(units_, &QComboBox::activated, this, [this](int index) {
        if (initialised_)
            OnUnits(index);
    });
    // activated comes only from a user's choice, but also when the same entry is chosen again, so
    // "Custom..." can reopen the colour picker while it is already selected.
    connect(color_, &QComboBox::activated, this, [this](int index) {
        if (initialised_)
            OnColor(index);
    });
    connect(square_, &QAbstractButton::clicked, this, [this] {
        if (initialised_)
            OnSquareStitch();
    });
    connect(ok_, &QPushButton::clicked, this, &CCanvasDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CCanvasDlg::reject);
}

void CCanvasDlg::OnInitDialog() {
    if (initialised_)
        return;
    // A stored count of 550 shows as 5 per centimetre or 13 per inch. An unknown unit yields
    // nullopt and keeps what shown_ held.
    for (int direction = 0; direction < 2; ++direction)
        shown_[direction] = ShownCount(direction == 0 ? values_.horzRes : values_.vertRes, values_.units)
                                .value_or(shown_[direction]);
    square_->SetCheck(shown_[0] == shown_[1]);
    CTmHelpDlg::OnInitDialog();

    custom_ = RefToColor(App().Settings().GetProfileInt(kCanvasSection, kColorKey, kDefaultCustomRef));
    color_->customColor = static_cast<COLORREF>(ColorToRef(custom_));
    // The custom colour is looked at first, so a white canvas with the default custom colour
    // opens on "Custom...".
    const QColor wanted = values_.color.toRgb();
    // A colour that is neither the custom one nor in the list opens as cream. QColor equality also
    // compares the colour model, hence the toRgb on the wanted colour.
    int selected = kCreamCanvasColor;
    if (wanted == custom_) {
        selected = kCustomCanvasColor;
    } else {
        const auto &colors = CanvasColors();
        if (const auto found = std::ranges::find(colors, wanted); found != colors.end())
            selected = static_cast<int>(found - colors.begin());
    }
    {
        const QSignalBlocker blockKinds(kind_);
        const QSignalBlocker blockColors(color_);
        const QSignalBlocker blockUnits(units_);
        kind_->setCurrentIndex(values_.kind);
        color_->setCurrentIndex(selected);
        units_->setCurrentIndex(values_.units);
    }
    ShowColorInKinds();
    for (QSpinBox *count : counts_)
        count->setRange(1, kMaxCount);
    ShowUnits();
    // Raised last, so that no signal sent during set-up counts as a user's edit.
    initialised_ = true;
}

// The custom index is tested first because it lies just past the end of the colour array, where
// at() would throw.
QColor CCanvasDlg::ItemColor(int index) const {
    return index == kCustomCanvasColor ? custom_ : CanvasColors().at(index);
}

void CCanvasDlg::ShowColorInKinds() {
    const QColor chosen = ItemColor(color_->currentIndex());
    kind_->SetTint(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                   static_cast<uint8_t>(chosen.blue()));
}

void CCanvasDlg::ShowUnits() {
    const QString label =
        App().LoadString(values_.units == kUnitsCentimeters ? kStrPerCentimeter : kStrPerInch);
    for (int direction = 0; direction < 2; ++direction) {
        labels_[direction]->setText(label);
        WriteSpinQuietly(*counts_[direction], shown_[direction]);
    }
}

// Marks the counts as edited even when the text is unusable, but updates shown_ and values_ only
// for a number within the spin box's range. Typing 14 per inch stores (140000 + 253) / 254 = 552.
void CCanvasDlg::TakeCount(int direction) {
    countsEdited_ = true;
    // A count outside the range is left for OK to refuse; it never reaches the fabric count.
    const std::optional<int> count = PeekInt(*counts_[direction]);
    if (!count)
        return;
    shown_[direction] = *count;
    if (const std::optional<int> stored = StoredCount(*count, values_.units))
        (direction == 0 ? values_.horzRes : values_.vertRes) = *stored;
}

void CCanvasDlg::OnUserCountEdit(int direction) {
    TakeCount(direction);
    const int other = 1 - direction;
    // Asks only for a whole number, not one in range: a text of 300 is copied too, and OK then
    // refuses it. An empty field leaves the other one alone.
    if (square_->GetCheck() && ParseWholeNumber(counts_[direction]->text())) {
        // Written quietly, so the copy never comes back into the field being typed in.
        WriteSpinTextQuietly(*counts_[other], counts_[direction]->text());
        TakeCount(other);
    }
}

void CCanvasDlg::OnSquareStitch() {
    if (!square_->GetCheck())
        return;
    // The second count overwrites the first. The write is silent, so TakeCount must be called by
    // hand to bring shown_ and values_ along.
    WriteSpinTextQuietly(*counts_[0], counts_[1]->text());
    TakeCount(0);
}

// Works from the stored counts, not the displayed ones, so switching back and forth adds no
// rounding: 552 shows as 14 per inch, 5 per centimetre, then 14 again.
void CCanvasDlg::OnUnits(int index) {
    values_.units = index;
    for (int direction = 0; direction < 2; ++direction)
        shown_[direction] =
            ShownCount(direction == 0 ? values_.horzRes : values_.vertRes, index).value_or(shown_[direction]);
    ShowUnits();
}

void CCanvasDlg::OnColor(int index) {
    if (index == kCustomCanvasColor)
        if (const std::optional<QColor> chosen = pickColor_(custom_, this)) {
            custom_ = chosen->toRgb();
            color_->customColor = static_cast<COLORREF>(ColorToRef(custom_));
        }
    ShowColorInKinds();
    update();
}

void CCanvasDlg::accept() {
    std::array<int, 2> counts{};
    for (int direction = 0; direction < 2; ++direction) {
        const std::optional<int> count = ExchangeInt(*counts_[direction]);
        if (!count)
            return;
        counts[direction] = *count;
    }
    shown_ = counts;
    values_.kind = kind_->currentIndex();
    // Recomputing untouched counts would lose precision: 550 shows as 5 per centimetre and would
    // come back as 500.
    if (countsEdited_) {
        values_.horzRes = StoredCount(counts[0], values_.units).value_or(values_.horzRes);
        values_.vertRes = StoredCount(counts[1], values_.units).value_or(values_.vertRes);
    }
    values_.color = ItemColor(color_->currentIndex());
    CTmHelpDlg::accept();
}

} // namespace lacewyn
