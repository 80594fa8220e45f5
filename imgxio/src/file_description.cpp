/*
 * Opens a picture, finds and loads its reader, then keeps both stream and library alive so the
 * reader can be asked for the image count, a record and a detail view. Open must succeed before
 * Describe or ShowDetails, which use the library and stream it left behind. Failures are returned
 * to the caller, not shown here.
 */
#include "file_description.h"

#include "reader_choice.h"
#include "registry.h"
#include "text.h"

#include <cstring>

namespace imgxio {

FileDescription::FileDescription(const Registry &registry) : registry_(registry) {}

bool FileDescription::Open(const std::string &path, DescribeFailure &why) {
    if (!stream_.OpenRead(path)) {
        why = {Own(kConvCannotOpen), path};
        return false;
    }
    const int index = ChooseReader(registry_, stream_, path, -1);
    if (index < 0) {
        why = {Own(kConvUnknownFormat), path};
        return false;
    }
    const ConverterEntry *entry = registry_.At(index);
    if (!entry || !library_.Load(entry->path)) {
        why = {Own(kConvNoMemory), path};
        return false;
    }
    // Kept because a missing export is reported under the library's path, not the picture's.
    converterPath_ = entry->path;
    // These values stand for readers without the multi-image capability, which are not asked for a
    // count.
    count_ = 1;
    firstOnly_ = 0;
    if (!(entry->info.capabilities & kConvMultiImage))
        return true;
    auto imageCount = library_.Find<RDGetImageCountFn>("RDGetImageCount");
    if (!imageCount) {
        why = {Own(kWrongConverter), converterPath_};
        return false;
    }
    // Choosing the reader may have moved the position, and each call into the reader starts at
    // offset 0.
    stream_.Seek(0, 0, nullptr);
    if (int rc = GuardedCall(imageCount, static_cast<IOStream *>(&stream_), registry_.IniPath().c_str(),
                             &count_, &firstOnly_);
        rc != 0) {
        why = {FromConverter(rc), path, true};
        return false;
    }
    // A reader can return success and still count nothing; that is a failure too, so Count() is at
    // least 1 after a successful Open.
    if (count_ < 1) {
        why = {Own(kConvNoImages), path};
        return false;
    }
    return true;
}

bool FileDescription::Describe(int image, ConvImageInfo &info, DescribeFailure &why) {
    // The record may hold old data, and a reader need not fill both texts.
    std::memset(info.formatName, 0, sizeof info.formatName);
    std::memset(info.compression, 0, sizeof info.compression);
    info.imageCount = static_cast<uint16_t>(count_);
    info.imageIndex = static_cast<uint16_t>(image);
    info.resolutionUnit = 0;
    info.hasDetails = 0;
    auto imageInfo = library_.Find<RDGetImageInfoFn>("RDGetImageInfo");
    if (!imageInfo) {
        why = {Own(kWrongConverter), converterPath_};
        return false;
    }
    stream_.Seek(0, 0, nullptr);
    if (int rc = GuardedCall(imageInfo, static_cast<IOStream *>(&stream_), image, registry_.IniPath().c_str(),
                             &info);
        rc != 0) {
        // The name stays empty, so a table text with %s is shown without a title.
        why = {FromConverter(rc), {}, true};
        return false;
    }
    TerminateField(info.formatName, sizeof info.formatName);
    TerminateField(info.compression, sizeof info.compression);
    return true;
}

int FileDescription::ShowDetails(QWidget *owner, ConvImageInfo &info) {
    auto details = library_.Find<RDShowDetailsFn>("RDShowDetails");
    if (!details)
        return kWrongConverter;
    stream_.Seek(0, 0, nullptr);
    return GuardedCall(details, static_cast<void *>(owner), static_cast<IOStream *>(&stream_),
                       registry_.IniPath().c_str(), &info);
}

} // namespace imgxio
