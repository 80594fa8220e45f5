/*
 * Shows a prompt at the left of the status bar and, in the graphical look, a zoom figure at the
 * right over a skin bitmap. In that look OnUpdateCmdUI finds the control under the mouse, turns
 * its id into a prompt and hands it to SetPaneText, which stores it and repaints. In the standard
 * look the prompt goes to QStatusBar as a message and does not follow the mouse.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/status_bar.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/skin.h>

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QPainter>

namespace lacewyn {

CTmStatusBar::CTmStatusBar(QWidget *parent) : QStatusBar(parent) {
    SetControlId(this, kStatusBar);
    setSizeGripEnabled(false);
}

bool CTmStatusBar::CreateBar(QMainWindow &frame) {
    // The main window takes ownership of the bar.
    frame.setStatusBar(this);
    // The framework's bar starts with the idle prompt.
    paneText_ = App().LoadString(kIdlePromptString);
    ResetIndicators();
    return true;
}

void CTmStatusBar::ResetIndicators() {
    // Both looks have the single message pane; only its drawing differs.
    SetPaneText(paneText_);
}

void CTmStatusBar::SetPaneText(const QString &text) {
    paneText_ = text;
    if (GraphicalLook()) {
        // Drops a message left from the standard look; the skinned paint draws paneText_ itself.
        clearMessage();
        update();
    } else {
        showMessage(text);
    }
}

void CTmStatusBar::OnUpdateCmdUI() {
    if (GraphicalLook())
        UpdatePrompt();
}

void CTmStatusBar::UpdatePrompt() {
    UpdatePromptAt(QCursor::pos());
}

void CTmStatusBar::UpdatePromptAt(QPoint global) {
    QWidget *under = QApplication::widgetAt(global);
    QWidget *main = window();
    // Over another window or none, the last prompt stays.
    if (!under || !(under == main || main->isAncestorOf(under)))
        return;
    QString text = App().LoadString(kIdlePromptString);
    if (under->isVisible()) {
        // The nearest widget with a control id stands for the control under the mouse.
        const QWidget *control = under;
        // The walk ends at the main window at the latest, because the widget was found to be that
        // window or inside it; control therefore never becomes null.
        while (control != main && ControlId(control) == 0)
            control = control->parentWidget();
        const int id = ControlId(control);
        if (id == kViewPaneId) {
            // Emptied so that the check below puts the idle prompt back, without looking up a
            // string for this id.
            text.clear();
        } else if (id != 0) {
            // text ids: optional
            const QString prompt = App().LoadString(id);
            if (!prompt.isEmpty())
                text = prompt;
        }
    }
    if (text.isEmpty())
        text = App().LoadString(kIdlePromptString);
    // Only the first line is shown: "Open a file\nOpen" becomes "Open a file".
    const qsizetype lineBreak = text.indexOf(u'\n');
    if (lineBreak >= 0)
        text.truncate(lineBreak);
    // The idle pass runs after every mouse move: an unchanged prompt costs no repaint.
    if (text != paneText_)
        SetPaneText(text);
}

void CTmStatusBar::UpdateZoomText() {
    const std::optional<int> zoom = zoomSource_ ? zoomSource_() : std::nullopt;
    // The number is padded to four places, so 75 becomes two spaces and 75%. With no source or no
    // value the text is empty and nothing is drawn.
    const QString text = zoom ? QString::asprintf("%4i%%", *zoom) : QString();
    if (text == zoomText_)
        return;
    zoomText_ = text;
    update();
}

void CTmStatusBar::paintEvent(QPaintEvent *event) {
    if (!GraphicalLook()) {
        QStatusBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QPixmap bitmap = LoadSkin(kSkinStatusBar);
    const int w = width(), bw = bitmap.width();
    if (!bitmap.isNull()) {
        if (w < bw) {
            // A bar narrower than the bitmap takes just its left w columns, unscaled.
            painter.drawPixmap(0, 0, bitmap, 0, 0, w, height());
        } else {
            painter.drawPixmap(0, 0, bitmap);
            // Copies from column 4 on continue the bitmap to the right edge.
            const int repeat = bw - 4;
            // A 100 pixel bitmap on a 250 pixel bar repeats 96 columns at 100 and 196, the last
            // copy running past the edge. The repeat test prevents an endless loop when the bitmap
            // is 4 pixels wide or less.
            for (int x = bw; repeat > 0 && x < w; x += repeat)
                painter.drawPixmap(x, 0, bitmap, 4, 0, repeat, bitmap.height());
        }
    }
    painter.setPen(Qt::black);
    painter.setFont(KitFont(80));
    const QRect text = rect().adjusted(4, 0, -4, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, paneText_);
    // TextDontClip keeps the zoom figure whole when the bar is too narrow for it.
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     zoomText_);
}

} // namespace lacewyn
