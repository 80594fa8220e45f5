// File contents come from outside: every Qt-based reader probes them, and the chosen reader's
// picture goes through imgxio's checks and row conversion into a sink.
#include "../support/converter_fuzzing.h"
#include "memory_stream.h"

#include "../../imgxio/src/read_pipeline.h"
#include "../../imgxio/src/reader_choice.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = converter_fuzzing::UseKeptConverters();
    if (!ready)
        return 0;
    imgxio::test::MemoryStream stream(std::vector<uint8_t>(data, data + size));
    imgxio::Registry &registry = imgxio::TheRegistry();
    int index = imgxio::ChooseReader(registry, stream, std::string("input"), -1);
    if (index < 0)
        return 0;
    converter_fuzzing::LimitedNullSink sink;
    imgxio::ReadIntoSink(registry, index, stream, "input", &sink, nullptr, kImExpAllFormats, nullptr, nullptr,
                         0);
    return 0;
}
