#pragma once
// Driving a reader converter into a sink: the whole read and the thumbnail read.
#include "errors.h"

#include <imgxio/imgxio.h>

#include <cstdint>
#include <functional>
#include <string>

namespace imgxio {

class Registry;

struct PictureSize {
    int64_t width = 0, height = 0;
};
// The smallest picture a caller can use, given the whole picture's size.
using SmallestNeeded = std::function<PictureSize(int width, int height)>;

// Reads the file (already opened as `stream`) through converter `index` into the sink. With
// `smallest`, a reader that can gives a picture reduced towards that size instead of the whole.
Failure ReadIntoSink(const Registry &registry, int index, IOStream &stream, const std::string &fileName,
                     CAbstractReadWA *sink, QWidget *owner, int accepted, CProgress *progress,
                     char **passThrough, int passThroughValue, const SmallestNeeded *smallest = nullptr);

// ImExp_ReadFile for a caller that shrinks the picture itself: the sink may get a smaller
// picture than the file's, never one below `smallest`'s answer.
int ReadFileReduced(CAbstractReadWA *sink, const std::string &fileName, int accepted,
                    const SmallestNeeded &smallest);

// The checks a reader's announcement must pass (code 4 when it fails).
bool AnnouncementValid(const ConvImageParams &params);

} // namespace imgxio
