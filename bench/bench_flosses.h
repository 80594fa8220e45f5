#pragma once
// The benchmarks' floss list: 24 flosses of distinct colours, with the document's stitch and cell
// bitmaps rebuilt for them.
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <cstdint>

inline void UseBenchFlosses(lacewyn::CLacewyn40Doc &doc) {
    doc.m_params.flosses.clear();
    for (int i = 0; i < 24; ++i)
        doc.m_params.flosses.push_back(lacewyn::CFlossColor{"B",
                                                            {},
                                                            "F",
                                                            i,
                                                            i,
                                                            static_cast<uint8_t>(i * 10),
                                                            static_cast<uint8_t>(255 - i * 10),
                                                            static_cast<uint8_t>(i * 37 % 256)});
    doc.m_params.BuildStitchBitmaps();
    doc.ResetCellBitmaps();
}
