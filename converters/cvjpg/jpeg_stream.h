#pragma once
// libjpeg's source and destination managers over imgxio's stream. The end of the file is not an
// error to libjpeg (it reads on as if the picture ended), so it is remembered here and the
// converter refuses the picture.
#include <stream_reader.h>
#include <stream_writer.h>

#include <jpeglib.h>

namespace cvjpg {

struct JpegSource {
    jpeg_source_mgr manager;
    converters::StreamReader *reader = nullptr;
    bool endOfFile = false;
};

struct JpegDestination {
    jpeg_destination_mgr manager;
    converters::StreamWriter *writer = nullptr;
    JOCTET buffer[16384];
};

void AttachSource(jpeg_decompress_struct &decoder, JpegSource &source, converters::StreamReader &reader);
void AttachDestination(jpeg_compress_struct &encoder, JpegDestination &destination,
                       converters::StreamWriter &writer);

} // namespace cvjpg
