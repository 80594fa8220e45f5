#pragma once
// A test fixture with a started site: a recording host whose INI lists the given tool libraries.
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kvapi::testing {

class StartedSite : public ::testing::Test {
protected:
    // Starts the site; each tool is a test plug-in variant ("tools", ...) built beside the tests.
    void Start(const std::string &name, const std::vector<std::string> &tools = {}) {
        ini_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".INI");
        std::ofstream ini(ini_);
        ini << "[TOOLS]\nTOOLNUMBER=" << tools.size() << "\n";
        for (size_t i = 0; i < tools.size(); ++i)
            ini << "TOOL" << i << "=" << LACEWYN_BIN_DIR << "/kvapi_test_" << tools[i] << ".so\n";
        ini.close();
        host_ = std::make_unique<TestHost>(ini_, "");
        ASSERT_EQ(host_->Init(), 1);
        site_ = host_->Site();
    }
    void TearDown() override {
        host_.reset();
        std::filesystem::remove(ini_);
    }
    // The code of the pending error, 0 when none; changes nothing.
    int PendingCode() { return VXErrorCode(site_, 0, nullptr, 0, 1); }

    std::filesystem::path ini_;
    std::unique_ptr<TestHost> host_;
    KV_SITE *site_ = nullptr;
};

} // namespace kvapi::testing
