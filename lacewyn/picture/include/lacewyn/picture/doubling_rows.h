#pragma once
// Row sources of the doubling resampler: a work-area reader and the height and width doublers
// chained over it. Rows come out as 8-bit samples, 1 or 3 bytes a pixel, one at a time.
#include <kvwa/kvwa.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lacewyn {

class OurImage {
public:
    virtual ~OurImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int RowsLeft() const = 0;
    virtual int BytesPerPixel() const = 0;
    // Copies the next row into `row` (Width() x BytesPerPixel() bytes); false when none is left
    // or the source fails.
    virtual bool NextRow(uint8_t *row) = 0;
};

// The rows of a work area of type 8, 16, 32 or 64 from row 0 up; 16-bit samples by their high
// byte.
class WAImage : public OurImage {
public:
    explicit WAImage(const KvWA2000::ReadWA &wa);
    int Width() const override { return m_wa->GetW(); }
    int Height() const override { return m_wa->GetH(); }
    int RowsLeft() const override { return m_rowsLeft; }
    int BytesPerPixel() const override { return m_bytes; }
    bool NextRow(uint8_t *row) override;

private:
    KvWA2000::CPtr<KvWA2000::ReadWA> m_wa;
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> m_access;
    int m_rowsLeft;
    int m_bytes;
    bool m_wide;
};

// The doubling rule's tables: the difference codes C (index d + 255), the rising tables of the
// two doublers and the shared table B (index code difference + 254), the offsets D (index
// state + 120).
struct DoublingTables {
    std::array<uint8_t, 511> c;
    std::array<int8_t, 509> risingV;
    std::array<int8_t, 509> risingH;
    std::array<int8_t, 509> b;
    std::array<int16_t, 475> d;
    static const DoublingTables &Get();
    uint8_t C(int difference) const { return c[static_cast<size_t>(difference + 255)]; }
    int8_t B(int index) const { return b[static_cast<size_t>(index + 254)]; }
    int16_t D(int state) const { return d[static_cast<size_t>(state + 120)]; }
};

// One sample doubled: the two outputs from the previous output, the sample and the next one,
// updating the position's state.
struct DoubledPair {
    uint8_t first, second;
};
DoubledPair DoubleSample(int prev, int cur, int next, int16_t &state, const std::array<int8_t, 509> &rising);

// Twice the height of its source.
class VZoom : public OurImage {
public:
    explicit VZoom(std::unique_ptr<OurImage> source);
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int RowsLeft() const override { return m_rowsLeft; }
    int BytesPerPixel() const override { return m_bytes; }
    bool NextRow(uint8_t *row) override;

private:
    std::unique_ptr<OurImage> m_source;
    int m_width, m_height, m_sourceHeight, m_rowsLeft, m_bytes;
    int m_calls = 0;
    std::vector<uint8_t> m_current, m_next, m_second, m_previous;
    std::vector<int16_t> m_states;
};

// Twice the width of its source.
class HZoom : public OurImage {
public:
    explicit HZoom(std::unique_ptr<OurImage> source);
    int Width() const override { return 2 * m_sourceWidth; }
    int Height() const override { return m_sourceHeight; }
    int RowsLeft() const override { return m_source->RowsLeft(); }
    int BytesPerPixel() const override { return m_bytes; }
    bool NextRow(uint8_t *row) override;

private:
    std::unique_ptr<OurImage> m_source;
    int m_sourceHeight, m_sourceWidth, m_bytes;
    std::vector<uint8_t> m_input;
};

} // namespace lacewyn
