/*
 * Joins libjpeg's input and output callbacks to the converter's stream reader and writer. On the
 * way in, libjpeg is pointed straight at the spans the reader hands out; on the way out, it fills
 * a fixed buffer that is passed to the writer when full and once more at the end. Neither
 * direction reports a stream failure to libjpeg: callers must look at endOfFile or at the writer
 * after their library calls.
 */
#include "jpeg_stream.h"

#include <algorithm>

namespace cvjpg {

namespace {

// What libjpeg reads after the end of the file: an end-of-image marker, so it stops there.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// The cast holds only while manager stays the first member of JpegSource; the same goes for
// JpegDestination below.
JpegSource &SourceOf(j_decompress_ptr decoder) {
    return *reinterpret_cast<JpegSource *>(decoder->src);
}

JpegDestination &DestinationOf(j_compress_ptr encoder) {
    return *reinterpret_cast<JpegDestination *>(encoder->dest);
}

void StartSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr decoder) {
    JpegSource &source = SourceOf(decoder);
    const auto [bytes, count] = source.reader->NextSpan();
    if (count == 0) {
        source.endOfFile = true;
        source.manager.next_input_byte = kEndOfImage;
        source.manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    source.manager.next_input_byte = bytes;
    source.manager.bytes_in_buffer = count;
    return TRUE;
}

// A skip may cross spans: with 100 bytes left, a skip of 250 uses those up, refills, and takes 150
// from the next span.
void SkipSource(j_decompress_ptr decoder, long count) {
    JpegSource &source = SourceOf(decoder);
    while (count > 0) {
        if (source.manager.bytes_in_buffer == 0)
            FillSource(decoder);
        const size_t step = std::min<size_t>(static_cast<size_t>(count), source.manager.bytes_in_buffer);
        source.manager.next_input_byte += step;
        source.manager.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
        // Past the end each refill yields just the two marker bytes, so a large bogus count would
        // otherwise be worked off two at a time.
        if (source.endOfFile)
            return;
    }
}

void EndSource(j_decompress_ptr) {}

void StartDestination(j_compress_ptr encoder) {
    JpegDestination &destination = DestinationOf(encoder);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = sizeof destination.buffer;
}

// A failed write is remembered by the writer; the encoder goes on and the converter reports it.
boolean EmptyDestination(j_compress_ptr encoder) {
    JpegDestination &destination = DestinationOf(encoder);
    // Writes the full buffer whatever free_in_buffer says, as libjpeg requires of this callback.
    destination.writer->Write(destination.buffer, sizeof destination.buffer);
    StartDestination(encoder);
    return TRUE;
}

void EndDestination(j_compress_ptr encoder) {
    JpegDestination &destination = DestinationOf(encoder);
    // Only the used part goes out: with 16000 of 16384 bytes free, 384 are written.
    destination.writer->Write(destination.buffer,
                              sizeof destination.buffer - destination.manager.free_in_buffer);
    destination.writer->Flush();
}

} // namespace

void AttachSource(jpeg_decompress_struct &decoder, JpegSource &source, converters::StreamReader &reader) {
    source.reader = &reader;
    source.endOfFile = false;
    source.manager.init_source = StartSource;
    source.manager.fill_input_buffer = FillSource;
    source.manager.skip_input_data = SkipSource;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = EndSource;
    // An empty buffer makes libjpeg's first read call FillSource.
    source.manager.next_input_byte = nullptr;
    source.manager.bytes_in_buffer = 0;
    decoder.src = &source.manager;
}

void AttachDestination(jpeg_compress_struct &encoder, JpegDestination &destination,
                       converters::StreamWriter &writer) {
    destination.writer = &writer;
    destination.manager.init_destination = StartDestination;
    destination.manager.empty_output_buffer = EmptyDestination;
    destination.manager.term_destination = EndDestination;
    encoder.dest = &destination.manager;
}

} // namespace cvjpg
