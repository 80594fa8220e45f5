#pragma once
// A skinned bar of the graphical look: a skin bitmap stretched across the bar's thickness, its
// command buttons built from a pop-up of the bar menu and the command-bitmap map, and slides
// that move the buttons out of and into view.
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <vector>

class QPushButton;

namespace lacewyn {

inline constexpr int kFillerBitmapId = 302;

class CMyDialogBar : public QWidget {
    Q_OBJECT
public:
    explicit CMyDialogBar(QWidget *parent = nullptr);
    ~CMyDialogBar() override;

    // The class-wide bitmap painted below the background while it slides up; 0 for none.
    static void SetFillerBitmap(int id);
    static int FillerBitmap();

    // Stretches the bitmap across the bar's thickness; a vertical bar is taller than wide.
    void LoadBackground(int bitmapId);
    void AddMenuButtons(int popupIndex);
    // A command without a bitmap in the map gets no button.
    void AddButton(int command);
    void RemoveAllButtons();
    // 1 slides the buttons in, 0 out; nothing while animation is off.
    virtual void Animate(int direction);
    // Paints the part of the bar's background that lies under child into the child's painter.
    virtual void DrawBackground(QPainter &painter, const QWidget &child) const;
    void PaintBackground(QPainter &painter, const QRect &client) const;
    // The button class that suits the bitmap's shape; null when the bitmap is missing or empty.
    virtual QPushButton *CreateButton(int bitmapId, bool captionFromMenu);

    const std::vector<QPushButton *> &Buttons() const { return buttons_; }
    QPushButton *ButtonFor(int command) const;
    void SetFirstButtonOffset(int offset) { firstButtonOffset_ = offset; }
    QPoint BackgroundOffset() const { return backgroundOffset_; }
    const QPixmap &Background() const { return background_; }
    const QPixmap &TilePiece() const { return tile_; }

signals:
    // Every command that reaches the frame; the window's QAction whose data is the id is
    // triggered as well.
    void command(int id);

protected:
    // A click on one of the bar's buttons.
    virtual void OnButtonCommand(int id);
    // Hands a command to the frame.
    void RouteCommand(int id);
    void paintEvent(QPaintEvent *event) override;
    // Fills rows from top down to the bottom with the filler's bottom rows.
    void PaintFiller(QPainter &painter, int top) const;

private:
    int firstButtonOffset_ = 0;
    QPoint backgroundOffset_;
    QPixmap background_;
    QPixmap tile_;
    std::vector<QPushButton *> buttons_;
};

} // namespace lacewyn
