// kvtoolrun INI CACHE TOOL IN.ppm OUT.ppm [X Y W H [EDGE]]: runs one tool in place on a P6
// picture, inside a rectangle selection (the whole picture without one) feathered by EDGE tenths
// of a pixel, without progress, and writes the result.
#include "ppm_io.h"
#include "test_host.h"

#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Takes only a string that is a decimal number to its last character: "12x" stops at x and is
// refused, as is an empty string. strtol clamps overflowing input to the limits of long, so the
// range check refuses that too. On failure value keeps what it had.
bool ParseInt(const char *text, int &value) {
    char *end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!*text || *end || parsed < -(1L << 30) || parsed > (1L << 30))
        return false;
    value = static_cast<int>(parsed);
    return true;
}

int Usage(const char *program) {
    std::fprintf(stderr, "usage: %s INI CACHE TOOL IN.ppm OUT.ppm [X Y W H [EDGE]]\n", program);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Six arguments mean no rectangle, ten add X Y W H, and eleven add EDGE.
    if (argc != 6 && argc != 10 && argc != 11)
        return Usage(argv[0]);
    std::string error;
    KvWA2000::Ptr<KvWA2000::WA> picture = kvapi::tools::ReadPpm(argv[4], &error);
    if (!picture) {
        std::fprintf(stderr, "%s: %s\n", argv[4], error.c_str());
        return 1;
    }
    // The whole picture is the default; a given rectangle overwrites all four fields.
    VXRect rect{0, 0, picture->GetW(), picture->GetH()};
    int edge = 0;
    if (argc >= 10 &&
        !(ParseInt(argv[6], rect.x) && ParseInt(argv[7], rect.y) && ParseInt(argv[8], rect.width) &&
          ParseInt(argv[9], rect.height) && (argc == 10 || ParseInt(argv[10], edge)) && edge >= 0))
        return Usage(argv[0]);

    kvapi::testing::TestHost host(argv[1], argv[2]);
    if (!host.Init()) {
        std::fprintf(stderr, "the tool registry could not start\n");
        return 1;
    }
    KV_SITE *site = host.Site();
    KV_TOOL *tool = VXCreateTool(site, argv[3]);
    if (!tool) {
        std::fprintf(stderr, "no tool %s\n", argv[3]);
        return 1;
    }
    FRAGMENT selection = CreateRectFrg(&rect, 0);
    if (edge)
        SetSmoothEdge(selection, edge, 0, nullptr);
    KvWA2000::WA *input = picture.get();
    // Tenths of a pixel become whole pixels, rounded down: an EDGE of 25 gives a margin of 2, and
    // 9 gives 0.
    const int32_t inPlace = 1, noProgress = 1, margin = edge / 10;
    // The chain stops at the first parameter that is refused, which leaves set false.
    const bool set = VXSetParameterByRef(site, tool, -4, 0, &input) == 0 &&
                     VXSetParameter(site, tool, -7, 0, &inPlace) == 0 &&
                     VXSetParameter(site, tool, -9, 0, &noProgress) == 0 &&
                     VXSetParameter(site, tool, -13, 0, &margin) == 0 &&
                     VXSetParameterByRef(site, tool, -6, 0, &selection) == 0;
    DeleteFragment(selection);
    // The run is skipped when a parameter was refused, and -1 then takes the same failure path as
    // a failed run. The tool is deleted before the result is examined, so both outcomes free it.
    const int result = set ? VXToolExecute(site, tool, 0, 2, nullptr, nullptr) : -1;
    VXDeleteTool(site, tool);
    if (result != 0) {
        std::fprintf(stderr, "the run failed: %d\n", result);
        return 1;
    }
    // The run was in place, so the picture that was read now holds the result.
    if (!kvapi::tools::WritePpm(argv[5], *picture, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[5], error.c_str());
        return 1;
    }
    return 0;
}
