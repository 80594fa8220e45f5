#pragma once
// Back stitches between grid points and French knots on half cells, and the owning arrays that
// keep at most one of each per position. Their y coordinates count down from the chart's top,
// unlike the grid rows.
#include <lacewyn/document/model/display_mode.h>
#include <lacewyn/document/model/floss_color.h>

#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QFont;

namespace lacewyn {

class Archive;

// Only the reader of "Lacewyn30" projects reads the old five-value back stitches.
enum class BackStitchForm { Current, Old };

struct CBackStitch {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t floss = -1;
    const FlossArray *flosses = nullptr; // the pattern's array itself; not owned, not stored
    int32_t thickness = 1;

    CBackStitch() = default;
    CBackStitch(int x1, int y1, int x2, int y2, int floss, int thickness, const FlossArray *flosses)
        : x1(x1), y1(y1), x2(x2), y2(y2), floss(floss), flosses(flosses), thickness(thickness) {}

    static constexpr char kClassName[] = "CBackStitch";
    void Serialize(Archive &archive, BackStitchForm form = BackStitchForm::Current);
    // A pen 2 x thickness wide in the floss colour.
    void Draw(QPainter &painter, int cellWidth, int cellHeight, int shiftX, int shiftY, int originX,
              int originY) const;
};

struct CFrenchKnot {
    int32_t x = 0, y = 0;
    int32_t floss = -1;
    const FlossArray *flosses = nullptr;
    int32_t value = 1;

    CFrenchKnot() = default;
    CFrenchKnot(int x, int y, int floss, int value, const FlossArray *flosses)
        : x(x), y(y), floss(floss), flosses(flosses), value(value) {}

    static constexpr char kClassName[] = "CFrenchKnot";
    void Serialize(Archive &archive);
    // displayMode: a DisplayMode; the knot shows its floss's symbol in the symbol modes.
    void Draw(QPainter &painter, int cellWidth, int cellHeight, int shiftX, int shiftY, int displayMode,
              const QFont *font, int originX, int originY) const;
    QRect GetRect(int cellWidth, int cellHeight, int shiftX, int shiftY, int originX, int originY) const;
};

// The first index of each key among an array's elements. A copy starts empty: the array it
// belongs to rebuilds it before use.
class FirstIndexOfKey {
public:
    using Key = std::array<int32_t, 4>;

    FirstIndexOfKey() = default;
    FirstIndexOfKey(const FirstIndexOfKey &) {}
    FirstIndexOfKey &operator=(const FirstIndexOfKey &) {
        Clear();
        return *this;
    }
    FirstIndexOfKey(FirstIndexOfKey &&) noexcept = default;
    FirstIndexOfKey &operator=(FirstIndexOfKey &&) noexcept = default;

    void Clear() { firsts_.clear(); }
    // The index kept for key, or index when key is new; second: whether it was new.
    std::pair<int, bool> Insert(const Key &key, int index) {
        const auto [found, added] = firsts_.try_emplace(key, index);
        return {found->second, added};
    }

private:
    struct Hash {
        size_t operator()(const Key &key) const noexcept {
            uint64_t hash = 0x9E3779B97F4A7C15ull;
            for (int32_t value : key) {
                hash = (hash ^ static_cast<uint32_t>(value)) * 0xBF58476D1CE4E5B9ull;
                hash ^= hash >> 29;
            }
            return static_cast<size_t>(hash);
        }
    };
    std::unordered_map<Key, int, Hash> firsts_;
};

// An owning array of elements, stored as the framework's object array.
template <typename Element> class ElementArray {
public:
    ElementArray() = default;
    ElementArray(const ElementArray &other) { *this = other; }
    ElementArray &operator=(const ElementArray &other) {
        if (this != &other) {
            items_.clear();
            for (const auto &item : other.items_)
                items_.push_back(std::make_unique<Element>(*item));
            touched_ = true;
        }
        return *this;
    }
    ElementArray(ElementArray &&other) noexcept : items_(std::move(other.items_)) {
        other.items_.clear();
        other.touched_ = true;
    }
    ElementArray &operator=(ElementArray &&other) noexcept {
        if (this != &other) {
            items_ = std::move(other.items_);
            other.items_.clear();
            touched_ = other.touched_ = true;
        }
        return *this;
    }

    int GetSize() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // Checked: throws InvalidArgument outside the array.
    Element &At(int index);
    const Element &At(int index) const;
    void Append(std::unique_ptr<Element> element) {
        touched_ = true;
        items_.push_back(std::move(element));
    }
    void RemoveAt(int index);
    void RemoveAll() {
        touched_ = true;
        items_.clear();
    }
    // Points every element at the pattern's floss array (after loading or copying).
    void SetFlossArray(const FlossArray *flosses) {
        for (auto &item : items_)
            item->flosses = flosses;
    }
    auto begin() {
        touched_ = true;
        return items_.begin();
    }
    auto end() {
        touched_ = true;
        return items_.end();
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    // Appends element unless an element of the same key is there; answers the index of the element
    // that now stands for it and whether element was appended. Every change other than these
    // appends goes through a non-const member and marks the key index for rebuilding.
    template <typename KeyOf> std::pair<int, bool> AddKeyed(std::unique_ptr<Element> &element, KeyOf keyOf) {
        if (touched_) {
            keys_.Clear();
            for (size_t i = 0; i < items_.size(); ++i)
                keys_.Insert(keyOf(*items_[i]), static_cast<int>(i));
            touched_ = false;
        }
        const auto [index, added] = keys_.Insert(keyOf(*element), static_cast<int>(items_.size()));
        if (added)
            items_.push_back(std::move(element));
        return {index, added};
    }

    std::vector<std::unique_ptr<Element>> items_;

private:
    FirstIndexOfKey keys_;
    bool touched_ = true;
};

class CBSObArray : public ElementArray<CBackStitch> {
public:
    // A stitch with the same end points (either way round) takes the new floss and thickness;
    // answers the index of the stitch that now stands for it.
    int AddUnique(std::unique_ptr<CBackStitch> stitch);
    void Serialize(Archive &archive, BackStitchForm form = BackStitchForm::Current);
};

class CFKObArray : public ElementArray<CFrenchKnot> {
public:
    // A knot at the same place takes the new floss only; answers its index.
    int AddKnot(std::unique_ptr<CFrenchKnot> knot);
    void Serialize(Archive &archive);
};

} // namespace lacewyn
