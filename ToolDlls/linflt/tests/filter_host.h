/*
 * Boots a test host from a temporary INI file and lets tests create tools, read their parameters
 * and execute them on pictures. Start must come first, because the helpers work through the site
 * it obtains; Stop unwinds in the opposite direction, tools before the host and the INI file last.
 * Created tools are remembered in a shared list, so tests need not delete them.
 */
#pragma once
// A started host over the two filter plug-ins with a fake document, for runs through the host.
#include "run_host.h"
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace linflt::testing {

inline std::string PluginPath(const char *name) {
    return std::string(LACEWYN_BIN_DIR) + "/" + name;
}

class FilterHost : public ::testing::Test {
protected:
    // plugins: file names beside the tests; profile: further INI lines.
    void Start(const std::vector<std::string> &plugins = {"linflt.so", "fcstool.so"},
               const std::string &profile = "") {
        // The process id separates test processes running side by side, and the counter separates
        // repeated starts within one fixture.
        ini_ = std::filesystem::temp_directory_path() /
               ("filter_host_" + std::to_string(getpid()) + "_" + std::to_string(starts_++) + ".INI");
        std::ofstream ini(ini_);
        ini << "[TOOLS]\nTOOLNUMBER=" << plugins.size() << "\n";
        for (size_t i = 0; i < plugins.size(); ++i)
            ini << "TOOL" << i << "=" << PluginPath(plugins[i].c_str()) << "\n";
        // These lines follow the TOOL entries directly, so a key without its own section header
        // lands in [TOOLS].
        ini << profile;
        // Closing flushes the text to disk before the host is given the path.
        ini.close();
        host_ = std::make_unique<kvapi::testing::TestHost>(ini_, "");
        ASSERT_EQ(host_->Init(), 1);
        site_ = host_->Site();
        run_ = std::make_unique<kvapi::testing::RunHost>(site_);
    }
    void Stop() {
        // Tools go while the site still exists. A second Stop, as from TearDown after an explicit
        // one, finds an empty list and null pointers, and removing an absent file is no error.
        for (KV_TOOL *tool : tools_)
            VXDeleteTool(site_, tool);
        tools_.clear();
        run_.reset();
        host_.reset();
        if (!ini_.empty())
            std::filesystem::remove(ini_);
    }
    void TearDown() override { Stop(); }

    KV_TOOL *Tool(const char *name) {
        KV_TOOL *tool = VXCreateTool(site_, name);
        EXPECT_NE(tool, nullptr) << name;
        if (tool)
            tools_.push_back(tool);
        return tool;
    }
    void *Module(KV_TOOL *tool) {
        return VXGetRegToolModule(site_, kvapi::KvToolKey(tool->toolId), kKvKeyNumber);
    }
    // The value starts at -1, so a refused read does not pass for a plain 0.
    int32_t GetInt(KV_TOOL *tool, int id) {
        int32_t value = -1;
        EXPECT_EQ(VXGetParameter(site_, tool, id, 0, &value), 0) << id;
        return value;
    }
    // The tool in place on picture inside rect, without progress; configure sets further
    // parameters once the input is set (which bounds the kernel).
    int RunInPlace(KV_TOOL *tool, KvWA2000::WA *picture, VXRect rect,
                   const std::function<void()> &configure = {}) {
        const int32_t inPlace = 1, noProgress = 1;
        FRAGMENT selection = CreateRectFrg(&rect, 0);
        // The chain stops at the first refused parameter, yet the fragment is deleted and
        // configure still runs; only the execution is skipped, and -1 is returned.
        const bool set = VXSetParameterByRef(site_, tool, -4, 0, &picture) == 0 &&
                         VXSetParameter(site_, tool, -7, 0, &inPlace) == 0 &&
                         VXSetParameter(site_, tool, -9, 0, &noProgress) == 0 &&
                         VXSetParameterByRef(site_, tool, -6, 0, &selection) == 0;
        DeleteFragment(selection);
        if (configure)
            configure();
        return set ? VXToolExecute(site_, tool, 0, 2, nullptr, nullptr) : -1;
    }

    std::filesystem::path ini_;
    std::unique_ptr<kvapi::testing::TestHost> host_;
    std::unique_ptr<kvapi::testing::RunHost> run_;
    KV_SITE *site_ = nullptr;
    std::vector<KV_TOOL *> tools_;
    int starts_ = 0;
};

// A picture of random bytes.
inline KvWA2000::Ptr<KvWA2000::WA> RandomWA(int type, int width, int height, uint32_t seed) {
    KvWA2000::Ptr<KvWA2000::WA> wa = new KvWA2000::WA(type, width, height, nullptr, false);
    auto access = wa->GetAccess();
    std::mt19937 random(seed);
    // Bytes of pixels only: any row padding is left unwritten. The same seed always repeats the
    // same picture.
    const int bytes = width * wa->GetBPP() / 8;
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int i = 0; i < bytes; ++i)
            row[i] = static_cast<uint8_t>(random());
    }
    return wa;
}

// Every row's bytes, for comparisons.
inline std::vector<uint8_t> Bytes(KvWA2000::WA &wa) {
    std::vector<uint8_t> bytes;
    auto access = wa.GetReadAccess();
    // Padding is left out, so two pictures compare by their pixels alone.
    const int rowBytes = wa.GetW() * wa.GetBPP() / 8;
    for (int y = 0; y < wa.GetH(); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

} // namespace linflt::testing
