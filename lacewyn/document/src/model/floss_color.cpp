/*
 * Compares, names and archives a floss, and looks flosses up by index with a range check that
 * ElementColor relies on for every index but -1.
 */
#include <lacewyn/document/model/floss_color.h>

#include <platform/archive/archive.h>

namespace lacewyn {

// The symbol is not compared, so the same floss under two symbols counts as equal.
bool CFlossColor::operator==(const CFlossColor &other) const {
    return this == &other ||
           (brandName == other.brandName && brandPath == other.brandPath && name == other.name &&
            number == other.number && red == other.red && green == other.green && blue == other.blue);
}

QString CFlossColor::GetKey() const {
    // The three-argument arg substitutes in one pass, so a percent sign and digit inside a name
    // stay as they are.
    return QStringLiteral("%1_%2_%3").arg(brandName, name, QString::number(number));
}

// Both branches must keep the same field order and widths. The symbol is not stored.
void CFlossColor::Serialize(Archive &archive) {
    if (archive.IsStoring()) {
        archive.WriteString(brandName);
        archive.WriteString(brandPath);
        archive.WriteString(name);
        archive.WriteInt32(number);
        archive.WriteUInt8(red);
        archive.WriteUInt8(green);
        archive.WriteUInt8(blue);
    } else {
        brandName = archive.ReadString();
        brandPath = archive.ReadString();
        name = archive.ReadString();
        number = archive.ReadInt32();
        red = archive.ReadUInt8();
        green = archive.ReadUInt8();
        blue = archive.ReadUInt8();
    }
}

const CFlossColor &FlossAt(const FlossArray &flosses, int index) {
    if (index < 0 || static_cast<size_t>(index) >= flosses.size())
        throw InvalidArgument("floss index " + std::to_string(index) + " outside the floss array");
    return flosses[static_cast<size_t>(index)];
}

CFlossColor &FlossAt(FlossArray &flosses, int index) {
    // Casting const away is sound because the caller's array is itself not const.
    return const_cast<CFlossColor &>(FlossAt(static_cast<const FlossArray &>(flosses), index));
}

COLORREF ElementColor(const FlossArray *flosses, int flossIndex) {
    // Tested before the array, so an element without a floss is black even when flosses is null.
    if (flossIndex == -1)
        return RGB(0, 0, 0);
    if (!flosses)
        throw InvalidArgument("element without a floss array");
    return FlossAt(*flosses, flossIndex).Color();
}

} // namespace lacewyn
