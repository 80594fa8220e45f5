#pragma once
// The canvas and canvas-size dialogs as pages of the conversion wizard: built on the wizard's
// templates, without a window of their own, placed over the wizard's page frame.
#include <lacewyn/dialogs/canvas_dlg.h>
#include <lacewyn/dialogs/stitch_size_dlg.h>

namespace lacewyn {

inline constexpr int kStitchSizePageTemplate = 365;
inline constexpr int kCanvasPageTemplate = 367;

// Makes the dialog a child of the frame's parent covering the frame, painting no skin
// background of its own (the wizard's shows through).
void EmbedPage(CTmHelpDlg &page, QWidget &frame);

// The pages, owned by the frame's parent.
[[gnu::visibility("default")]] CStitchSizeDlg *MakeStitchSizePage(QWidget &frame);
[[gnu::visibility("default")]] CCanvasDlg *MakeCanvasPage(QWidget &frame);

} // namespace lacewyn
