/*
 * Handles one art-text click from dialog to finished mask. The client point is converted to
 * work-area coordinates first, then the dialog opens with the caller's kept text and font or with
 * defaults, and accepted values go back into the request before any fragment is built. The text
 * fragment is temporary: the envelope for the chosen shape reads it and yields a separate mask,
 * which the caller owns.
 */
#include "art_text.h"

#include "envelopes.h"
#include "text_font_dialog.h"

#include "../selection/global_selection.h"

#include <platform/waitcursor/wait_cursor.h>

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace kvapi::arttext {
namespace {

constexpr int kRoundingForText = 16;
constexpr int kStoredTextSize = 256;
constexpr int kOutOfMemoryCode = 16;

void Report(KV_SITE *site, int code) {
    VXStoreErrorCode(site, code);
    VXPrintErrorState(site);
}

} // namespace

LOGFONTA DefaultArtTextFont() {
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const int dpiY = gui && gui->primaryScreen() ? qRound(gui->primaryScreen()->logicalDotsPerInchY()) : 96;
    LOGFONTA font{};
    // A negative lfHeight asks for character height rather than cell height; at 96 dpi this gives
    // -32.
    font.lfHeight = -dpiY / 3;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return font;
}

FRAGMENT ArtTextSelection(KV_SITE *site, QWidget *window, int x, int y, int shape, ArtTextRequest *request) {
    POINT point{x, y};
    VXClientToWA(site, window, &point, kRoundingForText);
    const bool stored = request && request->fontChosen && request->font;
    const LOGFONTA initial = stored ? *request->font : DefaultArtTextFont();
    const QString initialText =
        stored && request->text
            ? QString::fromUtf8(request->text, int(strnlen(request->text, kStoredTextSize - 1)))
            : QString();
    TextFontDialog dialog(VXGetMainWnd(site), initial, initialText);
    if (dialog.exec() != QDialog::Accepted || dialog.Text().isEmpty())
        return nullptr;

    const platform::WaitCursor wait;
    const LOGFONTA font = dialog.Font();
    const QByteArray text = dialog.Text().toUtf8();
    // Kept before rendering, so the user's text and font survive a failure further down.
    if (request) {
        request->fontChosen = 1;
        if (request->font)
            *request->font = font;
        if (request->text) {
            // Only the kept copy is cut, to 255 bytes and a terminator; the fragment is built from
            // the whole text.
            const size_t length = std::min<size_t>(size_t(text.size()), kStoredTextSize - 1);
            std::memcpy(request->text, text.constData(), length);
            request->text[length] = 0;
        }
    }
    const std::unique_ptr<T2M> envelope = MakeEnvelope(shape);
    if (!envelope) {
        Report(site, kOutOfMemoryCode);
        return nullptr;
    }
    const selection::FragmentRef textFragment(CreateTextFrg(point.x, point.y, &font, text.constData(), 0));
    if (!textFragment) {
        Report(site, kOutOfMemoryCode);
        return nullptr;
    }
    FRAGMENT result = nullptr;
    // A zero code can still leave result null, when the text covers nothing; null is then returned
    // with no error shown.
    if (const int code = envelope->MakeMask(textFragment.get(), &result)) {
        DeleteFragment(result);
        Report(site, code);
        return nullptr;
    }
    return result;
}

} // namespace kvapi::arttext
