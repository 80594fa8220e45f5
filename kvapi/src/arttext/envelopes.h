#pragma once
// Art-text envelopes: a text fragment rasterised into a mask and re-sampled, pixel by pixel
// through an inverse map, into a mask bent into an arc, trapezium, rotated band, wave, arch,
// bowl or octagon. Fixed point values use 2048 for 1.0; products are taken in 64 bits and
// integer divisions truncate toward zero.
#include <kvfrg/kvfrg.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kvapi::arttext {

enum EnvelopeCode : int { kEnvelopeDone = 0, kEnvelopeFailed = 16, kEnvelopeNoSource = 256 };

class T2M {
public:
    virtual ~T2M() = default;
    // The warped mask of source in result (owned by the caller); 0, 16 or 256. A source that
    // covers nothing (a text of spaces) gives no result and 0.
    virtual int MakeMask(FRAGMENT source, FRAGMENT *result) = 0;
};

// The plain rasterised text.
class T2M_SIMPLE : public T2M {
public:
    int MakeMask(FRAGMENT source, FRAGMENT *result) override;
};

// A source pixel of the result pixel, or none outside the source.
struct SourcePixel {
    int64_t u;
    int64_t v;
};
using MappedPixel = std::optional<SourcePixel>;

class T2M_COMPLEX : public T2M {
public:
    int MakeMask(FRAGMENT source, FRAGMENT *result) override;
    // Answers 1; nothing asks it.
    virtual int Query() const { return 1; }
    // The output rectangle and map for a source rectangle (x, y, width, height both above 0).
    virtual int Prepare(const VXRect &source);
    virtual VXRect OutputRect(const VXRect &source) const = 0;
    virtual MappedPixel Map(int64_t row, int64_t column) const = 0;

protected:
    int64_t sw_ = 0;
    int64_t sh_ = 0;
};

// ---- Trapeziums: the height (horizontal) or width (vertical) changes across the text.
class T2M_TRAPEZIUM : public T2M_COMPLEX {
protected:
    T2M_TRAPEZIUM(int64_t a, int64_t b, int64_t c) : a_(a), b_(b), c_(c) {}
    int64_t a_, b_, c_;
    int64_t start_ = 0, end_ = 0, slope_ = 0, r0_ = 0, dk_ = 0, k0_ = 0;
};

class T2M_HTRAPEZIUM : public T2M_TRAPEZIUM {
public:
    int Prepare(const VXRect &source) override;
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;

protected:
    using T2M_TRAPEZIUM::T2M_TRAPEZIUM;
};

class T2M_VTRAPEZIUM : public T2M_TRAPEZIUM {
public:
    int Prepare(const VXRect &source) override;
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;

protected:
    using T2M_TRAPEZIUM::T2M_TRAPEZIUM;
};

#define KV_T2M_CONSTANT_SHAPE(name, base, ...)                                                               \
    class name : public base {                                                                               \
    public:                                                                                                  \
        name() : base(__VA_ARGS__) {}                                                                        \
    };

KV_T2M_CONSTANT_SHAPE(T2M_HT0, T2M_HTRAPEZIUM, 2048, 1229, 1229)
KV_T2M_CONSTANT_SHAPE(T2M_HT1, T2M_HTRAPEZIUM, 1229, 2048, -1228)
KV_T2M_CONSTANT_SHAPE(T2M_HT2, T2M_HTRAPEZIUM, 2048, 1024, 0)
KV_T2M_CONSTANT_SHAPE(T2M_HT3, T2M_HTRAPEZIUM, 1024, 2048, 0)
KV_T2M_CONSTANT_SHAPE(T2M_HT4, T2M_HTRAPEZIUM, 2048, 2048, 2458)
KV_T2M_CONSTANT_SHAPE(T2M_HT5, T2M_HTRAPEZIUM, 2048, 2048, -2457)
KV_T2M_CONSTANT_SHAPE(T2M_HT6, T2M_HTRAPEZIUM, 410, 2048, 0)
KV_T2M_CONSTANT_SHAPE(T2M_HT7, T2M_HTRAPEZIUM, 2048, 410, 0)
KV_T2M_CONSTANT_SHAPE(T2M_VT0, T2M_VTRAPEZIUM, 2048, 1024, 0)
KV_T2M_CONSTANT_SHAPE(T2M_VT1, T2M_VTRAPEZIUM, 1024, 2048, 0)
KV_T2M_CONSTANT_SHAPE(T2M_VT2, T2M_VTRAPEZIUM, 2048, 410, 0)
KV_T2M_CONSTANT_SHAPE(T2M_VT3, T2M_VTRAPEZIUM, 410, 2048, 0)

// ---- Rotations about the source's bottom-left corner, angles in tenths of a degree.
class T2M_ROTATE : public T2M_COMPLEX {
public:
    int Prepare(const VXRect &source) override;
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;

protected:
    explicit T2M_ROTATE(int angle) : angle_(angle) {}
    int angle_;
    int64_t sine_ = 0, cosine_ = 0;
    int64_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, sx_ = 0, baseline_ = 0;
};

KV_T2M_CONSTANT_SHAPE(T2M_UP30, T2M_ROTATE, 300)
KV_T2M_CONSTANT_SHAPE(T2M_UP45, T2M_ROTATE, 450)
KV_T2M_CONSTANT_SHAPE(T2M_DOWN30, T2M_ROTATE, -300)
KV_T2M_CONSTANT_SHAPE(T2M_DOWN45, T2M_ROTATE, -450)

// ---- Quarter turns and the octagon.
class T2M_ARROWUP : public T2M_COMPLEX {
public:
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;
};

class T2M_ARROWDOWN : public T2M_COMPLEX {
public:
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;
};

class T2M_STOPSIGN : public T2M_COMPLEX {
public:
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;
};

// ---- Ring sectors of inner radius R and thickness D, angles in tenths of a degree.
struct CircleParameters {
    int64_t beta;  // start angle
    int64_t alpha; // end angle
    int64_t radius;
    int64_t thickness;
};

class T2M_CIRCLE : public T2M_COMPLEX {
public:
    int Prepare(const VXRect &source) override;
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;
    virtual CircleParameters Parameters(int64_t sw, int64_t sh) const;

protected:
    // denominator: 1800 or 3600, the share of pi in the radius rule;
    // turned: the text is read upside down; thick: thickness 3sh/2 instead of sh.
    T2M_CIRCLE(int64_t denominator, bool turned, bool thick)
        : denominator_(denominator), turned_(turned), thick_(thick) {}
    int64_t denominator_;
    bool turned_;
    bool thick_;
    CircleParameters p_{};
    int64_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

KV_T2M_CONSTANT_SHAPE(T2M_CIRCLE1, T2M_CIRCLE, 1800, false, false)
KV_T2M_CONSTANT_SHAPE(T2M_CIRCLE2, T2M_CIRCLE, 1800, true, false)
KV_T2M_CONSTANT_SHAPE(T2M_CIRCLE3, T2M_CIRCLE, 3600, false, false)
KV_T2M_CONSTANT_SHAPE(T2M_CIRCLE4, T2M_CIRCLE, 1800, false, true)
KV_T2M_CONSTANT_SHAPE(T2M_CIRCLE5, T2M_CIRCLE, 1800, true, true)
KV_T2M_CONSTANT_SHAPE(T2M_CIRCLE6, T2M_CIRCLE, 3600, false, true)

// ---- Texts squeezed, column by column, between an upper curve U and a lower curve L.
class T2M_FUNCTION {
public:
    virtual ~T2M_FUNCTION() = default;
    virtual void PrepareFunction(const VXRect &source) = 0;
    virtual void FillUpper(std::vector<int64_t> &upper) const = 0;
    virtual void FillLower(std::vector<int64_t> &lower) const = 0;
};

class T2M_PARABOLA_FUNCTION : public virtual T2M_FUNCTION {
public:
    void PrepareFunction(const VXRect &source) override;
    void FillUpper(std::vector<int64_t> &upper) const override;
    void FillLower(std::vector<int64_t> &lower) const override;

protected:
    explicit T2M_PARABOLA_FUNCTION(int variant) : variant_(variant) {}
    int variant_;
    int64_t a1_ = 0, b1_ = 0, c1_ = 0, a2_ = 0, b2_ = 0, c2_ = 0, count_ = 0;
};

KV_T2M_CONSTANT_SHAPE(T2M_PAR1, T2M_PARABOLA_FUNCTION, 1)
KV_T2M_CONSTANT_SHAPE(T2M_PAR2, T2M_PARABOLA_FUNCTION, 2)
KV_T2M_CONSTANT_SHAPE(T2M_PAR3, T2M_PARABOLA_FUNCTION, 3)
KV_T2M_CONSTANT_SHAPE(T2M_PAR4, T2M_PARABOLA_FUNCTION, 4)
KV_T2M_CONSTANT_SHAPE(T2M_PAR5, T2M_PARABOLA_FUNCTION, 5)
KV_T2M_CONSTANT_SHAPE(T2M_PAR6, T2M_PARABOLA_FUNCTION, 6)
KV_T2M_CONSTANT_SHAPE(T2M_PAR7, T2M_PARABOLA_FUNCTION, 7)
KV_T2M_CONSTANT_SHAPE(T2M_PAR8, T2M_PARABOLA_FUNCTION, 8)

class T2M_SINE_FUNCTION : public virtual T2M_FUNCTION {
public:
    void PrepareFunction(const VXRect &source) override;
    void FillUpper(std::vector<int64_t> &upper) const override;
    void FillLower(std::vector<int64_t> &lower) const override;

protected:
    explicit T2M_SINE_FUNCTION(int direction) : direction_(direction) {}
    VXRect source_{};
    int direction_;
};

class T2M_YLINEAR : public T2M_COMPLEX, public virtual T2M_FUNCTION {
public:
    int Prepare(const VXRect &source) override;
    VXRect OutputRect(const VXRect &source) const override;
    MappedPixel Map(int64_t row, int64_t column) const override;

protected:
    std::vector<int64_t> upper_;
    std::vector<int64_t> lower_;
};

#define KV_T2M_CURVE_SHAPE(name, curve, ...)                                                                 \
    class name : public T2M_YLINEAR, public curve {                                                          \
    public:                                                                                                  \
        name() : curve(__VA_ARGS__) {}                                                                       \
    };

KV_T2M_CURVE_SHAPE(T2M_PARTEXT1, T2M_PARABOLA_FUNCTION, 1)
KV_T2M_CURVE_SHAPE(T2M_PARTEXT2, T2M_PARABOLA_FUNCTION, 2)
KV_T2M_CURVE_SHAPE(T2M_PARTEXT3, T2M_PARABOLA_FUNCTION, 3)
KV_T2M_CURVE_SHAPE(T2M_PARTEXT4, T2M_PARABOLA_FUNCTION, 4)
KV_T2M_CURVE_SHAPE(T2M_PARTEXT5, T2M_PARABOLA_FUNCTION, 5)
KV_T2M_CURVE_SHAPE(T2M_PARTEXT6, T2M_PARABOLA_FUNCTION, 6)
KV_T2M_CURVE_SHAPE(T2M_PARTEXT7, T2M_PARABOLA_FUNCTION, 7)
KV_T2M_CURVE_SHAPE(T2M_PARTEXT8, T2M_PARABOLA_FUNCTION, 8)
KV_T2M_CURVE_SHAPE(T2M_SINETEXT1, T2M_SINE_FUNCTION, 1)
KV_T2M_CURVE_SHAPE(T2M_SINETEXT2, T2M_SINE_FUNCTION, -1)

#undef KV_T2M_CURVE_SHAPE
#undef KV_T2M_CONSTANT_SHAPE

// The envelope of a shape index (0 or any unknown index: the plain text); null when it cannot
// be made.
std::unique_ptr<T2M> MakeEnvelope(int shape);

} // namespace kvapi::arttext
