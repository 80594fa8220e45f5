// Our baseline JPEG codec against libjpeg-turbo on one synthetic 4000 x 3000 photograph,
// single thread: q75, luma 2x1, standard tables, the fast integer DCT on both sides.
// libjpeg-turbo is measured with its SIMD and, in a forked child (JSIMD_FORCENONE=1 is read
// once per process), without it; the ratios, in processor time, are printed after the run.
#include "process_time.h"

#include <pelcodo/coder.h>
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// Soft shapes, gradients and fine grain, so that the coefficients look like a photograph's.
const std::vector<std::uint8_t> &Photo() {
    // Filled once, row by row with three interleaved bytes per pixel and no padding. The fixed
    // seed gives the same picture in each run of the program, so timings can be compared between
    // runs.
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(kWidth) * kHeight * 3);
        std::uint32_t seed = 12345;
        std::size_t at = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c) {
                    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The
                    // grain below takes the top byte, because the low bits of such a generator
                    // repeat after short periods.
                    seed = seed * 1664525u + 1013904223u;
                    // The divisors change with the channel (61, 74, 87 across and 47, 40, 33
                    // down), so the three channels do not simply repeat one another and chroma has
                    // content to code.
                    const double shape = 90 * std::sin(x / (61.0 + 13 * c)) * std::cos(y / (47.0 - 7 * c)) +
                                         40 * std::sin((x + y) / 211.0) + 60.0 * x / kWidth -
                                         30.0 * y / kHeight;
                    // Maps the top byte 0..255 to -8..8.
                    const double grain = static_cast<double>(seed >> 24) / 255.0 * 16 - 8;
                    // The sum can leave the byte range, up to about 128 + 90 + 40 + 60 + 8 = 326,
                    // and converting such a double to uint8_t would be undefined, so it is clamped
                    // first.
                    p[at++] = static_cast<std::uint8_t>(std::clamp(128 + shape + grain, 0.0, 255.0));
                }
        return p;
    }();
    return pixels;
}

// Collects the coder's output by appending to one vector, which the encoder function then moves
// out.
class MemorySink final : public Pelcodo::OStream {
public:
    void Write(const void *data, unsigned length) override {
        bytes.insert(bytes.end(), static_cast<const std::uint8_t *>(data),
                     static_cast<const std::uint8_t *>(data) + length);
    }
    void Finish() override {}
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> PelcodoEncode() {
    MemorySink sink;
    // Room for 4 MiB up front, so that growing the vector adds little to the measured encoding
    // time.
    sink.bytes.reserve(4 << 20);
    // The coder writes through a pointer to sink, so sink is declared first and outlives it. The
    // custom deleter returns the coder to the library that made it.
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, kWidth, kHeight, true, 75, true, true, 2, 300, 300),
        Pelcodo::DeleteCoder);
    const std::uint8_t *row = Photo().data();
    for (int y = 0; y < kHeight; ++y, row += kWidth * 3)
        coder->WriteRow(row);
    // A member of a local object is not moved implicitly; without std::move the whole stream would
    // be copied within the timed call.
    return std::move(sink.bytes);
}

std::size_t PelcodoDecode(const std::vector<std::uint8_t> &stream) {
    ISSStreamMem source(stream.data(), stream.size());
    std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(
        Pelcodo::CreateDecoder(&source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        Pelcodo::DeleteDecoder);
    std::size_t sum = 0;
    // Rows come one per call, from the top. One byte of each goes into the sum, at column y since
    // y stays below kWidth, which gives the decoding a used result at hardly any cost.
    for (int y = 0; y < kHeight; ++y)
        sum += static_cast<const std::uint8_t *>(decoder->ReadRow())[y % kWidth];
    return sum;
}

std::size_t LibjpegEncode() {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no return codes are
    // checked here.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, the library allocates the output with malloc and enlarges it
    // as needed. Both variables are final after jpeg_finish_compress, and the buffer is the
    // caller's to free.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand and overwrites the other settings, so quality, DCT
    // method and sampling have to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    cinfo.dct_method = JDCT_IFAST;
    // The defaults sample luma 2x2 for YCbCr; a vertical factor of 1 makes it 2x1, the same as on
    // the Pelcodo side.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    const std::uint8_t *row = Photo().data();
    for (int y = 0; y < kHeight; ++y, row += kWidth * 3) {
        // The library's row type is not const, but the compressor only reads from it.
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return size;
}

std::size_t LibjpegDecode(const std::vector<std::uint8_t> &stream) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set after jpeg_read_header, which fills in the default decoding parameters and would
    // overwrite earlier choices.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // output_width is valid only once jpeg_start_decompress has run.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(cinfo.output_width) * 3);
    std::size_t sum = 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {line.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        // jpeg_read_scanlines has already advanced output_scanline, so the first row is sampled at
        // column 1 and the last at column 3000.
        sum += line[cinfo.output_scanline % kWidth];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return sum;
}

// Encoded once by our own coder and given to both decoders, so they work on identical bytes.
const std::vector<std::uint8_t> &Stream() {
    static const std::vector<std::uint8_t> stream = PelcodoEncode();
    return stream;
}

void BM_PelcodoEncode(benchmark::State &state) {
    // Builds the static picture before the loop; otherwise the first iteration would pay for it.
    Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(PelcodoEncode());
}
void BM_LibjpegEncode(benchmark::State &state) {
    Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(LibjpegEncode());
}
void BM_PelcodoDecode(benchmark::State &state) {
    Stream();
    for (auto _ : state)
        benchmark::DoNotOptimize(PelcodoDecode(Stream()));
}
void BM_LibjpegDecode(benchmark::State &state) {
    Stream();
    for (auto _ : state)
        benchmark::DoNotOptimize(LibjpegDecode(Stream()));
}
// MinTime becomes part of the reported name, as "/min_time:2.000". Changing it here means changing
// the keys main looks up.
BENCHMARK(BM_PelcodoEncode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibjpegEncode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PelcodoDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Zero means not measured; main leaves out the ratios in that case.
struct NoSimdTimes {
    double encode = 0, decode = 0;
};

// libjpeg-turbo decides on SIMD once per process, so the child measures it without.
NoSimdTimes MeasureLibjpegWithoutSimd() {
    int fds[2];
    NoSimdTimes times;
    if (pipe(fds) != 0)
        return times;
    // The parent must not have used libjpeg-turbo before this point, or the child would inherit
    // its SIMD decision. The child also inherits the finished Photo() and Stream(), so neither is
    // built again.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv("JSIMD_FORCENONE", "1", 1);
        NoSimdTimes measured;
        measured.encode = BestOf(5, LibjpegEncode);
        measured.decode = BestOf(5, [] { return LibjpegDecode(Stream()); });
        const ssize_t written = write(fds[1], &measured, sizeof measured);
        // _exit skips the exit handlers and the flushing of stdio buffers that the child copied
        // from the parent.
        _exit(written == sizeof measured ? 0 : 1);
    }
    // With the parent's write end closed, a child that dies early gives read an end of file
    // instead of blocking it forever.
    close(fds[1]);
    if (child > 0) {
        // A short or failed read could leave half a result, so both times go back to zero.
        if (read(fds[0], &times, sizeof times) != sizeof times)
            times = {};
        waitpid(child, nullptr, 0);
    }
    close(fds[0]);
    return times;
}

// Keeps the processor time under the full benchmark name before passing the runs on for printing.
// The value is in the unit of the benchmark, which is milliseconds for all four here.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            milliseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char **argv) {
    Photo();
    Stream();
    // Comes after Photo() and Stream(), which the child reuses, and before the benchmarks, which
    // call libjpeg-turbo in this process.
    const NoSimdTimes noSimd = MeasureLibjpegWithoutSimd();
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto &ms = reporter.milliseconds;
    // Indexing the map yields 0 for a benchmark that did not run, for instance under a filter, and
    // the tests below then skip the ratio instead of dividing by zero.
    const double encode = ms["BM_PelcodoEncode/min_time:2.000"],
                 decode = ms["BM_PelcodoDecode/min_time:2.000"];
    const double libEncode = ms["BM_LibjpegEncode/min_time:2.000"],
                 libDecode = ms["BM_LibjpegDecode/min_time:2.000"];
    std::printf("libjpeg-turbo without SIMD: encode %.1f ms, decode %.1f ms\n", noSimd.encode, noSimd.decode);
    if (encode > 0 && libEncode > 0 && noSimd.encode > 0)
        std::printf("encode: pelcodo / libjpeg-turbo = %.2f (target <= 1.0), / no-SIMD = %.2f (goal < 1)\n",
                    encode / libEncode, encode / noSimd.encode);
    if (decode > 0 && libDecode > 0 && noSimd.decode > 0)
        std::printf("decode: pelcodo / libjpeg-turbo = %.2f (target <= 1.0), / no-SIMD = %.2f (goal < 1)\n",
                    decode / libDecode, decode / noSimd.decode);
    return 0;
}
