#pragma once
// Two small pickers kept with the colour grid: a list box of colour swatches, and a grid of stitch
// pictures laid out in the colour grid's 24-pixel cells.
#include <lacewyn/document/model/floss_color.h>

#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace lacewyn {

class __attribute__((visibility("default"))) CSelColorWnd : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kItemSize = 32;

    explicit CSelColorWnd(QWidget *parent = nullptr);

    // Copies the colours, one item each, and selects the first.
    void SetColors(const FlossArray &colours);
    // 0 draws each item as its colour (in 32-pixel columns); 1 draws nothing.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    const FlossArray &Colours() const { return colours_; }

private:
    int mode_ = 0;
    FlossArray colours_;
};

class __attribute__((visibility("default"))) CSelStitch : public QPushButton {
    Q_OBJECT
public:
    explicit CSelStitch(QWidget *parent = nullptr);

    // The pictures shown, one per cell from the first visible.
    void SetPictures(std::vector<QImage> pictures);
    void SetCurSel(int index);
    int GetCurSel() const { return selected_; }
    int Count() const { return static_cast<int>(pictures_.size()); }
    // A client size rounded up to whole 24-pixel cells.
    static QSize RoundedSize(QSize size);

signals:
    // The user picked a picture.
    void stitchClicked(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int selected_ = -1;
    int firstVisible_ = 0;
    bool rounded_ = false;
    std::vector<QImage> pictures_;
};

} // namespace lacewyn
