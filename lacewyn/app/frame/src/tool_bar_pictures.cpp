/*
 * Gives actions their icons, either cut left to right from a strip of square pictures or made per
 * stitch kind, with the list position as the kind.
 */
#include <lacewyn/frame/tool_bar_pictures.h>

#include <lacewyn/colourui/stitch_button.h>

#include <QAction>
#include <QIcon>

namespace lacewyn {

void SetStripPictures(const QPixmap &strip, const QList<QAction *> &actions) {
    int left = 0;
    for (QAction *action : actions) {
        // A null entry uses up no picture: the next action takes it.
        if (!action)
            continue;
        if (left + kToolBarPictureSide > strip.width())
            return;
        action->setIcon(QIcon(strip.copy(left, 0, kToolBarPictureSide, kToolBarPictureSide)));
        left += kToolBarPictureSide;
    }
}

void SetStitchKindPictures(const QList<QAction *> &kinds) {
    for (int kind = 0; kind < kinds.size(); ++kind) {
        const QImage picture = StitchKindPicture(kind);
        if (!picture.isNull())
            kinds[kind]->setIcon(QIcon(QPixmap::fromImage(picture)));
    }
}

} // namespace lacewyn
