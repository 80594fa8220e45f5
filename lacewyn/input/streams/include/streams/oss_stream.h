#pragma once
#include <pelcodo/ostream.h>

#include <cstdint>
#include <cstdio>

// The codec's output stream over an open file, which stays the caller's to close after the
// coder is deleted. A short write or a failed flush throws Pelcodo::Error, so a full disk
// never passes for a complete file.
class OSSStream final : public Pelcodo::OStream {
public:
    explicit OSSStream(std::FILE *file) : file_(file) {}

    void Write(const void *data, unsigned length) override;
    void Finish() override;

    std::uint64_t Count() const { return count_; }

private:
    std::FILE *file_;
    std::uint64_t count_ = 0;
};
