/*
 * Runs the bar of work steps together with the display of the current floss. A step is an index
 * into one popup of the application's bar menu, and moving to it routes the command stored there.
 * Button commands enter through OnButtonCommand, which turns a step's command, or step up and step
 * down, into a MoveToStep and hands other ids to the base class. currentStep_ and lastStep_ hold
 * the position between calls, while Layout places the floss controls from the bar's current size.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/task_bar.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/bar_buttons.h>
#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogkit/skin.h>

#include <QResizeEvent>

namespace lacewyn {
namespace {

constexpr int kStepPopup = 1;

const std::vector<BarMenuItem> *StepItems() {
    return App().BarMenuData().Popup(kStepPopup);
}

} // namespace

CMyTaskBar::CMyTaskBar(QWidget *parent)
    : CMyDialogBar(parent), swatch_(MakeFlossButton(FlossRole::Colour, this)),
      stitch_(MakeFlossButton(FlossRole::Stitch, this)), pick_(new CMyToolButton(0, this)),
      symbol_(MakeFlossButton(FlossRole::Symbol, this)) {
    SetControlId(this, kTaskBar);
    SetFirstButtonOffset(60);
    // An empty popup gives lastStep_ = -1, so the loops that run up to it do nothing.
    if (const auto *steps = StepItems())
        lastStep_ = static_cast<int>(steps->size()) - 1;
    const DialogUnits units;
    const QPixmap background = LoadSkin(kTaskBarBackground);
    resize(background.isNull() ? units.X(40) : background.width(), units.Y(200));

    swatch_->SetFloss({QColor(0, 0, 255), 0, -1});
    for (auto [button, id] : {std::pair<QPushButton *, int>{swatch_, kSelectColor},
                              {stitch_, kSelectType},
                              {symbol_, kChangeSymbol}}) {
        SetControlId(button, id);
        button->setGeometry(0, 0, 1, 1);
    }
    SetControlId(pick_, kPickColor);
    if (const auto bitmap = LookupCommandBitmap(kPickColor))
        pick_->SetBitmap(static_cast<int>(*bitmap));
    pick_->setGeometry(0, 0, width(), width());
    pick_->FitToBitmap();
    // Picking routes its command directly, past OnButtonCommand, and so leaves currentStep_ alone.
    connect(pick_, &QPushButton::clicked, this, [this] { RouteCommand(kPickColor); });
    ShowCurrentFloss(false, {});
    Layout();
}

CMyTaskBar::~CMyTaskBar() = default;

void CMyTaskBar::ShowCurrentFloss(bool show, const CurrentFloss &floss) {
    for (QWidget *control : std::initializer_list<QWidget *>{swatch_, stitch_, pick_, symbol_})
        control->setVisible(show);
    // Hiding returns before floss is read, so the buttons keep the floss they last held.
    if (!show)
        return;
    swatch_->SetFloss(floss);
    stitch_->SetFloss(floss);
    symbol_->SetFloss(floss);
    for (QWidget *control : std::initializer_list<QWidget *>{swatch_, stitch_, pick_, symbol_}) {
        control->setEnabled(true);
        control->update();
    }
}

// Yields 0 for a missing popup or an index outside it, which GoToStep takes as nothing to route.
int CMyTaskBar::StepCommand(int step) const {
    const auto *steps = StepItems();
    return steps && step >= 0 && step < static_cast<int>(steps->size()) ? (*steps)[step].command : 0;
}

void CMyTaskBar::GoToStep() {
    if (const int command = StepCommand(currentStep_))
        RouteCommand(command);
}

void CMyTaskBar::MoveToStep(int step) {
    // GoToStep reads currentStep_, so the new step has to be stored first.
    currentStep_ = step;
    GoToStep();
}

bool CMyTaskBar::StepEnabled(int step) const {
    const QPushButton *button = ButtonFor(StepCommand(step));
    return button && button->isEnabled();
}

// Takes the nearest enabled step before the current one: from 3, with 2 disabled and 1 enabled, it
// goes to 1. Without such a step the position stays.
void CMyTaskBar::StepUp() {
    for (int step = currentStep_ - 1; step >= 0; --step)
        if (StepEnabled(step)) {
            MoveToStep(step);
            return;
        }
}

void CMyTaskBar::StepDown() {
    for (int step = currentStep_ + 1; step <= lastStep_; ++step)
        if (StepEnabled(step)) {
            MoveToStep(step);
            return;
        }
}

void CMyTaskBar::OnButtonCommand(int id) {
    for (int step = 0; step <= lastStep_; ++step)
        if (StepCommand(step) == id) {
            // A click on the current step is swallowed here and its command is not routed again.
            if (step != currentStep_)
                MoveToStep(step);
            return;
        }
    if (id == kStepUp)
        StepUp();
    else if (id == kStepDown)
        StepDown();
    else
        CMyDialogBar::OnButtonCommand(id);
}

void CMyTaskBar::Animate(int direction) {
    CMyDialogBar::Animate(direction);
    if (direction)
        Layout();
}

void CMyTaskBar::resizeEvent(QResizeEvent *event) {
    CMyDialogBar::resizeEvent(event);
    if (!event->size().isEmpty()) {
        Layout();
        update();
    }
}

// Stacks the controls upwards from the bottom edge. At 60 x 500, a = 30, b = 10 and x = 15, so
// symbol lands at y 460, swatch at 428 and stitch at 396, with 2 rows between them. Pick starts at
// 336, which leaves it 2 * a = 60 rows.
void CMyTaskBar::Layout() {
    const int w = width(), h = height(), a = w / 2, b = w / 6, x = (w - a) / 2;
    symbol_->setGeometry(x, h - b - a, a, a);
    swatch_->setGeometry(x, h - 2 * a - b - 2, a, a);
    stitch_->setGeometry(x, h - 3 * a - b - 4, a, a);
    pick_->move((w - pick_->width()) / 2, h - 5 * a - b - 4);
    for (QWidget *control : std::initializer_list<QWidget *>{swatch_, stitch_, pick_, symbol_})
        control->update();
}

} // namespace lacewyn
