#pragma once
// The start-up picture, centred on the screen, removed after ten seconds or at the first key or
// mouse press (which it swallows). One at a time.
#include <QPixmap>
#include <QWidget>

namespace lacewyn {

inline constexpr int kSplashBitmapId = 211;
inline constexpr int kSplashMilliseconds = 10000;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    ~CSplashWnd() override;

    static void EnableSplashScreen(bool enable);
    // Refused (false) when disabled, already shown or without its picture.
    static bool ShowSplashScreen(QWidget *parent = nullptr);
    static void HideSplashScreen();
    static CSplashWnd *Instance();

    int TimerId() const { return timerId_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    CSplashWnd(QPixmap picture, QWidget *parent);

    QPixmap picture_;
    int timerId_ = 0;
};

} // namespace lacewyn
