#pragma once
// One thread colour of a brand, and the pattern's array of them that every stitch indexes.
#include <lacewyn/document/model/errors.h>

#include <platform/win32/records.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace lacewyn {

class Archive;

struct CFlossColor {
    QString brandName;
    QString brandPath;
    QString name;
    int32_t number = 0;
    int32_t symbol = -1; // index into the chart symbol table; -1 none
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    // The symbol takes no part: two entries differing only in their symbol are one floss.
    bool operator==(const CFlossColor &other) const;
    QString GetKey() const;
    COLORREF Color() const { return RGB(red, green, blue); }

    static constexpr char kClassName[] = "CFlossColor";
    // The record without the symbol.
    void Serialize(Archive &archive);
};

using FlossArray = std::vector<CFlossColor>;

// The one checked accessor of the floss array.
const CFlossColor &FlossAt(const FlossArray &flosses, int index);
CFlossColor &FlossAt(FlossArray &flosses, int index);

// Black for -1, else the floss's colour; throws InvalidArgument outside the array.
COLORREF ElementColor(const FlossArray *flosses, int flossIndex);

} // namespace lacewyn
