#pragma once
// The pictures of the standard look's tool bars. A tool-bar bitmap holds one 16 x 16 picture per
// button, left to right in the bar's button order, separators taking none; the stitch-type bar
// shows each kind's own cell picture, as the chart draws it.
#include <QList>
#include <QPixmap>

class QAction;

namespace lacewyn {

inline constexpr int kToolBarPictureSide = 16;

// Gives the actions (null: a separator) their pieces of strip; an action beyond the strip's end
// keeps no picture, so its button shows its name.
void SetStripPictures(const QPixmap &strip, const QList<QAction *> &actions);

// The stitch kinds' actions, in kind order, get their cell pictures.
void SetStitchKindPictures(const QList<QAction *> &kinds);

} // namespace lacewyn
