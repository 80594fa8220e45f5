#pragma once
// The seed stack of a scan-line flood fill: points pushed and popped in last-in, first-out order
// over one growing vector, so a fill allocates only when it reaches a new depth.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

namespace platform::scanfill {

struct SeedPoint {
    int32_t x;
    int32_t y;
};

class Stack {
public:
    // No more memory for a push.
    struct FaultOfMemory : std::exception {
        const char *what() const noexcept override { return "seed stack out of memory"; }
    };
    // A pop from an empty stack.
    struct Range : std::exception {
        const char *what() const noexcept override { return "seed stack empty"; }
    };

    Stack() = default;
    // Room for count seeds from the start.
    explicit Stack(size_t count) {
        try {
            seeds_.reserve(count);
        } catch (const std::bad_alloc &) {
            throw FaultOfMemory();
        } catch (const std::length_error &) {
            throw FaultOfMemory();
        }
    }

    void Push(int32_t x, int32_t y) {
        try {
            seeds_.push_back({x, y});
        } catch (const std::bad_alloc &) {
            throw FaultOfMemory();
        } catch (const std::length_error &) {
            throw FaultOfMemory();
        }
    }

    SeedPoint Pop() {
        if (seeds_.empty())
            throw Range();
        const SeedPoint top = seeds_.back();
        seeds_.pop_back();
        return top;
    }

    bool Empty() const { return seeds_.empty(); }
    size_t Count() const { return seeds_.size(); }
    // Empties the stack and keeps its room.
    void Clear() { seeds_.clear(); }

private:
    std::vector<SeedPoint> seeds_;
};

} // namespace platform::scanfill
