#pragma once
// Driving a reader converter into a sink: the whole read and the thumbnail read.
#include "errors.h"

#include <imgxio/imgxio.h>

#include <string>

namespace imgxio {

class Registry;

// Reads the file (already opened as `stream`) through converter `index` into the sink.
Failure ReadIntoSink(const Registry &registry, int index, IOStream &stream, const std::string &fileName,
                     CAbstractReadWA *sink, QWidget *owner, int accepted, CProgress *progress,
                     char **passThrough, int passThroughValue);

// The checks a reader's announcement must pass (code 4 when it fails).
bool AnnouncementValid(const ConvImageParams &params);

} // namespace imgxio
