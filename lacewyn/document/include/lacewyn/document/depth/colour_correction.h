#pragma once
// The colour-correction record of the archive: five integers under the class name
// "CColorCorrection", schema 1.
#include <array>
#include <cstdint>
#include <memory>

namespace lacewyn {

class Archive;

class CColorCorrection {
public:
    static constexpr char kClassName[] = "CColorCorrection";
    static constexpr uint16_t kSchema = 1;

    // Five little-endian int32, in order.
    void Serialize(Archive &archive);

    // Zero until set, so a default record stores zeros.
    std::array<int32_t, 5> values{};
};

// The class reference, then the record.
void WriteColorCorrection(Archive &archive, CColorCorrection &record);
// Null for a null object; another class, or an object referred to again, is a bad format.
std::unique_ptr<CColorCorrection> ReadColorCorrection(Archive &archive);

} // namespace lacewyn
