#pragma once
// The picture preview control: paints a work area, fitted and centred, through a draw context.
#include <QWidget>
#include <kvblit/dialogs.h>
#include <memory>

namespace kvblit {

class Thumbnail : public QWidget {
    Q_OBJECT
public:
    explicit Thumbnail(QWidget *parent = nullptr);
    ~Thumbnail() override;

    KV_DRAWCONTEXT *context() const { return context_; }

signals:
    // Space or a left click.
    void activated();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void SetWorkArea(KvWA2000::WA *wa);
    void FitPicture();

    KvWA2000::WA *wa_ = nullptr;
    KV_DRAWCONTEXT *context_ = nullptr;
};

} // namespace kvblit
