/*
 * Finds interface texts by id, first through the application's loaded strings and then in a
 * built-in table, and formats floss descriptions from a pattern.
 */
#include <lacewyn/palettes/palette_texts.h>

#include <lacewyn/appcontext.h>

#include <algorithm>
#include <array>

namespace lacewyn {

namespace {

struct BuiltInText {
    int id;
    const char *text;
};

constexpr auto kBuiltInTexts = [] {
    std::array entries{
#define LW_STRING(id, text) BuiltInText{id, text},
#include "../strings.inc"
#undef LW_STRING
    };
    // Sorted because PaletteText uses a binary search, so strings.inc may list its entries in any
    // order.
    std::ranges::sort(entries, {}, &BuiltInText::id);
    return entries;
}();

} // namespace

QString PaletteText(int id) {
    // text ids: from the callers of PaletteText
    const QString loaded = App().LoadString(id);
    if (!loaded.isEmpty())
        return loaded;
    const auto found = std::ranges::lower_bound(kBuiltInTexts, id, {}, &BuiltInText::id);
    // lower_bound stops at the next higher id when the wanted one is missing, so the id is
    // compared again.
    return found != kBuiltInTexts.end() && found->id == id ? QString::fromUtf8(found->text) : QString();
}

QString FormatFloss(const QString &pattern, const CFlossColor &floss, FlossFields order) {
    // These byte arrays must outlive the asprintf call, which receives bare pointers. The
    // pattern's placeholders must match the chosen order in both type and position.
    const QByteArray format = pattern.toUtf8();
    const QByteArray name = floss.name.toUtf8();
    const QByteArray brand = floss.brandName.toUtf8();
    return order == FlossFields::NameNumberBrand
               ? QString::asprintf(format.constData(), name.constData(), floss.number, brand.constData())
               : QString::asprintf(format.constData(), floss.number, name.constData(), brand.constData());
}

} // namespace lacewyn
