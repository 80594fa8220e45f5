/*
 * Translates tag numbers to display names by binary search in a constant table. The table is wider
 * than the Tag enum and separate from it, so adding an enum value does not give it a name. The tag
 * listing shows a tag without a name as private, with its number.
 */
#include "tags.h"

#include <algorithm>
#include <iterator>

namespace rdtif {

namespace {

// Names are string literals, so a pointer handed out by tagName stays valid for the whole run and
// must not be freed.
struct TagName {
    uint16_t tag;
    const char *name;
};

// Sorted by tag. The spellings are the ones users of this reader have always seen.
constexpr TagName kTagNames[] = {
    {254, "NewSubfileType"},
    {255, "SubfileType"},
    {256, "ImageWidth"},
    {257, "ImageLength"},
    {258, "BitsPerSample"},
    {259, "Compression"},
    {262, "PhotometricInterpretation"},
    {263, "Treshholding"},
    {264, "CellWidth"},
    {265, "CellLength"},
    {266, "FillOrder"},
    {269, "DocumentName"},
    {270, "ImageDescription"},
    {271, "Make"},
    {272, "Model"},
    {273, "StripOffsets"},
    {274, "Orientation"},
    {277, "SamplesPerPixel"},
    {278, "RowsPerStrip"},
    {279, "StripByteCounts"},
    {280, "MinSampleValue"},
    {281, "MaxSampleValue"},
    {282, "XResolution"},
    {283, "YResolution"},
    {284, "PlanarConfiguration"},
    {285, "PageName"},
    {286, "XPosition"},
    {287, "YPosition"},
    {288, "FreeOffsets"},
    {289, "FreeByteCounts"},
    {290, "GrayResponceUnit"},
    {291, "GrayResponceCurve"},
    {292, "T4Options"},
    {293, "T6Options"},
    {296, "ResolutionUnit"},
    {297, "PageNumber"},
    {301, "TransferFunction"},
    {305, "Software"},
    {306, "DateTime"},
    {315, "Artist"},
    {316, "HostComputer"},
    {317, "Predictor"},
    {318, "WhitePoint"},
    {319, "PrimaryChromaticities"},
    {320, "ColorMap"},
    {321, "HalftoneHints"},
    {322, "TileWidth"},
    {323, "TileLength"},
    {324, "TileOffsets"},
    {325, "TileByteCounts"},
    {326, "BadFaxLines"},
    {327, "CleanFaxData"},
    {328, "ConsecutiveBadFaxLines"},
    {332, "InkSet"},
    {333, "InkNames"},
    {334, "NumberOfInks"},
    {336, "DotRange"},
    {337, "TargetPrinter"},
    {338, "ExtraSamples"},
    {339, "SampleFormat"},
    {340, "SMinSampleValue"},
    {341, "SMaxSampleValue"},
    {342, "TransferRange"},
    {512, "JPEGProc"},
    {513, "JPEGInterchangeFormat"},
    {514, "JPEGInterchangeFormatLngth"},
    {515, "JPEGRestartIntreval"},
    {517, "JPEGLosslessPredictors"},
    {518, "JPEGPointTransforms"},
    {519, "JPEGQTables"},
    {520, "JPEGDCTables"},
    {521, "JPEGACTables"},
    {529, "YCbCrCoefficients"},
    {530, "YCbCrSubSampling"},
    {531, "YCbCrPositioning"},
    {532, "ReferenceBlackWhite"},
    {33432, "Copyright"},
};

} // namespace

const char *tagName(uint16_t tag) {
    // Finds the first row whose tag is not below the one asked for. This needs ascending order: a
    // row added out of place could hide itself or its neighbours.
    const auto it = std::lower_bound(std::begin(kTagNames), std::end(kTagNames), tag,
                                     [](const TagName &row, uint16_t t) { return row.tag < t; });
    // The end test must come first, since a tag above 33432 leaves no row to look at. The equality
    // test rejects gaps: 260 lands on the row for 262 and returns null.
    return it != std::end(kTagNames) && it->tag == tag ? it->name : nullptr;
}

} // namespace rdtif
