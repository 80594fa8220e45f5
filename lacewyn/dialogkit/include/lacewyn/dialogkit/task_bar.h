#pragma once
// The task bar: the five workflow steps of pop-up 1 of the bar menu as large buttons, and at its
// bottom the current floss (colour, stitch kind, a pick-colour button and its symbol).
#include <lacewyn/dialogkit/dialog_bar.h>
#include <lacewyn/dialogkit/floss_buttons.h>

namespace lacewyn {

class CMyToolButton;

inline constexpr int kTaskBarBackground = 208;

class CMyTaskBar : public CMyDialogBar {
    Q_OBJECT
public:
    explicit CMyTaskBar(QWidget *parent = nullptr);
    ~CMyTaskBar() override;

    void ShowCurrentFloss(bool show, const CurrentFloss &floss);
    // Sends the current step's command to the frame.
    void GoToStep();
    // The nearest earlier (later) step whose button is enabled; nothing when there is none.
    void StepUp();
    void StepDown();
    bool CanStepUp() const { return currentStep_ > 0; }
    bool CanStepDown() const { return currentStep_ < lastStep_; }
    int CurrentStep() const { return currentStep_; }
    int LastStep() const { return lastStep_; }

    void Animate(int direction) override;

    CurrentFlossButton &Swatch() const { return *swatch_; }
    CurrentFlossButton &StitchButton() const { return *stitch_; }
    CurrentFlossButton &SymbolButton() const { return *symbol_; }
    CMyToolButton &PickColourButton() const { return *pick_; }

protected:
    // A step button moves to its step through the frame; the current step's does nothing.
    void OnButtonCommand(int id) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Layout();
    void MoveToStep(int step);
    bool StepEnabled(int step) const;
    int StepCommand(int step) const;

    int currentStep_ = 0;
    int lastStep_ = 4;
    CurrentFlossButton *swatch_;
    CurrentFlossButton *stitch_;
    CMyToolButton *pick_;
    CurrentFlossButton *symbol_;
};

} // namespace lacewyn
