/*
 * Wraps the base style so that the two toolbar extension icons are not built until something draws
 * or measures them. standardIcon() returns an icon backed by a deferred engine for those two and
 * passes other requests straight on. The engine keeps what it needs to ask the base style later,
 * and does so once, on first use.
 */
#include <lacewyn/startup/program_style.h>

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyleOption>

#include <memory>

namespace lacewyn {
namespace {

// An icon the base style makes on first use.
class DeferredStyleIconEngine : public QIconEngine {
public:
    DeferredStyleIconEngine(const QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("DeferredStyleIconEngine"); }
    // A copy shares the icon if it has been made already; otherwise each copy makes its own on
    // first use.
    QIconEngine *clone() const override {
        auto *copy = new DeferredStyleIconEngine(style_, which_, direction_);
        copy->icon_ = icon_;
        return copy;
    }

private:
    // Calls the style on first use, so style_, which the engine does not own, must still be alive
    // then.
    const QIcon &Icon() {
        if (!icon_) {
            QStyleOption option;
            // Only the direction is carried over, because the caller's option and widget may be
            // gone by the time of drawing.
            option.direction = direction_;
            icon_ = std::make_shared<QIcon>(style_->standardIcon(which_, &option));
        }
        return *icon_;
    }

    const QStyle *style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    std::shared_ptr<QIcon> icon_;
};

} // namespace

ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The option decides first, then the widget, then the application's direction.
    const Qt::LayoutDirection direction =
        option ? option->direction
               : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
    // The engine gets the base style, not this one, since asking this style again would only
    // return another deferred icon. The QIcon owns the engine.
    return QIcon(new DeferredStyleIconEngine(baseStyle(), standardIcon, direction));
}

} // namespace lacewyn
