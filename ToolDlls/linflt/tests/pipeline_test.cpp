// A linflt instance through the host: its settings, their limits and the profile, the answers of
// its entry points to bad calls, and a run through the host equal to the run without one.
#include "filter_host.h"
#include "filter_model.h"

#include <platform/ini/ini_file.h>
#include <platform/module/module.h>

namespace linflt::testing {
namespace {

using SetEntry = intptr_t (*)(KV_SITE *, KV_TOOL *, int, int, const void *);
using GetEntry = intptr_t (*)(KV_SITE *, KV_TOOL *, int, int, void *);
using BeginEntry = intptr_t (*)(KV_SITE *, KV_TOOL *);

// Helpers for tests that talk to an instance directly: one finds an exported function by name, the
// other gives the tool a source picture, on whose width the kernel limit depends.
class Pipeline : public FilterHost {
protected:
    template <typename Entry> Entry EntryOf(KV_TOOL *tool, const char *name) {
        // The compiler can't check this cast: Entry has to match the signature of the exported
        // function.
        auto entry = reinterpret_cast<Entry>(platform::ModuleSymbol(Module(tool), name));
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(entry, nullptr) << name;
        return entry;
    }
    void SetInput(KV_TOOL *tool, int width) {
        KvWA2000::Ptr<KvWA2000::WA> input = new KvWA2000::WA(8, width, 10, nullptr, false);
        KvWA2000::WA *wa = input.get();
        ASSERT_EQ(VXSetParameterByRef(site_, tool, -4, 0, &wa), 0);
    }
};

TEST_F(Pipeline, KernelSizesFollowProfileAndInput) {
    Start();
    KV_TOOL *fresh = Tool("minimum_effect");
    EXPECT_EQ(GetInt(fresh, 0), 3);
    EXPECT_EQ(GetInt(fresh, 1), 3);
    Stop();

    // Sizes 1 and 0 from the profile both become 2. The profile is handed over at the start, so
    // each new one needs a fresh host.
    Start({"linflt.so"}, "[LINEAR]\nFilterX=1\nFilterY=0\n");
    KV_TOOL *small = Tool("maximum_effect");
    EXPECT_EQ(GetInt(small, 0), 2);
    EXPECT_EQ(GetInt(small, 1), 2);
    Stop();

    // The limit follows the current input: a width of 2000 allows a quarter, 500, and a width of
    // 200 allows 100. The height of 5 is under its limit and stays.
    Start({"linflt.so"}, "[LINEAR]\nFilterX=1000\nFilterY=5\n");
    KV_TOOL *tool = Tool("median_filt");
    SetInput(tool, 2000);
    EXPECT_EQ(GetInt(tool, 0), 500);
    SetInput(tool, 200);
    EXPECT_EQ(GetInt(tool, 0), 100);
    EXPECT_EQ(GetInt(tool, 1), 5);
    // A direct 0 is 1; no other limit.
    const int32_t zero = 0;
    ASSERT_EQ(VXSetParameter(site_, tool, 0, 0, &zero), 0);
    EXPECT_EQ(GetInt(tool, 0), 1);
}

// Terminate writes the kernel size for every filter but the three fixed 3 x 3 ones.
TEST(PipelineProfile, TerminateKeepsSizesExceptForTheFixedFilters) {
    // The process number keeps test programs that run at the same time from sharing the file.
    const std::filesystem::path ini =
        std::filesystem::temp_directory_path() / ("filter_profile_" + std::to_string(getpid()) + ".INI");
    for (const char *name : {"hand_drawing", "tornado_drawing", "facetted_effect", "mosaic_effect",
                             "graham_filt", "outline_filt", "minimum_effect", "maximum_effect", "median_filt",
                             "emboss_effect", "sharp_filt", "heavysharp_filt"}) {
        // Written anew for each tool, or sizes saved by the one before would still be there. The
        // temporary stream closes at the end of the statement, before the host reads the file.
        std::ofstream(ini) << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << PluginPath("linflt.so") << "\n";
        {
            // The inner block destroys the host before the profile is read back.
            kvapi::testing::TestHost host(ini, "");
            ASSERT_EQ(host.Init(), 1);
            KV_TOOL *tool = VXCreateTool(host.Site(), name);
            ASSERT_NE(tool, nullptr) << name;
            // Different from each other and from the default 3, so a swap or an unsaved default
            // shows.
            const int32_t width = 7, height = 4;
            VXSetParameter(host.Site(), tool, 0, 0, &width);
            VXSetParameter(host.Site(), tool, 1, 0, &height);
            VXDeleteTool(host.Site(), tool);
        }
        const platform::IniFile written = platform::IniFile::Load(ini);
        const std::string tool(name);
        const bool fixed = tool == "emboss_effect" || tool == "sharp_filt" || tool == "heavysharp_filt";
        // The fallback -1 means that the key was not written at all.
        EXPECT_EQ(written.GetInt("LINEAR", "FilterX", -1), fixed ? -1 : 7) << name;
        EXPECT_EQ(written.GetInt("LINEAR", "FilterY", -1), fixed ? -1 : 4) << name;
    }
    std::filesystem::remove(ini);
}

TEST_F(Pipeline, EntryPointsAnswerBadCalls) {
    Start();
    KV_TOOL *tool = Tool("minimum_effect");
    auto set = EntryOf<SetEntry>(tool, "SmoothSetParameter");
    auto get = EntryOf<GetEntry>(tool, "SmoothGetParameter");
    auto begin = EntryOf<BeginEntry>(tool, "SmoothProcessBegin");
    auto end = EntryOf<BeginEntry>(tool, "SmoothProcessEnd");
    const int32_t three = 3;
    // These calls go straight to the exports. Parameter 2 needs data and has only index 0, while
    // 55 accepts a null pointer.
    EXPECT_EQ(set(site_, tool, 2, 0, nullptr), kKvErrBadArgument);
    EXPECT_EQ(set(site_, tool, 2, 1, &three), kKvErrParamIndex);
    EXPECT_EQ(set(site_, tool, 55, 0, nullptr), 0);
    // No source work area.
    EXPECT_EQ(begin(site_, tool), 114);
    // Ending answers 0 even though the beginning was refused.
    EXPECT_EQ(end(site_, tool), 0);
    // Settings go only to an instance of the same tool.
    KV_TOOL *other = Tool("minimum_effect");
    KV_TOOL *focus = Tool("kv_focus");
    const int32_t width = 9;
    VXSetParameter(site_, tool, 0, 0, &width);
    // Reading parameter 55 copies the settings of the first tool into the one passed as data.
    // Sharing a plug-in is not enough: maximum_effect is refused below just as kv_focus is here.
    EXPECT_EQ(get(site_, tool, 55, 0, focus), kKvErrBadArgument);
    EXPECT_EQ(get(site_, tool, 55, 0, other), 0);
    EXPECT_EQ(GetInt(other, 0), 9);
    KV_TOOL *maximum = Tool("maximum_effect");
    EXPECT_EQ(get(site_, tool, 55, 0, maximum), kKvErrBadArgument);
}

TEST_F(Pipeline, HugeKernelsAnswerOutOfMemory) {
    Start();
    KV_TOOL *tool = Tool("minimum_effect");
    KvWA2000::Ptr<KvWA2000::WA> picture = RandomWA(16, 20, 10, 1);
    const std::vector<uint8_t> before = Bytes(*picture);
    // The sizes are set directly, since the profile's upper limit would cut them down before the
    // run. A refused run must leave the picture as it was.
    EXPECT_EQ(RunInPlace(tool, picture.get(), {0, 0, 20, 10},
                         [&] {
                             const int32_t huge = INT32_MAX;
                             VXSetParameter(site_, tool, 0, 0, &huge);
                             VXSetParameter(site_, tool, 1, 0, &huge);
                         }),
              kKvErrOutOfMemory);
    EXPECT_EQ(Bytes(*picture), before);
}

// Through the host, a run gives what the run alone gives, on every pixel type.
TEST_F(Pipeline, HostRunEqualsTheRun) {
    Start();
    for (int type : {8, 16, 32, 64}) {
        KvWA2000::Ptr<KvWA2000::WA> picture = RandomWA(type, 31, 19, static_cast<uint32_t>(type));
        // Copied before the run, which overwrites the picture in place.
        Picture model{type, 31, 19, Bytes(*picture)};
        const VXRect rect{3, 2, 20, 12};
        KV_TOOL *tool = Tool("graham_filt");
        ASSERT_EQ(RunInPlace(tool, picture.get(), rect), 0) << type;
        // Only the code is set, so the defaults here have to agree with those of a tool started
        // without a profile.
        FilterSettings settings;
        settings.code = kGraham;
        const std::vector<uint64_t> expected =
            RunFilter(settings, model, {rect.x, rect.y, rect.width, rect.height});
        Picture result{type, 31, 19, Bytes(*picture)};
        size_t k = 0;
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x, ++k) {
                int32_t e[3];
                result.Elements(x, y, e);
                const int shift = type == 32 || type == 64 ? 16 : 8;
                const uint64_t mask = (uint64_t{1} << shift) - 1, v = expected[k];
                // Unpacks into the order of Elements, with red last: for type 16, 0x112233 gives
                // 0x11, 0x22, 0x33. A grey value sits in the lowest bits, so the grey types
                // compare just that one.
                const int32_t want[3] = {int32_t(v >> 2 * shift & mask), int32_t(v >> shift & mask),
                                         int32_t(v & mask)};
                if (type == 8 || type == 32)
                    ASSERT_EQ(e[0], want[2]) << type << " " << x << "," << y;
                else
                    ASSERT_EQ(std::vector<int32_t>(e, e + 3), std::vector<int32_t>(want, want + 3))
                        << type << " " << x << "," << y;
            }
    }
}

} // namespace
} // namespace linflt::testing
