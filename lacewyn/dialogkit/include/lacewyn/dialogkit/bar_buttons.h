#pragma once
// The owner-drawn command buttons of the skinned bars, chosen by the shape of the command's
// bitmap, and the skinned static. Each picture holds its frames stacked downwards: 0 disabled,
// 1 normal, 2 hover, 3 pushed (an animated button adds 4 to 6, its enable animation).
#include <QPushButton>
#include <QWidget>

#include <array>

namespace lacewyn {

// The caption an unnamed button is sized for.
inline constexpr char kSampleCaption[] = "WALLPAPER";

class CBarButton : public QPushButton {
    Q_OBJECT
public:
    CBarButton(int bitmapId, bool captionFromMenu, QWidget *parent);

    int BitmapId() const { return bitmapId_; }
    virtual void SetBitmap(int id) { bitmapId_ = id; }
    bool Hover() const { return hover_; }
    // 0 disabled, 3 pushed, 2 under the mouse, else 1.
    int DrawState() const;
    // Sizes the button to its picture (and caption), centred on its old horizontal position.
    void FitToBitmap();
    // The item text of this button's command in the bar menu.
    QString MenuCaption() const;

protected:
    virtual int FrameCount() const = 0;
    virtual QSize CaptionSize() const { return QSize(0, 0); }
    virtual QSize FittedSize(QSize bitmap) const;

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    int bitmapId_;
    bool captionFromMenu_;
    bool hover_ = false;
};

// A small button whose picture has a key colour, the pixel at (0, 0), shown transparent.
class CMyButton : public CBarButton {
    Q_OBJECT
public:
    explicit CMyButton(int bitmapId = 0, bool captionFromMenu = true, QWidget *parent = nullptr);

    // A different id drops the cached frames.
    void SetBitmap(int id) override;
    void ShowCaption(bool show);
    bool CaptionShown() const { return showCaption_; }
    // The cached frame of a state, built on first use.
    const QPixmap &Frame(int state);

protected:
    int FrameCount() const override { return 4; }
    QSize CaptionSize() const override;
    QSize FittedSize(QSize bitmap) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QPixmap, 4> cache_;
    bool showCaption_ = true;
};

// A step button with a seven-frame picture that animates when it is enabled or disabled.
class CMyAnimButton : public CBarButton {
    Q_OBJECT
public:
    explicit CMyAnimButton(int bitmapId = 0, bool captionFromMenu = true, QWidget *parent = nullptr);

    void ShowCaption(bool show) { showCaption_ = show; }

protected:
    int FrameCount() const override { return 7; }
    QSize CaptionSize() const override;
    QSize FittedSize(QSize bitmap) const override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool showCaption_ = true;
    int animationFrame_ = -1;
};

// A large command button with its caption below the picture.
class CMyToolButton : public CBarButton {
    Q_OBJECT
public:
    explicit CMyToolButton(int bitmapId = 0, QWidget *parent = nullptr);

protected:
    int FrameCount() const override { return 4; }
    void paintEvent(QPaintEvent *event) override;
};

// A static text with an optional centred skin picture and no background of its own.
class CMyStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMyStatic(QWidget *parent = nullptr);

    void SetBitmap(int id);
    void SetText(const QString &text);
    QString Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int bitmapId_ = 0;
    QString text_;
};

} // namespace lacewyn
