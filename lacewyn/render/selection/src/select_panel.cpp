/*
 * Builds the selection controls inside an owner widget and keeps the widgets, copies_ and the
 * host's parameters in step. A user action goes through Store, which reads the widgets, checks the
 * tolerance and then updates both records; ShowOptions next hides the fields that the stored shape
 * does not use. WriteControls runs the other way, from copies_ to the widgets. The handlers reach
 * the host only while listening_ is set, so the controls can be filled beforehand.
 */
#include <lacewyn/render/selection/select_panel.h>
#include <lacewyn/render/selection/selector_host.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/skin.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace lacewyn {
namespace {

// The position here is the stored shape number: the button group takes the index as its id and
// Store reads that id back, so kIdLasso at index 3 gives shape 3. Reordering the array changes
// what the host receives.
constexpr std::array kShapeIds{kIdRectangle, kIdEllipse, kIdPolygon, kIdLasso, kIdSimilar, kIdMove};
constexpr std::array kModeIds{kIdNew, kIdAdd, kIdSubtract};
// The bitmap ids given to SetBitmaps are matched to this array by position, so their order has to
// agree with it.
constexpr std::array kButtonIds{kIdRectangle, kIdEllipse, kIdPolygon, kIdLasso,    kIdSimilar,
                                kIdMove,      kIdNew,     kIdAdd,     kIdSubtract, kIdRemove};
// Tooltip strings of the ten buttons, in the order of kButtonIds.
constexpr std::array kTipIds{33166, 33167, 33168, 33169, 33170, 33171, 33172, 33173, 33174, 33175};
constexpr int kTipLength = 80;
constexpr int kLargestXY = 999;
constexpr int kLargestTolerance = 255;

template <typename T> T *ChildById(const QWidget &owner, int id) {
    for (T *child : owner.findChildren<T *>())
        if (ControlId(child) == id)
            return child;
    return nullptr;
}

QToolButton *PushLikeButton(QWidget &owner, int id) {
    auto *button = new QToolButton(&owner);
    button->setCheckable(true);
    button->setAutoRaise(false);
    SetControlId(button, id);
    return button;
}

// "12.7" and "012" become 12; text that is no number becomes 0; the field's range bounds it.
int WholeXY(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Qt parses "nan" as a valid number, and std::clamp would hand it on unchanged to the int
    // cast, where the result is undefined.
    if (!ok || std::isnan(value))
        return 0;
    // The bounds are applied while the value is still a double, so 1e300 becomes 999 instead of
    // overflowing int, and -4 becomes 0.
    return static_cast<int>(std::clamp(value, 0.0, double(kLargestXY)));
}

} // namespace

SelectPanel::SelectPanel(QWidget &owner, SelectorHost &host, bool normaliseXY, Qt::Orientation orientation)
    : QObject(&owner), owner_(owner), host_(host), normaliseXY_(normaliseXY),
      across_(orientation == Qt::Horizontal), copies_(host.Params()), shapes_(new QButtonGroup(this)),
      modes_(new QButtonGroup(this)) {
    auto *grid = new QGridLayout(&owner);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    for (size_t i = 0; i < kShapeIds.size(); ++i) {
        QToolButton *button = PushLikeButton(owner, kShapeIds[i]);
        shapes_->addButton(button, int(i));
        // Three shapes go to a row: index 4 lands in row 1, column 1.
        Place(button, int(i / 3), int(i % 3));
    }
    for (size_t i = 0; i < kModeIds.size(); ++i) {
        QToolButton *button = PushLikeButton(owner, kModeIds[i]);
        modes_->addButton(button, int(i));
        Place(button, 2, int(i));
    }
    auto *remove = new QToolButton(&owner);
    SetControlId(remove, kIdRemove);
    Place(remove, 3, 0);
    // The filter serves the tooltips. It is installed once all ten buttons exist, because the
    // lookup result is used without a null check.
    for (const int id : kButtonIds)
        ChildById<QAbstractButton>(owner, id)->installEventFilter(this);
    square_ = new QCheckBox(normaliseXY ? tr("S&quare") : tr("Square"), &owner);
    SetControlId(square_, kIdSquare);
    size_ = new QCheckBox(normaliseXY ? tr("&Size") : tr("Size"), &owner);
    SetControlId(size_, kIdSize);
    Place(square_, 4, 0, 3);
    Place(size_, 5, 0, 3);
    AddField(kIdEditX, kIdSpinX, kIdLabelX, tr("&X : "), kLargestXY, 6);
    AddField(kIdEditY, kIdSpinY, kIdLabelY, tr("&Y : "), kLargestXY, 7);
    AddField(kIdEditTolerance, kIdSpinTolerance, kIdLabelTolerance, tr("&Tolerance : "), kLargestTolerance,
             8);
    if (across_)
        grid->setColumnStretch(9, 1);
    else
        grid->setRowStretch(9, 1);

    // idClicked answers clicks but not setChecked, so WriteControls can change the buttons without
    // setting off a Store.
    connect(shapes_, &QButtonGroup::idClicked, this, [this](int) { OnGroupButton(0, true); });
    connect(modes_, &QButtonGroup::idClicked, this, [this](int) { OnGroupButton(0, false); });
    connect(size_, &QCheckBox::clicked, this, [this] {
        if (!listening_)
            return;
        Store();
        ShowOptions();
    });
    connect(square_, &QCheckBox::clicked, this, [this] {
        if (listening_)
            Store();
    });
    connect(remove, &QToolButton::clicked, this, [this] {
        if (!listening_)
            return;
        // Only the command is written before the host is called, so the shape and mode in its
        // record stay as they were.
        host_.Params().command = kCommandRemove;
        host_.ApplyCommand();
    });
}

// Adds one caption, edit and arrow pair. The maximum bounds the arrows only; typed text is judged
// later in Store.
void SelectPanel::AddField(int editId, int spinId, int labelId, const QString &label, int maximum, int row) {
    auto *caption = new QLabel(label, &owner_);
    SetControlId(caption, labelId);
    auto *edit = new QLineEdit(&owner_);
    SetControlId(edit, editId);
    caption->setBuddy(edit);
    // The up/down arrows of the field: a widget of two arrow buttons under the spin's id.
    auto *spin = new QWidget(&owner_);
    SetControlId(spin, spinId);
    auto *arrows = new QVBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const int step : {1, -1}) {
        auto *arrow = new QToolButton(spin);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(14, 9);
        arrows->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, edit, step, maximum] {
            // WholeXY bounds the text to 0..999 first and the outer clamp then applies the field's
            // own maximum: 300 in the tolerance field plus one step gives 301, which becomes 255.
            // setText does not emit editingFinished, so the handler has to call Store itself.
            edit->setText(QString::number(std::clamp(WholeXY(edit->text()) + step, 0, maximum)));
            if (listening_)
                Store();
        });
    }
    Place(caption, row, 0);
    Place(edit, row, 1);
    Place(spin, row, 2);
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        if (listening_)
            Store();
    });
}

// Callers give the position in the upright layout. The size box at row 5 with span 3 thus takes
// three columns when upright, but column 5 and three rows when the panel lies across.
void SelectPanel::Place(QWidget *control, int row, int column, int span) {
    auto *grid = static_cast<QGridLayout *>(owner_.layout());
    // Across, the column of the upright layout becomes a row.
    if (across_)
        grid->addWidget(control, column, row, span, 1);
    else
        grid->addWidget(control, row, column, 1, span);
}

void SelectPanel::SetBitmaps(const SelectBitmaps &ids) {
    for (size_t i = 0; i < kButtonIds.size(); ++i) {
        auto *button = ChildById<QToolButton>(owner_, kButtonIds[i]);
        const QPixmap bitmap = LoadSkin(ids[i]);
        button->setIcon(QIcon(bitmap));
        // A bitmap that fails to load still leaves a usable button of 24 by 24 pixels, 16 for the
        // icon plus 8.
        const QSize size = bitmap.isNull() ? QSize(16, 16) : bitmap.size();
        button->setIconSize(size);
        button->setFixedSize(size + QSize(8, 8));
    }
}

QAbstractButton *SelectPanel::Button(int id) const {
    return ChildById<QAbstractButton>(owner_, id);
}

QLineEdit *SelectPanel::Edit(int id) const {
    return ChildById<QLineEdit>(owner_, id);
}

// An id without a control is passed over silently.
void SelectPanel::Show(int id, bool shown) {
    if (QWidget *control = ChildById<QWidget>(owner_, id))
        control->setVisible(shown);
}

void SelectPanel::OnGroupButton(int, bool shape) {
    if (!listening_)
        return;
    if (shape) {
        // Picking a shape switches the tool on and resets the active one; a change of mode leaves
        // both alone.
        host_.SetToolOn(true);
        host_.ResetActiveTool();
    }
    // Store comes first because ShowOptions decides from copies_, not from the widgets.
    Store();
    ShowOptions();
}

// Collects the widgets into a local record and commits it only after the tolerance has passed. A
// refused tolerance returns false and leaves copies_ and the host unchanged, including any X, Y,
// shape or mode altered at the same time.
bool SelectPanel::Store() {
    CSelectParams read = copies_;
    read.shape = shapes_->checkedId();
    // checkedId is -1 when no button is down. The mode falls back to 0, the first one, while the
    // shape keeps its -1.
    read.mode = std::max(modes_->checkedId(), 0);
    read.square = square_->isChecked() ? 1 : 0;
    read.fixedSize = size_->isChecked() ? 1 : 0;
    for (const auto &[id, field] :
         {std::pair{kIdEditX, &CSelectParams::x}, std::pair{kIdEditY, &CSelectParams::y}}) {
        QLineEdit *edit = Edit(id);
        if (normaliseXY_) {
            const int value = WholeXY(edit->text());
            // The text is replaced only when it differs, so "012" is rewritten as 12 while "12" is
            // left alone.
            if (edit->text() != QString::number(value))
                edit->setText(QString::number(value));
            read.*field = value;
        } else {
            // Here the typed text stays as it is, and text that is no integer, such as 12.7, is
            // stored as 0.
            read.*field = edit->text().trimmed().toInt();
        }
    }
    bool whole = false;
    const int tolerance = Edit(kIdEditTolerance)->text().trimmed().toInt(&whole);
    if (!whole || tolerance < 0 || tolerance > kLargestTolerance) {
        App().StandardMessageBox(
            QStringLiteral("Please enter an integer between 0 and %1.").arg(kLargestTolerance),
            MB_ICONEXCLAMATION);
        Edit(kIdEditTolerance)->setFocus();
        Edit(kIdEditTolerance)->selectAll();
        return false;
    }
    read.tolerance = tolerance;
    copies_ = read;
    CSelectParams &settings = host_.Params();
    // The command belongs to the host's record and not to the controls, so it is saved across the
    // assignment of the whole record; otherwise an old value in copies_ would replace it.
    const int command = settings.command;
    settings = copies_;
    settings.command = command;
    return true;
}

// Shows copies_ in the widgets without touching the host, whose record changes only with the next
// Store.
void SelectPanel::WriteControls() {
    for (QButtonGroup *group : {shapes_, modes_}) {
        const int id = group == shapes_ ? copies_.shape : copies_.mode;
        // An exclusive group cannot show none chosen.
        group->setExclusive(false);
        // The group ids start at 0, so a shape of -1 matches no button and releases them all.
        for (QAbstractButton *button : group->buttons())
            button->setChecked(group->id(button) == id);
        group->setExclusive(true);
    }
    square_->setChecked(copies_.square != 0);
    size_->setChecked(copies_.fixedSize != 0);
    Edit(kIdEditX)->setText(QString::number(copies_.x));
    Edit(kIdEditY)->setText(QString::number(copies_.y));
    Edit(kIdEditTolerance)->setText(QString::number(copies_.tolerance));
}

// Chooses the visible fields from copies_. A rectangle with fixedSize off shows Size and Square;
// with it on, Square gives way to the X and Y fields, since the two ways of setting the size
// exclude each other.
void SelectPanel::ShowOptions() {
    const bool band = copies_.shape == kShapeRectangle || copies_.shape == kShapeEllipse;
    const bool similar = copies_.shape == kShapeSimilar;
    Show(kIdSize, band);
    Show(kIdSquare, band && !copies_.fixedSize);
    for (const int id : {kIdEditX, kIdSpinX, kIdLabelX, kIdEditY, kIdSpinY, kIdLabelY})
        Show(id, band && copies_.fixedSize);
    // In the chart the similar-colours shape compares exactly: no tolerance field.
    for (const int id : {kIdEditTolerance, kIdSpinTolerance, kIdLabelTolerance})
        Show(id, similar && picture_);
}

// Releases the shape buttons and clears the shape in copies_ alone; the host keeps its shape until
// a Store.
void SelectPanel::ClearShape() {
    copies_.shape = kShapeNone;
    WriteControls();
}

bool SelectPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto at = std::find(kButtonIds.begin(), kButtonIds.end(), ControlId(watched));
    // Returning false lets the event go on to the widget in the usual way.
    if (at == kButtonIds.end())
        return false;
    QString text = App().LoadString(kTipIds[size_t(at - kButtonIds.begin())]);
    // Only the part before the first line feed is used; a string without one is kept whole and
    // then cut to kTipLength.
    text = text.left(text.indexOf(QLatin1Char('\n')) < 0 ? text.size() : text.indexOf(QLatin1Char('\n')));
    text = text.left(kTipLength);
    App().SetStatusText(text);
    // The cast holds because the filter is installed on buttons only.
    auto *widget = static_cast<QWidget *>(watched);
    widget->setToolTip(text);
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, widget);
    // Returning true ends the event here, so the button does not put up its own tooltip after this
    // one.
    return true;
}

} // namespace lacewyn
