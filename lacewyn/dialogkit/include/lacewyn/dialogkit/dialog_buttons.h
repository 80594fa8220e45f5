#pragma once
// The kit's push button, check box and radio button. When owner-drawn they paint from skin
// bitmaps; otherwise they draw as the standard controls. The check box and radio button keep
// their check state themselves.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace lacewyn {

// Skin bitmap ids of the dialog buttons.
inline constexpr int kSkinPushNormal = 329;
inline constexpr int kSkinPushPushed = 237;
inline constexpr int kSkinCheckOn = 243;
inline constexpr int kSkinCheckOff = 251;
inline constexpr int kSkinRadioOn = 240;
inline constexpr int kSkinRadioOff = 204;

class CDlgButton : public QPushButton {
    Q_OBJECT
public:
    explicit CDlgButton(const QString &text = {}, QWidget *parent = nullptr);

    // Owner-drawn buttons are exactly as tall as their bitmap, so setting the flag fixes the
    // height; clearing it frees the height again.
    void SetOwnerDraw(bool on);
    bool OwnerDraw() const { return ownerDraw_; }

signals:
    void command(int id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool ownerDraw_ = false;
};

// Paints a check mark bitmap at the left, vertically centred, with the text beside it.
void PaintCheckMark(QAbstractButton &button, int bitmapId);

// What the kit's check box and radio button share: the stored check state and the choice
// between skinned and standard drawing.
template <class Button, int OnBitmap, int OffBitmap> class KitCheckButton : public Button {
public:
    explicit KitCheckButton(const QString &text, QWidget *parent) : Button(text, parent) {}

    // 1 when the stored state is not 0.
    int GetCheck() const { return check_ != 0; }
    // Stores the value as it is.
    void SetCheck(int check) {
        check_ = check;
        this->setChecked(check != 0);
        this->update();
    }
    void SetOwnerDraw(bool on) {
        ownerDraw_ = on;
        this->update();
    }
    bool OwnerDraw() const { return ownerDraw_; }

protected:
    void paintEvent(QPaintEvent *event) override {
        if (ownerDraw_)
            PaintCheckMark(*this, check_ != 0 ? OnBitmap : OffBitmap);
        else
            Button::paintEvent(event);
    }

private:
    int check_ = 0;
    bool ownerDraw_ = false;
};

using CheckButtonBase = KitCheckButton<QCheckBox, kSkinCheckOn, kSkinCheckOff>;
using RadioButtonBase = KitCheckButton<QRadioButton, kSkinRadioOn, kSkinRadioOff>;

class CDlgCheckBtn : public CheckButtonBase {
    Q_OBJECT
public:
    explicit CDlgCheckBtn(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void command(int id);

protected:
    void nextCheckState() override; // a click toggles the stored state
};

class CDlgRadioBtn : public RadioButtonBase {
    Q_OBJECT
public:
    explicit CDlgRadioBtn(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void command(int id);

protected:
    void nextCheckState() override; // the parent sets the marks of the group
};

} // namespace lacewyn
