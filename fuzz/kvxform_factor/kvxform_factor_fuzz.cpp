// Feeds arbitrary integers and doubles through every way of building, combining and applying a
// factor or a transform. Only the library's two exception families may come out.
#include <kvxform/exceptions.h>
#include <kvxform/kvxform.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    template <typename T> T take() {
        T value{};
        size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

XFFACT makeFactor(Input& in) {
    switch (in.take<uint8_t>() % 3) {
    case 0:
        return XFFACT(in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>());
    case 1:
        return XFFACT(in.take<double>(), in.take<double>());
    default:
        return XFFACT();
    }
}

void applyFactor(const XFFACT& f, Input& in) {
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

void step(Input& in) {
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    while (!in.empty()) {
        try {
            step(in);
        } catch (const xfexcept&) {
        } catch (const xfol_overflow&) {
        }
    }
    return 0;
}
