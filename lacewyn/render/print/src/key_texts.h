#pragma once
// The texts of colour key and brand list pages.
#include <lacewyn/document/model/stitch_params.h>

#include <QString>

namespace lacewyn::print {

// The page line, the canvas name and, by units (0 cm, 1 inches), the fabric count and size lines.
QString ColorKeyHeader(const CStitchParams &params, int units, bool backStitchPage, int page, int pageCount);
// "  name\n  number, brand", or without the number when it is -1.
QString FlossText(const CFlossColor &floss);

} // namespace lacewyn::print
