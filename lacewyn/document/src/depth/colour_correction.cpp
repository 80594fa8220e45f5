/*
 * Stores a colour correction in an archive as a tagged object and reads it back into a new record
 * that the caller owns, or null for a null tag.
 */
#include <lacewyn/document/depth/colour_correction.h>

#include <platform/archive/archive.h>

namespace lacewyn {

void CColorCorrection::Serialize(Archive &archive) {
    // One loop serves both directions, so the order and number of the values are themselves the
    // stored format.
    for (int32_t &value : values) {
        if (archive.IsStoring())
            archive.WriteInt32(value);
        else
            value = archive.ReadInt32();
    }
}

void WriteColorCorrection(Archive &archive, CColorCorrection &record) {
    archive.WriteObjectTag(CColorCorrection::kClassName, CColorCorrection::kSchema);
    record.Serialize(archive);
}

std::unique_ptr<CColorCorrection> ReadColorCorrection(Archive &archive) {
    Archive::ObjectTag tag;
    try {
        tag = archive.ReadObjectTag(CColorCorrection::kClassName, CColorCorrection::kSchema);
    } catch (const ArchiveException &error) {
        // Only a wrong class is turned into a format error; other archive failures keep their own
        // cause.
        if (error.cause() == ArchiveException::BadClass)
            Archive::Fail(ArchiveException::BadFormat, error.what());
        throw;
    }
    if (tag == Archive::ObjectTag::Null)
        return nullptr;
    if (tag == Archive::ObjectTag::Reference)
        Archive::Fail(ArchiveException::BadFormat, "a colour correction referred to again");
    auto record = std::make_unique<CColorCorrection>();
    record->Serialize(archive);
    return record;
}

} // namespace lacewyn
