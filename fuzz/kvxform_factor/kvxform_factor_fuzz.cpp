// Feeds arbitrary integers and doubles through every way of building, combining and applying a
// factor or a transform, and stretches small test sites through such transforms. Only the
// library's two exception families may come out.
#include <kvxform/exceptions.h>
#include <kvxform/kvxform.h>
#include <kvxform/kvxfstr.h>
#include <kvxform_testing/byte_site.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Runs steps until the input is used up. A step either stretches one small site into another or
// builds two factors, combines them or tries a whole transform, and then applies the first factor
// to numbers and ranges. An exception of the two expected families ends only its own step, and the
// next one carries on from the bytes that remain.
class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    // Copies raw bytes, so any bit pattern can come out, NaN and infinity included for a double.
    // When fewer bytes remain than T needs, the rest stay zero: the last bytes 01 02 read as an
    // int32_t give 513 on a little-endian machine.
    template <typename T> T take() {
        T value{};
        size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

private:
    const uint8_t *data_;
    size_t size_;
};

XFFACT makeFactor(Input &in) {
    switch (in.take<uint8_t>() % 3) {
    case 0:
        return XFFACT(in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>());
    case 1:
        return XFFACT(in.take<double>(), in.take<double>());
    default:
        return XFFACT();
    }
}

void applyFactor(const XFFACT &f, Input &in) {
    int mode = in.take<uint8_t>();
    int32_t v = in.take<int32_t>();
    f.XForm(v, mode);
    v = in.take<int32_t>();
    f.RevXForm(v, mode);
    KV_RANGE r{in.take<int32_t>(), in.take<int32_t>()};
    f.XForm(r, mode);
    f.RevXForm(r, mode);
    double d = in.take<double>();
    f.XForm(d);
    f.RevXForm(d);
    KV_RANGED rd{in.take<double>(), in.take<double>()};
    f.XForm(rd);
    f.RevXForm(rd);
    (void)f.anum();
    (void)f.bnum();
    (void)f.den();
    (void)f.geta();
    (void)f.getb();
}

// Small coordinates, so a stretch stays within the test site's planes or just outside them.
int32_t small(Input &in) {
    // Gives -4 to 19, while the sites measure 1 to 16 each way, so edges fall on both sides of a
    // plane's borders. Byte 200 gives 200 % 24 - 4 = 4.
    return int32_t(in.take<uint8_t>() % 24) - 4;
}

// A stretch between two small sites through a transform built from the input; blocks are exact
// allocations, so a read or write outside one shows under the sanitizers.
void stretch(Input &in) {
    using namespace kvxform_testing;
    const KVXFROWFMT formats[] = {{1, 1, 1}, {3, 1, 3}, {3, 1, 4}, {3, 2, 6}};
    KVXFROWFMT format = formats[in.take<uint8_t>() % 4];
    BlockShape shape{in.take<uint8_t>() % 6, 1, BlockMemory::Copied};
    ByteSite source(in.take<uint8_t>() % 16 + 1, in.take<uint8_t>() % 16 + 1, {format}, shape);
    // Both sites share one format and block shape, but their sizes are chosen separately.
    ByteSite destination(in.take<uint8_t>() % 16 + 1, in.take<uint8_t>() % 16 + 1, {format}, shape);
    source.plane(0).fillPattern(1);
    // The corners are independent, so these rectangles may be empty or have left beyond right.
    RECT from{small(in), small(in), small(in), small(in)};
    RECT to{small(in), small(in), small(in), small(in)};
    RECT target{small(in), small(in), small(in), small(in)};
    KVXFSTR stretcher(KVXFORM(from, to), source, in.take<uint16_t>());
    stretcher.Stretch(destination, target, nullptr);
    // The repeated call makes the stretcher work again with whatever state the first pass left in
    // it.
    stretcher.Stretch(destination, target, nullptr);
}

void step(Input &in) {
    if (in.take<uint8_t>() % 4 == 0) {
        stretch(in);
        return;
    }
    // Both factors are built before the operation is chosen, even for the cases that use only f or
    // neither, so a throwing constructor ends the step here.
    XFFACT f = makeFactor(in);
    XFFACT g = makeFactor(in);
    switch (in.take<uint8_t>() % 6) {
    case 0:
        f = f * g;
        break;
    case 1:
        f *= g;
        break;
    case 2:
        // The numerator runs from -128 to 127, zero included.
        f = in.take<int8_t>() / f;
        break;
    case 3:
        f.shift(in.take<int32_t>());
        break;
    case 4:
        (void)(f == g);
        (void)(f != g);
        break;
    default: {
        RECT from{in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>()};
        RECT to{in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>()};
        KVXFORM t(from, to);
        int options = in.take<int32_t>();
        POINT p{in.take<int32_t>(), in.take<int32_t>()};
        t.XForm(p, options);
        t.RevXForm(p, options);
        // Starts from the very rectangle the transform was built on, so the first mapping works at
        // the edges that define it.
        RECT r = from;
        t.XForm(r, options);
        t.RevXForm(r, options);
        KV_RECTD rd{in.take<double>(), in.take<double>(), in.take<double>(), in.take<double>()};
        t.XForm(rd);
        t.RevXForm(rd);
        t.shift(in.take<int32_t>(), in.take<int32_t>());
        KVXFORM u = 1 / t;
        u *= t;
        (void)(u == t);
        break;
    }
    }
    applyFactor(f, in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    while (!in.empty()) {
        try {
            // Each step takes at least one byte before anything can throw, so the loop ends even
            // if every step fails. Any other exception type escapes and stops the run.
            step(in);
        } catch (const xfexcept &) {
        } catch (const xfol_overflow &) {
        }
    }
    return 0;
}
