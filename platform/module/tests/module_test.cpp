/*
 * Checks the module wrapper against a small sample library built beside the tests. The fixture
 * loads that library before each of its tests and frees it afterwards, so those tests share a
 * handle but no state. The free-standing tests manage their own loads, because they look at the
 * running program, at files that do not exist, or at what remains after the last free.
 */
#include <platform/module/module.h>

#include "lacewyn_test_paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

namespace {

const std::string kSample = std::string(LACEWYN_BIN_DIR) + "/platform_module_sample.so";

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = platform::LoadModule(kSample);
        ASSERT_NE(module_, nullptr) << dlerror();
    }
    void TearDown() override { platform::FreeModule(module_); }
    platform::Module module_ = nullptr;
};

TEST_F(ModuleTest, FileNameIsTheLoadedPath) {
    EXPECT_EQ(std::filesystem::canonical(platform::ModuleFileName(module_)),
              std::filesystem::canonical(kSample));
}

TEST(ModuleProgram, FileNameIsTheExecutable) {
    EXPECT_EQ(platform::ModuleFileName(platform::ProgramModule()),
              std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST_F(ModuleTest, SymbolsOfDependenciesAreNotTheModules) {
    // The control for the next check: dlsym on a handle also searches its dependencies, so "cos"
    // is reachable and the null below must come from ModuleSymbol.
    EXPECT_NE(dlsym(module_, "cos"), nullptr);
    EXPECT_EQ(platform::ModuleSymbol(module_, "cos"), nullptr);
    auto *half = reinterpret_cast<double (*)(double)>(platform::ModuleSymbol(module_, "SampleHalfCos"));
    ASSERT_NE(half, nullptr);
    EXPECT_DOUBLE_EQ(half(0), 0.5);
    EXPECT_EQ(platform::ModuleSymbol(module_, "Missing"), nullptr);
    EXPECT_EQ(platform::ModuleSymbol(nullptr, "SampleHalfCos"), nullptr);
}

TEST_F(ModuleTest, LoadStringCopiesTerminatesAndAnswersLength) {
    struct Case {
        int id;
        int size;
        int answer;
        const char *text;
    };
    // The size counts the terminator: size 5 leaves room for "Fort", and "three" just fits in 6.
    // Ids 7 and 11 are not in the sample's table, so they answer 0 and still empty the buffer.
    const Case cases[] = {{42, 64, 9, "Forty-two"}, {42, 5, 4, "Fort"}, {42, 1, 0, ""},
                          {3, 6, 5, "three"},       {7, 64, 0, ""},     {11, 64, 0, ""}};
    for (const Case &c : cases) {
        char buffer[64] = "untouched";
        EXPECT_EQ(platform::LoadString(module_, c.id, buffer, c.size), c.answer) << c.id << "/" << c.size;
        EXPECT_STREQ(buffer, c.text) << c.id << "/" << c.size;
    }
    char buffer[4] = "abc";
    EXPECT_EQ(platform::LoadString(module_, 42, buffer, 0), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(platform::LoadString(module_, 42, nullptr, 10), 0);
}

TEST(ModuleLoad, MissingFileAnswersNull) {
    EXPECT_EQ(platform::LoadModule("/nonexistent/none.so"), nullptr);
    EXPECT_EQ(platform::LoadModule(""), nullptr);
    char buffer[8] = "x";
    EXPECT_EQ(platform::LoadString(platform::ProgramModule(), 3, buffer, 8), 0);
}

} // namespace

namespace {

int ProgramLocal = 0;

} // namespace

// A module finds itself from one of its own addresses without holding a load: once the caller's
// load is dropped, the module is gone.
TEST(ModuleOfAddress, FindsTheModuleWithoutKeepingItLoaded) {
    platform::Module module = platform::LoadModule(kSample);
    ASSERT_NE(module, nullptr) << dlerror();
    void *function = platform::ModuleSymbol(module, "SampleHalfCos");
    EXPECT_EQ(platform::ModuleOfAddress(function), module);
    platform::FreeModule(module);
    // RTLD_NOLOAD answers a handle only for a library still resident, so null proves that
    // ModuleOfAddress left no reference behind.
    EXPECT_EQ(dlopen(kSample.c_str(), RTLD_NOLOAD | RTLD_NOW), nullptr);
    EXPECT_EQ(platform::ModuleOfAddress(&ProgramLocal), platform::ProgramModule());
    EXPECT_EQ(platform::ModuleOfAddress(nullptr), nullptr);
}
