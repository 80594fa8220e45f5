/*
 * Builds a frameless progress window of fixed size, centred on the primary screen, with one line
 * of text that callers can change. It deletes itself on close, so it must be created with new and
 * not used after closing.
 */
#include <lacewyn/dialogkit/progress_dlg.h>

#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogkit/skin.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace lacewyn {

CProgressDlg::CProgressDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      text_(new QLabel(QStringLiteral("Static"), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Set on the dialog so that both labels inherit it.
    setFont(KitFont(80));
    const DialogUnits units;
    setFixedSize(units.Size(106, 51));
    SetControlId(text_, kProgressTextId);
    text_->setGeometry(units.Rect(13, 13, 81, 10));
    auto *hint = new QLabel(QStringLiteral("Press ESC to cancel"), this);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hint->setGeometry(units.Rect(7, 31, 92, 10));
    // Needs the fixed size set above, because rect() supplies half the window's width and height.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CProgressDlg::SetText(const QString &text) {
    text_->setText(text);
}

QString CProgressDlg::Text() const {
    return text_->text();
}

} // namespace lacewyn
