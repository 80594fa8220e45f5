#include "huffman_decoder.h"

#include "pelcodo/error.h"

#include <algorithm>
#include <cstring>

namespace Pelcodo::detail {

namespace {

constexpr int kLookBits = DerivedDecodingTable::kLookBits;

// A value below 2^(size-1) stands for value - 2^size + 1; size is 1..15.
inline int Extend(std::uint32_t value, int size) {
    const auto v = static_cast<int>(value);
    return v + (((v >> (size - 1)) - 1) & (1 - (1 << size)));
}

int SymbolOf(const DerivedDecodingTable &table, int length, std::int32_t code) {
    const std::int32_t index = table.valueOffset[length] + code;
    if (index < 0 || index >= static_cast<std::int32_t>(table.symbolCount))
        throw Error();
    return table.raw.symbols[index];
}

// A symbol of size 0 other than the zero run ends an AC block; as a DC symbol it is a zero
// difference. Its entry's value is 0 and its run reaches past the block.
constexpr std::uint8_t kEndOfBlockRun = 64;

const std::array<std::uint8_t, 64> &ZigzagTransposed() {
    static const std::array<std::uint8_t, 64> order = [] {
        std::array<std::uint8_t, 64> o{};
        for (int k = 0; k < 64; ++k)
            o[k] = static_cast<std::uint8_t>(TransposedIndex(kZigzag[k]));
        return o;
    }();
    return order;
}

void FillCoefficients(DerivedDecodingTable &t) {
    for (unsigned look = 0; look < t.lookahead.size(); ++look) {
        const unsigned entry = t.lookahead[look];
        const int length = static_cast<int>(entry >> 8), size = static_cast<int>(entry & 15);
        const unsigned symbol = entry & 0xFF;
        if (entry == 0 || symbol == 0xF0 || length + size > kLookBits)
            continue;
        if (size == 0) {
            t.coefficients[look] = {0, kEndOfBlockRun, static_cast<std::uint8_t>(length)};
            continue;
        }
        const unsigned bits = (look >> (kLookBits - length - size)) & ((1u << size) - 1);
        t.coefficients[look] = {static_cast<std::int16_t>(Extend(bits, size)),
                                static_cast<std::uint8_t>(symbol >> 4),
                                static_cast<std::uint8_t>(length + size)};
    }
}

} // namespace

DerivedDecodingTable DeriveDecodingTable(const HuffmanTable &table) {
    DerivedDecodingTable t;
    t.raw = table;
    std::int32_t code = 0;
    std::int32_t index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = table.counts[length - 1];
        if (count == 0) {
            t.maxCode[length] = -1;
        } else {
            t.valueOffset[length] = index - code;
            if (index + count > 256)
                throw Error();
            for (int i = 0; i < count; ++i, ++code, ++index) {
                // A code space overflow would write past the lookahead table.
                if (code >= (1 << length))
                    throw Error();
                if (length <= kLookBits) {
                    const int shift = kLookBits - length;
                    for (int fill = 0; fill < (1 << shift); ++fill)
                        t.lookahead[(code << shift) | fill] =
                            static_cast<std::uint16_t>(length << 8 | table.symbols[index]);
                }
            }
            t.maxCode[length] = code - 1;
        }
        code <<= 1;
    }
    t.maxCode[17] = 0x7FFFFFFF;
    t.symbolCount = static_cast<unsigned>(index);
    FillCoefficients(t);
    return t;
}

int NextMarker(IStream &in) {
    for (;;) {
        int c = in.Get();
        while (c >= 0 && c != 0xFF)
            c = in.Get();
        while (c == 0xFF)
            c = in.Get();
        if (c < 0)
            throw Error();
        if (c != 0)
            return c;
    }
}

HuffmanDecoder::HuffmanDecoder(IStream &in, const McuGeometry &geometry, std::vector<ScanComponent> scan,
                               unsigned restartInterval, bool bitwise, CoefficientOrder order)
    : in_(in), geometry_(geometry), scan_(std::move(scan)), bitwise_(bitwise),
      zigzag_(order == CoefficientOrder::natural ? kZigzag : ZigzagTransposed()),
      restartInterval_(restartInterval), restartCountdown_(restartInterval) {}

// Takes the bytes before the next FF straight from the stream's buffer, several at once.
void HuffmanDecoder::Fill() {
    if (stopped_)
        return;
    if (in_.BufferedCount() >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in_.Buffered(), 8);
        word = __builtin_bswap64(word);
        // The top bit of every byte that is FF (and maybe of some before one).
        const std::uint64_t inverted = ~word;
        const std::uint64_t ff = (inverted - 0x0101010101010101u) & ~inverted & 0x8080808080808080u;
        const int clean = ff == 0 ? 8 : __builtin_clzll(ff) / 8;
        const int take = std::min((63 - bitCount_) / 8, clean);
        if (take > 0) {
            buffer_ = (buffer_ << (8 * take)) | (word >> (64 - 8 * take));
            bitCount_ += 8 * take;
            in_.Skip(static_cast<unsigned>(take));
        }
        if (bitCount_ >= 32)
            return;
    }
    FillBytewise();
}

// FF 00 stands for FF; FF and any other byte is a marker, left in the stream.
void HuffmanDecoder::FillBytewise() {
    while (!stopped_ && bitCount_ <= 56) {
        // The stream refills only while few bits are held, so the bytes that may go back
        // never outnumber the room it keeps in front.
        if (bitCount_ >= 25 && in_.BufferedCount() < 2)
            break;
        const int c = in_.Get();
        if (c < 0) {
            stopped_ = true;
            break;
        }
        if (c == 0xFF) {
            const int next = in_.Get();
            if (next != 0) {
                if (next >= 0)
                    in_.Unget(static_cast<std::uint8_t>(next));
                in_.Unget(0xFF);
                stopped_ = true;
                break;
            }
        }
        buffer_ = (buffer_ << 8) | static_cast<std::uint32_t>(c);
        bitCount_ += 8;
    }
}

std::uint32_t HuffmanDecoder::GetBits(int count) {
    if (bitCount_ < count) {
        Fill();
        if (bitCount_ < count)
            throw Error();
    }
    bitCount_ -= count;
    return static_cast<std::uint32_t>(buffer_ >> bitCount_) & ((1u << count) - 1);
}

int HuffmanDecoder::DecodeSymbol(const DerivedDecodingTable &table) {
    if (bitCount_ < 16)
        Fill();
    if (bitwise_ || bitCount_ < 16)
        return DecodeSymbolBitwise(table);
    if (const unsigned entry = table.lookahead[Peek(kLookBits)]; entry != 0) {
        bitCount_ -= static_cast<int>(entry >> 8);
        return static_cast<int>(entry & 0xFF);
    }
    return DecodeLongSymbol(table);
}

// A code longer than the lookahead, all of whose 16 bits are in the buffer.
int HuffmanDecoder::DecodeLongSymbol(const DerivedDecodingTable &table) {
    const std::uint32_t bits = Peek(16);
    int length = kLookBits + 1;
    auto code = static_cast<std::int32_t>(bits >> (16 - length));
    while (code > table.maxCode[length]) {
        if (++length > 16)
            throw Error();
        code = static_cast<std::int32_t>(bits >> (16 - length));
    }
    bitCount_ -= length;
    return SymbolOf(table, length, code);
}

int HuffmanDecoder::DecodeSymbolBitwise(const DerivedDecodingTable &table) {
    auto code = static_cast<std::int32_t>(GetBits(1));
    int length = 1;
    while (code > table.maxCode[length]) {
        if (++length > 16)
            throw Error();
        code = (code << 1) | static_cast<std::int32_t>(GetBits(1));
    }
    return SymbolOf(table, length, code);
}

// Most codes and their value bits fit the lookahead together: one look per coefficient.
// Takes the entry's bits; null when the next bits need the symbol path.
const DerivedDecodingTable::Coefficient *HuffmanDecoder::TakeCoefficient(const DerivedDecodingTable &table) {
    if (bitCount_ < 32)
        Fill();
    if (bitwise_ || bitCount_ < kLookBits)
        return nullptr;
    const DerivedDecodingTable::Coefficient &c = table.coefficients[Peek(kLookBits)];
    if (c.bits == 0)
        return nullptr;
    bitCount_ -= c.bits;
    return &c;
}

int HuffmanDecoder::DecodeDifference(const DerivedDecodingTable &dc) {
    if (const DerivedDecodingTable::Coefficient *c = TakeCoefficient(dc))
        return c->value;
    const int size = DecodeSymbol(dc) & 15;
    return size == 0 ? 0 : Extend(GetBits(size), size);
}

bool HuffmanDecoder::DecodeBlock(std::int16_t *block, int scanIndex) {
    const ScanComponent &sc = scan_[scanIndex];
    const std::uint8_t *zigzag = zigzag_.data();
    // Kept to 16 bits like the coefficients, so corrupt data cannot overflow it.
    predictions_[scanIndex] = static_cast<std::int16_t>(predictions_[scanIndex] + DecodeDifference(*sc.dc));
    block[0] = predictions_[scanIndex];
    const DerivedDecodingTable &ac = *sc.ac;
    bool any = false; // size 0 is no coefficient, so every one written is non-zero
    for (int k = 1; k < 64;) {
        if (const DerivedDecodingTable::Coefficient *c = TakeCoefficient(ac)) {
            k += c->run;
            if (k > 63) {
                if (c->run == kEndOfBlockRun)
                    break;
                throw Error();
            }
            block[zigzag[k]] = c->value;
            any = true;
            ++k;
            continue;
        }
        const int symbol = DecodeSymbol(ac);
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            if (symbol == 0xF0 && k <= 47) {
                k += 16;
                continue;
            }
            break;
        }
        k += run;
        if (k > 63)
            throw Error();
        block[zigzag[k]] = static_cast<std::int16_t>(Extend(GetBits(size), size));
        any = true;
        ++k;
    }
    return any;
}

void HuffmanDecoder::GiveBackBytes() {
    const int whole = bitCount_ / 8;
    for (int i = 0; i < whole; ++i) {
        const auto byte = static_cast<std::uint8_t>(buffer_ >> (8 * i));
        if (byte == 0xFF)
            in_.Unget(0x00);
        in_.Unget(byte);
        bitCount_ -= 8;
    }
}

// The bytes still buffered hold no marker, so the search for the restart marker would pass
// over them anyway: they are dropped rather than given back.
void HuffmanDecoder::ProcessRestart() {
    bitCount_ = 0;
    buffer_ = 0;
    stopped_ = false;
    if (NextMarker(in_) != 0xD0 + nextRestart_)
        throw Error();
    nextRestart_ = (nextRestart_ + 1) & 7;
    ResetPredictors();
    restartCountdown_ = restartInterval_;
}

unsigned HuffmanDecoder::DecodeMcu(std::int16_t *coefficients) {
    if (restartInterval_ != 0) {
        if (restartCountdown_ == 0)
            ProcessRestart();
        --restartCountdown_;
    }
    unsigned withAc = 0;
    for (std::size_t s = 0; s < scan_.size(); ++s)
        for (int b = scan_[s].firstBlock; b < scan_[s].firstBlock + scan_[s].blockCount; ++b)
            if (DecodeBlock(coefficients + b * 64, static_cast<int>(s)))
                withAc |= 1u << b;
    return withAc;
}

} // namespace Pelcodo::detail
