// Text fragments: the glyphs of a string in a font, anchored at a point.
#include "text_layout.h"
#include "type_ops.h"

#include <cstdlib>
#include <cstring>

using namespace kvfrg;

namespace {

TextRecord *Text(FRAGMENT f) {
    return IsType(f, FRG_TEXT) ? As<TextRecord>(f) : nullptr;
}

char *CopyString(const char *text) {
    if (!text)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(std::malloc(size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

// Both pointers are cleared first so that a failed clone never shares them with its source. The
// mask is not copied, as Cache makes one on demand, while the copied box stays valid for the same
// text and position. A null source text is no failure.
bool FinishClone(FRAGMENT copy, const FrgRecord *source) {
    auto *t = As<TextRecord>(copy);
    t->cache = nullptr;
    t->text = nullptr;
    const char *text = As<TextRecord>(source)->text;
    t->text = CopyString(text);
    return !text || t->text;
}

void Release(FRAGMENT f) {
    auto *t = As<TextRecord>(f);
    std::free(t->text);
    t->text = nullptr;
    DropOwned(t->cache);
}

// Measures once and keeps the box, which Move then shifts along. A failed measurement is not
// remembered, so the next call tries again.
bool TypeBound(FRAGMENT f, VXRect *out) {
    auto *t = As<TextRecord>(f);
    if (!t->boxCached) {
        if (!MeasureText(t->font, t->text, t->x, t->y, &t->box))
            return false;
        t->boxCached = 1;
    }
    *out = t->box;
    return true;
}

int Put(FRAGMENT mask, FRAGMENT f, int code) {
    uint8_t value;
    VXRect box;
    if (!DrawValue(code, &value) || !TypeBound(f, &box))
        return 0;
    auto *t = As<TextRecord>(f);
    MaskRows rows(mask);
    return DrawText(rows, t->font, t->text, t->x, t->y, box, value) ? 1 : 0;
}

// Makes the fragment's mask on first need and keeps it; after a failure the next call tries again.
// The swapping flag is passed on here because Swapping reaches only a mask that already exists.
FRAGMENT Cache(FRAGMENT f) {
    auto *t = As<TextRecord>(f);
    if (!t->cache) {
        t->cache = CreateMaskIndirect(f, nullptr);
        if (t->cache && f->swapping)
            EnableSwappingFrg(t->cache, 1);
    }
    return t->cache;
}

// The mask moves first because that step can fail; x, y and the box are then still unchanged. Its
// new origin is a position, hence the bound plus the offset.
bool Move(FRAGMENT f, int dx, int dy) {
    auto *t = As<TextRecord>(f);
    if (t->cache) {
        VXRect bound;
        if (!FragmentBound(t->cache, &bound))
            return false;
        const POINT to{bound.x + dx, bound.y + dy};
        if (!SetFragmentOriginPoint(t->cache, &to))
            return false;
    }
    t->x += dx;
    t->y += dy;
    if (t->boxCached)
        OffsetVXRect(&t->box, dx, dy);
    return true;
}

void Swapping(FRAGMENT f, int on) {
    if (FRAGMENT cache = As<TextRecord>(f)->cache)
        EnableSwappingFrg(cache, on);
}

// Tests the drawn glyph pixels in the mask, not the box; without a mask nothing is hit.
int HitTest(FRAGMENT f, POINT p) {
    FRAGMENT cache = Cache(f);
    return cache ? MaskPixelHit(cache, p) : 0;
}

bool SetInversion(FRAGMENT f, int flag) {
    FRAGMENT cache = As<TextRecord>(f)->cache;
    return !cache || SetFrgInversion(cache, flag);
}

} // namespace

const TypeOps kvfrg::kTextOps = {FinishClone, Release, TypeBound, Put,          nullptr, Move,
                                 Swapping,    nullptr, HitTest,   SetInversion, nullptr};

extern "C" {

FRAGMENT CreateTextFrg(int x, int y, const LOGFONTA *font, const char *text, int inverted) {
    if (!font)
        return nullptr;
    FRAGMENT f = AllocateRecord(FRG_TEXT, inverted);
    if (!f)
        return nullptr;
    auto *t = As<TextRecord>(f);
    t->x = x;
    t->y = y;
    t->font = *font;
    t->text = CopyString(text);
    // A null text is allowed and stays null, so only a failed copy of a real string ends here.
    if (text && !t->text) {
        FreeRecord(f);
        return nullptr;
    }
    return f;
}

int GetTextFrgFont(FRAGMENT f, LOGFONTA *out) {
    const auto *t = Text(f);
    if (!t || !out)
        return 0;
    *out = t->font;
    return 1;
}

int GetTextFrgText(FRAGMENT f, char *buffer, int size) {
    const auto *t = Text(f);
    if (!t || !buffer || size < 1)
        return 0;
    const char *text = t->text ? t->text : "";
    std::strncpy(buffer, text, std::size_t(size));
    // strncpy writes no terminator when the text fills the buffer, so the last byte is forced to
    // 0: size 4 turns "Hello" into "Hel".
    buffer[size - 1] = 0;
    return 1;
}

// Counts bytes without the terminator, so GetTextFrgText needs a buffer one byte larger for the
// whole text. A null text counts 0, and -1 means f is no text fragment.
int GetTextFrgTextLength(FRAGMENT f) {
    const auto *t = Text(f);
    if (!t)
        return -1;
    return t->text ? int(std::strlen(t->text)) : 0;
}

} // extern "C"
