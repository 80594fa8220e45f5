#pragma once
// The art-text tool's click: the text and its font asked for in the "Text" dialog, rendered as
// a text fragment at the click point and bent through the chosen envelope.
#include <kvapi.h>
#include <kvfrg/kvfrg.h>

namespace kvapi::arttext {

// What a click may start from and keeps: the text (at most 255 characters) and the font once
// one was chosen.
struct ArtTextRequest {
    int fontChosen = 0;
    char *text = nullptr; // 256 bytes, or null
    LOGFONTA *font = nullptr;
};

// The mask fragment of the text for a click at client (x, y); null when the dialog is cancelled,
// the text is empty or a step fails (that failure recorded and shown).
FRAGMENT ArtTextSelection(KV_SITE *site, QWidget *window, int x, int y, int shape, ArtTextRequest *request);

// The font a click starts from without a stored one: a third of an inch high, "MS Sans Serif".
LOGFONTA DefaultArtTextFont();

} // namespace kvapi::arttext
