#pragma once
// One ruler strip and the corner square. A strip paints a pixmap rendered from its layout and,
// on top, the mouse mark: a 1-pixel line across the strip, inverted, so drawing it twice leaves
// the ruler as it was.
#include <lacewyn/rulers/ruler_model.h>

#include <QList>
#include <QPixmap>
#include <QWidget>

class QAction;

namespace lacewyn {

// Inverts the mark's line of a ruler strip of the given thickness at pos.
void InvertRulerMark(QPainter &painter, Qt::Orientation orientation, int pos, int thickness);

class RulerStrip : public QWidget {
    Q_OBJECT
public:
    explicit RulerStrip(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Renders the layout into the cached pixmap at the strip's size and repaints.
    void Render(const RulerLayout &layout);
    // Frees the pixmap; the strip paints white until it is rendered again.
    void Clear();
    // Moves the mark to pos, or removes it (-1); only the two affected lines repaint.
    void SetMark(int pos);
    int Mark() const { return mark_; }
    const QPixmap &Pixmap() const { return pixmap_; }
    const RulerLayout &Layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect MarkRect(int pos) const;

    Qt::Orientation orientation_;
    QPixmap pixmap_;
    RulerLayout layout_;
    int mark_ = -1;
};

class RulerCorner : public QWidget {
    Q_OBJECT
public:
    explicit RulerCorner(QWidget *parent = nullptr);

    void SetLabel(const QString &label);
    QString Label() const { return label_; }
    void SetUnitActions(QList<QAction *> actions) { actions_ = std::move(actions); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Opens the menu of units.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString label_;
    QList<QAction *> actions_;
};

} // namespace lacewyn
