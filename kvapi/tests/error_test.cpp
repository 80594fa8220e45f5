// The per-site error state through the exports.
#include "started_site.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using kvapi::testing::TestHost;

namespace {

// Drives the exported error functions of a site and checks the code they answer, the code left
// pending and the boxes the test host recorded. The usual order is arguments, then error code,
// then print, because arguments set while an error is pending are ignored and printing clears the
// code. Both fixtures build on StartedSite; ToolErrorTest adds the test tools and a helper that
// turns the pending error into its box. The last test uses an empty site instead.
class ErrorTest : public kvapi::testing::StartedSite {
protected:
    void SetUp() override { Start("kvapi_errors"); }
};

// The last argument decides what happens to an error that is already pending: 1 keeps it and
// answers it, 0 replaces it. So 104 survives the first attempt to record 16 and gives way to the
// second.
TEST_F(ErrorTest, RecordKeepsThePendingErrorWhenAsked) {
    EXPECT_EQ(VXErrorCode(site_, 0, "a.cpp", 1, 0), 0);
    EXPECT_EQ(VXErrorCode(site_, 104, "/src/Toolreg.cpp", 10, 0), 104);
    EXPECT_EQ(VXErrorCode(site_, 16, "b.cpp", 2, 1), 104);
    EXPECT_EQ(VXErrorCode(site_, 16, "b.cpp", 2, 0), 16);
    VXResetError(site_);
    EXPECT_EQ(VXErrorCode(site_, 0, nullptr, 0, 1), 0);
}

// Freezing counts: the calls answer the new depth, 1 then 2, so two thaws are needed. One thaw too
// many stays at 0. The closing call passes 1 to read the pending code without replacing it.
TEST_F(ErrorTest, FrozenStateIgnoresRecordsUntilThawed) {
    VXSetErrorCode(site_, 49, "x.cpp", 3, 0);
    EXPECT_EQ(VXFreezeError(site_), 1);
    EXPECT_EQ(VXFreezeError(site_), 2);
    EXPECT_EQ(VXErrorCode(site_, 16, "y.cpp", 4, 0), 16); // answers its own code, records nothing
    EXPECT_EQ(VXUnfreezeError(site_), 1);
    EXPECT_EQ(VXUnfreezeError(site_), 0);
    EXPECT_EQ(VXUnfreezeError(site_), 0);
    EXPECT_EQ(VXErrorCode(site_, 16, "y.cpp", 4, 1), 49);
}

// The argument must reach the message as plain data. Read as a format, its %s and %n would use
// parameters that were never passed, and %n would write to memory. Code 7 gets the fallback text,
// which leaves the argument out.
TEST_F(ErrorTest, RegistrationBoxesNeverReadTheArgumentAsAFormat) {
    struct Case {
        int code;
        const char *argument;
        const char *text;
    };
    const Case cases[] = {
        {48, "%s%n%d.so", "Registration ERROR:\nCan't load tool DLL '%s%n%d.so'!"},
        {49, "p.so", "Registration ERROR:\nNo entry point in tool DLL 'p.so'!"},
        {50, "q.so", "Registration ERROR:\nCan't register tool DLL 'q.so'!"},
        {7, "r.so", "Registration ERROR:\nUnknown internal error!"},
    };
    host_->SetHostName("Lacewyn");
    for (const Case &c : cases) {
        host_->ClearBoxes();
        EXPECT_EQ(VXRegisterErrorHandler(site_, c.code, c.argument), 1);
        ASSERT_EQ(host_->Boxes().size(), 1u);
        EXPECT_EQ(host_->Boxes()[0].text, c.text);
        EXPECT_EQ(host_->Boxes()[0].caption, "Lacewyn");
        EXPECT_EQ(host_->Boxes()[0].detail, std::to_string(c.code));
    }
}

// Errors of tools: a site whose registry holds the test tools.
class ToolErrorTest : public kvapi::testing::StartedSite {
protected:
    void SetUp() override {
        Start("kvapi_tool_errors", {"tools"});
        host_->SetHostName("Lacewyn");
    }
    // Shows the pending error; answers the one box it gave, or an empty one.
    kvapi::testing::RecordedBox Print() {
        // Clearing first ties the box to this print. EXPECT does not stop the helper, so the empty
        // case needs its own answer instead of an index into an empty vector.
        host_->ClearBoxes();
        VXPrintErrorState(site_);
        EXPECT_LE(host_->Boxes().size(), 1u);
        return host_->Boxes().empty() ? kvapi::testing::RecordedBox{} : host_->Boxes()[0];
    }
};

TEST_F(ToolErrorTest, LibraryErrorsShowTheirTableTextAndLocation) {
    struct Case {
        int code;
        const char *text;
        const char *detail;
    };
    const Case cases[] = {
        {16, "ERROR:\nOut of memory!", "#16: file Param.cpp,line 12"},
        {27, "ERROR:\nCan't open file 'a.cse'!", "#27: file Param.cpp,line 12"},
        {55, "ERROR:\nTool 'a.cse' can't work with ??? images!", "#55: file Param.cpp,line 12"},
        {7, "ERROR:\nInternal error in Vellix module!", "#7: file Param.cpp,line 12"},
    };
    for (const Case &c : cases) {
        VXSetErrorString(site_, 0, "a.cse");
        VXErrorCode(site_, c.code, "/src/kvapi/Param.cpp", 12, 0);
        const auto box = Print();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.detail, c.detail);
        EXPECT_EQ(box.caption, "Lacewyn");
        EXPECT_EQ(PendingCode(), 0); // shown once, then cleared
    }
}

// The menu entry is '&Blur softly'; this path drops the ampersand. No source position is passed,
// so the detail is the bare number. Code 99 becomes an internal error that names the tool.
TEST_F(ToolErrorTest, AToolsErrorNamesTheToolWithoutItsAmpersands) {
    KV_TOOL *tool = VXCreateTool(site_, "TestBlur");
    ASSERT_NE(tool, nullptr);
    VXSetErrorString(site_, 0, "Blur");
    VXSetErrorString(site_, 1, "grey");
    EXPECT_EQ(VXDLLErrorCode(site_, tool, 55), 55);
    auto box = Print();
    EXPECT_EQ(box.text, "ERROR in tool 'Blur softly':\nTool 'Blur' can't work with grey images!");
    EXPECT_EQ(box.detail, "#55");
    EXPECT_EQ(VXDLLErrorCode(site_, tool, 99), 99);
    EXPECT_EQ(Print().text, "ERROR:\nInternal error in tool 'Blur softly'!");
    VXDeleteTool(site_, tool);
}

// Unlike VXDLLErrorCode, this path keeps the ampersand. While frozen it still answers 115 but
// records nothing, so the answer alone does not tell whether an error is pending.
TEST_F(ToolErrorTest, RefusedParametersNameTheMenuEntryAndStayWhileFrozen) {
    KV_TOOL *tool = VXCreateTool(site_, "TestBlur");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(VXParamsNotOKErrorCode(site_, tool, "/x/Tooldb.cpp", 40), 115);
    auto box = Print();
    EXPECT_EQ(box.text, "ERROR in tool '&Blur softly':\nUnacceptable conditions for execution!");
    EXPECT_EQ(box.detail, "#115: file Tooldb.cpp,line 40");
    VXFreezeError(site_);
    EXPECT_EQ(VXParamsNotOKErrorCode(site_, tool, "y.cpp", 1), 115);
    EXPECT_EQ(PendingCode(), 0);
    VXUnfreezeError(site_);
    // Without a tool the name is unknown.
    VXParamsNotOKErrorCode(site_, nullptr, "z.cpp", 2);
    EXPECT_EQ(Print().text, "ERROR in tool 'UNKNOWN':\nUnacceptable conditions for execution!");
    VXDeleteTool(site_, tool);
}

// A pending error protects its arguments, so the text still names the file that failed. The Ext
// form with a last argument of 0 overrides this, and third.cse reaches the box.
TEST_F(ToolErrorTest, ArgumentsChangeWhilePendingOnlyWhenAsked) {
    VXSetErrorString(site_, 0, "first.cse");
    VXErrorCode(site_, 27, "a.cpp", 1, 0);
    VXSetErrorString(site_, 0, "second.cse"); // pending: ignored
    EXPECT_EQ(Print().text, "ERROR:\nCan't open file 'first.cse'!");
    VXErrorCode(site_, 27, "a.cpp", 1, 0);
    VXSetErrorStringExt(site_, 0, "third.cse", 0);
    EXPECT_EQ(Print().text, "ERROR:\nCan't open file 'third.cse'!");
}

TEST_F(ToolErrorTest, SilentCodesShowNothing) {
    for (int code : {3, 1024}) {
        VXErrorCode(site_, code, "a.cpp", 1, 0);
        host_->ClearBoxes();
        VXPrintErrorState(site_);
        EXPECT_TRUE(host_->Boxes().empty()) << code;
        EXPECT_EQ(PendingCode(), 0);
    }
    VXErrorCode(site_, 1, "a.cpp", 1, 0); // a user abort goes to the status bar, never to a box
    EXPECT_TRUE(Print().text.empty());
}

TEST_F(ToolErrorTest, AToolsInternalErrorIsShownAtOnceWhenInitFails) {
    // The variable makes the tool's start fail with 512. It belongs to the whole process, so it is
    // unset right after the call; otherwise later creations could fail too.
    setenv("KVAPI_TEST_INIT_ANSWER", "512", 1);
    host_->ClearBoxes();
    EXPECT_EQ(VXCreateTool(site_, "TestBlur"), nullptr);
    unsetenv("KVAPI_TEST_INIT_ANSWER");
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_EQ(host_->Boxes()[0].text, "ERROR in tool '&Blur softly':\nUnknown internal error!");
    EXPECT_TRUE(host_->Boxes()[0].detail.empty());
    // The box came up inside VXCreateTool. What stays pending is 1024, a silent code, so a caller
    // that prints the state afterwards shows no second box.
    EXPECT_EQ(PendingCode(), 1024);
    EXPECT_TRUE(Print().text.empty());
    EXPECT_TRUE(host_->Boxes().empty());
}

// The switch answers its previous setting. When it is off, VXCreateTool shows nothing and leaves
// the original 512 pending, not 1024, so the caller can still print it.
TEST_F(ToolErrorTest, WithoutPrivateProcessingTheToolsErrorWaits) {
    EXPECT_EQ(VXEnablePrivateErrorProcessing(site_, 0), 1);
    setenv("KVAPI_TEST_INIT_ANSWER", "512", 1);
    host_->ClearBoxes();
    EXPECT_EQ(VXCreateTool(site_, "TestBlur"), nullptr);
    unsetenv("KVAPI_TEST_INIT_ANSWER");
    EXPECT_TRUE(host_->Boxes().empty());
    EXPECT_EQ(PendingCode(), 512);
    EXPECT_EQ(VXEnablePrivateErrorProcessing(site_, 1), 0);
}

// A tool that reports its own errors: Help 6 and 10 answer 0, and it hears 11 when its 512 goes.
std::vector<int> g_helpCalls;
intptr_t ReportingHelp(KV_SITE *, int code, KV_TOOL *) {
    g_helpCalls.push_back(code);
    return 0;
}

TEST_F(ToolErrorTest, AToolThatReportsItselfGetsNoBoxAndHearsItsErrorGo) {
    // This tool is filled by hand on the stack, so it must not go to VXDeleteTool. Its ID is
    // borrowed from the registered TestBlur.
    KV_TOOL tool{};
    tool.refCount = 1;
    tool.toolId = VXGetRegToolIDNumber(site_, "TestBlur");
    tool.entries[0] = reinterpret_cast<KV_TOOLENTRY>(&ReportingHelp);
    g_helpCalls.clear();
    host_->ClearBoxes();
    VXPrintError(site_, &tool, 512);
    EXPECT_TRUE(host_->Boxes().empty());
    EXPECT_EQ(g_helpCalls, (std::vector<int>{10, 11}));
    g_helpCalls.clear();
    VXParamsNotOKErrorCode(site_, &tool, "a.cpp", 1);
    VXPrintErrorState(site_);
    EXPECT_TRUE(host_->Boxes().empty());
    EXPECT_EQ(g_helpCalls, (std::vector<int>{6}));
}

// A va_list can only be started inside a function with variable arguments, hence the variadic
// lambda around the call.
TEST_F(ToolErrorTest, TheArgumentListFormOfTheRegistrationBox) {
    auto box = [&](int code, ...) {
        va_list args;
        va_start(args, code);
        const int answer = VXvRegisterErrorHandler(site_, code, args);
        va_end(args);
        return answer;
    };
    host_->ClearBoxes();
    box(49, "p.so");
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_EQ(host_->Boxes()[0].text, "Registration ERROR:\nNo entry point in tool DLL 'p.so'!");
    EXPECT_EQ(host_->Boxes()[0].detail, "49");
}

// A zeroed site has no private data, so the error code comes back as 0 instead of 5 and freezing
// does not count. Freeing accepts an empty site as well as null.
TEST(ErrorWithoutSite, AnswersZeroAndDoesNothing) {
    KV_SITE site{};
    EXPECT_EQ(VXErrorCode(&site, 5, "a", 1, 0), 0);
    EXPECT_EQ(VXFreezeError(&site), 0);
    VXSetErrorString(&site, 0, "x");
    VXFreeSitePrivateData(&site);
    VXFreeSitePrivateData(nullptr);
    EXPECT_EQ(VXInitSitePrivateData(nullptr), 0);
}

} // namespace
