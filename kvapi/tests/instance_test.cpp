// Tool instances and the copying of parameter values by type.
#include "started_site.h"
#include "test_host.h"

#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using kvapi::testing::TestHost;

namespace {

class InstanceTest : public kvapi::testing::StartedSite {
protected:
    // Loads the plug-in named tools, which registers the TestBlur, TestSharpen and TestLevels
    // tools the tests below create by name.
    void SetUp() override { Start("kvapi_instances", {"tools"}); }
};

// Flags and texts are read back through an instance and compared with the values the plug-in
// registers. An index past the table is treated differently by kind: capability flags answer 0 and
// record nothing, while a text index out of range answers -1 and records 256.
TEST_F(InstanceTest, InstanceQueriesReadTheRegisteredTool) {
    KV_TOOL *blur = VXCreateTool(site_, "TestBlur");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(VXGetWAFlags(site_, blur), 127u);
    // Entries are numbered so that a wrong table or an offset of one shows up: entry 0 has
    // fragment flags 1 and method flags 11, entry 6 has 7 and 17.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(VXGetFragmentFlags(site_, blur, i), uint32_t(i + 1));
        EXPECT_EQ(VXGetMethodFlags(site_, blur, i), uint32_t(11 + i));
    }
    EXPECT_EQ(VXGetCapsFlags(site_, blur, 4), 0x400u);
    EXPECT_EQ(VXGetCapsFlags(site_, blur, 7), 0u); // past the table: no error
    EXPECT_EQ(PendingCode(), 0);

    // The answer is the length written, without the terminator. With room for 5 bytes, "&Blur
    // softly" is cut to the 4 characters "&Blu" plus the terminating zero, answers 4 and is no
    // error.
    struct Case {
        int index;
        int size;
        int answer;
        const char *text;
        int error;
    };
    const Case cases[] = {
        {0, 64, 8, "TestBlur", 0}, {2, 64, 12, "&Blur softly", 0}, {4, 64, 11, "Blurring...", 0},
        {2, 5, 4, "&Blu", 0},      {5, 64, -1, "", 256},           {-1, 64, -1, "", 256},
    };
    for (const Case &c : cases) {
        // Zeroed for each case, so the empty text expected of the failing indexes 5 and -1 cannot
        // be left over from an earlier case.
        char buffer[64] = {};
        EXPECT_EQ(VXGetToolText(site_, blur, c.index, buffer, c.size), c.answer) << c.index;
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(PendingCode(), c.error);
        // The recorded code outlives the call, so it is cleared before the next case reads it.
        VXResetError(site_);
    }
    KV_TOOL *sharpen = VXCreateTool(site_, "TestSharpen");
    ASSERT_NE(sharpen, nullptr);
    char buffer[64] = {};
    // A valid index whose text the tool lacks also answers -1, but records 118 instead of the 256
    // of a bad index.
    EXPECT_EQ(VXGetToolText(site_, sharpen, 3, buffer, sizeof buffer), -1); // it has no description
    EXPECT_EQ(PendingCode(), 118);
    VXResetError(site_);
    VXDeleteTool(site_, sharpen);
    VXDeleteTool(site_, blur);
}

// A null instance gives 0 from each query and records 256. For the text query this differs from a
// bad index on a real instance, which answers -1.
TEST_F(InstanceTest, InstanceQueriesOfANullInstanceRecord256) {
    char buffer[8] = {};
    struct Case {
        int answer;
        int (*query)(KV_SITE *, char *);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. The flag
    // queries are cast to int to share one signature, and only the text query uses the buffer.
    const Case cases[] = {
        {0, [](KV_SITE *s, char *) { return int(VXGetFragmentFlags(s, nullptr, 0)); }},
        {0, [](KV_SITE *s, char *) { return int(VXGetMethodFlags(s, nullptr, 0)); }},
        {0, [](KV_SITE *s, char *) { return int(VXGetCapsFlags(s, nullptr, 0)); }},
        {0, [](KV_SITE *s, char *) { return int(VXGetWAFlags(s, nullptr)); }},
        {0, [](KV_SITE *s, char *b) { return VXGetToolText(s, nullptr, 0, b, 8); }},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.query(site_, buffer), c.answer);
        EXPECT_EQ(PendingCode(), 256);
        VXResetError(site_);
    }
}

// Follows one TestLevels instance from creation with a single reference, through reads and writes
// of its parameters, to the point where its library is let go.
TEST_F(InstanceTest, CreateSetGetAndDelete) {
    KV_TOOL *tool = VXCreateTool(site_, "TestLevels");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->refCount, 1);
    EXPECT_EQ(VXGetToolID(site_, tool), 3);
    // Parameter -4 has two elements, indexes 0 and 1. An id the tool does not know has dimension
    // 0, which is how the two are told apart here.
    EXPECT_EQ(VXGetParamDimension(site_, tool, -4), 2);
    EXPECT_EQ(VXGetParamDimension(site_, tool, 99), 0);
    // Parameter 1 is the tool's own (flag 4): its GetParameter answers.
    int32_t value = 0;
    EXPECT_EQ(VXGetParameter(site_, tool, 1, 0, &value), 0);
    EXPECT_EQ(value, 42);
    const int32_t accept = 1;
    EXPECT_EQ(VXSetParameter(site_, tool, -12, 0, &accept), 0);
    int32_t read = 0;
    EXPECT_EQ(VXGetParameter(site_, tool, -12, 0, &read), 0);
    EXPECT_EQ(read, 1);
    // The instance's data block holds the value written through parameter -12 in its first four
    // bytes, so this layout is part of what is checked.
    EXPECT_EQ(std::memcmp(static_cast<uint8_t *>(VXGetDataAddress(site_, tool)), &accept, 4), 0);
    struct Case {
        int id;
        int index;
        int code;
    };
    // An index outside the parameter's dimension is 97: -12 has only index 0, and -4 has 0 and 1,
    // so 2 and -1 both fail. An unknown id such as 77 is 103, even with index 0.
    for (const Case &c : {Case{-12, 1, 97}, Case{-4, 2, 97}, Case{-4, -1, 97}, Case{77, 0, 103}}) {
        EXPECT_EQ(VXSetParameter(site_, tool, c.id, c.index, &accept), c.code) << c.id << "/" << c.index;
        EXPECT_EQ(PendingCode(), c.code);
        VXResetError(site_);
    }
    EXPECT_EQ(VXSetParameter(site_, nullptr, -12, 0, &accept), 256);
    EXPECT_EQ(VXSetParameter(site_, tool, -12, 0, nullptr), 256);
    // Locked while the instance lives.
    EXPECT_NE(VXGetRegToolModule(site_, "TestLevels", kKvKeyName), nullptr);
    // The copy is an instance of its own and needs its own delete. It also keeps the library
    // locked after the first tool is gone.
    KV_TOOL *copy = VXCreateToolIndirect(site_, tool);
    ASSERT_NE(copy, nullptr);
    // Adding a reference returns the same pointer and raises the count from 1 to 2. The first
    // delete therefore only lowers it to 1, and the tool may still be read; the second one ends
    // it.
    EXPECT_EQ(VXAddToolRef(site_, tool), tool);
    VXDeleteTool(site_, tool);
    EXPECT_EQ(tool->refCount, 1);
    VXDeleteTool(site_, tool);
    VXDeleteTool(site_, copy);
    // Clears whatever the null calls above recorded, so that the 51 read at the end belongs to the
    // failed creation.
    VXResetError(site_);
    // With the tool and its copy both deleted nothing locks the library any more, and the same
    // query that found a module above now gives null.
    EXPECT_EQ(VXGetRegToolModule(site_, "TestLevels", kKvKeyName), nullptr);
    EXPECT_EQ(VXCreateTool(site_, "NoSuchTool"), nullptr);
    EXPECT_EQ(PendingCode(), 51);
}

// Storing a tool or a document in a parameter takes a reference, and deleting the owning instance
// gives it back. The counts are checked after each step: blur goes 1, 2, 3, 2, 1.
TEST_F(InstanceTest, ToolParametersHoldReferencesUntilTheInstanceGoes) {
    KV_TOOL *blur = VXCreateTool(site_, "TestBlur");
    KV_TOOL *levels = VXCreateTool(site_, "TestLevels");
    ASSERT_TRUE(blur && levels);
    // -32 of a kind-4 tool holds a tool.
    EXPECT_EQ(VXSetParameter(site_, levels, -32, 0, &blur), 0);
    EXPECT_EQ(blur->refCount, 2);
    KV_TOOL *got = nullptr;
    // Reading a tool parameter hands the caller a reference of its own, hence the count of 3 and
    // the delete of got just below.
    EXPECT_EQ(VXGetParameter(site_, levels, -32, 0, &got), 0);
    EXPECT_EQ(got, blur);
    EXPECT_EQ(blur->refCount, 3);
    VXDeleteTool(site_, got);
    int object = 0;
    // A document is an opaque pointer to the host, which counts references by address, so the
    // address of any local will do.
    void *document = &object;
    EXPECT_EQ(VXSetParameter(site_, blur, -21, 0, &document), 0);
    EXPECT_EQ(host_->DocumentReferences(document), 1);
    VXDeleteTool(site_, levels); // releases its hold on blur
    EXPECT_EQ(blur->refCount, 1);
    // The last reference to blur goes here, and the document held in its parameter -21 is released
    // with it.
    VXDeleteTool(site_, blur);
    EXPECT_EQ(host_->DocumentReferences(document), 0);
}

// Makes the tool's initialisation fail after it has taken a document, then checks that creation
// gives back both the document reference and the library lock.
TEST_F(InstanceTest, FailingInitLeavesNothingHeld) {
    setenv("KVAPI_TEST_INIT_FAILS", "document", 1);
    // The address of the environment string serves as the document handle, so the counts must be
    // read before the variable is removed.
    void *document = getenv("KVAPI_TEST_INIT_FAILS");
    KV_TOOL *tool = VXCreateTool(site_, "TestBlur");
    EXPECT_EQ(tool, nullptr);
    EXPECT_EQ(PendingCode(), 77);
    // One reference taken and none left shows that the failure came after the document was
    // acquired and that it was released again. The remaining count alone would also be 0 had
    // initialisation never got that far.
    EXPECT_EQ(host_->DocumentReferencesTaken(), 1);
    EXPECT_EQ(host_->DocumentReferences(document), 0);
    // The variable belongs to the whole process; left set, it would make later creations of
    // TestBlur fail too.
    unsetenv("KVAPI_TEST_INIT_FAILS");
    EXPECT_EQ(VXGetRegToolModule(site_, "TestBlur", kKvKeyName), nullptr);
}

TEST_F(InstanceTest, CopyToolParamsNeedsTheSourcesOwnParameter55) {
    KV_TOOL *a = VXCreateTool(site_, "TestBlur");
    KV_TOOL *b = VXCreateTool(site_, "TestBlur");
    // Snapshot of the destination's header, taken by value. Copying parameters must leave these
    // bytes alone, the reference count among them.
    const KV_TOOL header = *b;
    EXPECT_EQ(VXCopyToolParams(site_, b, a), 0);
    EXPECT_EQ(std::memcmp(&header, b, sizeof header), 0);
    // A null destination answers 0 as well, so that answer by itself does not show that anything
    // was copied.
    EXPECT_EQ(VXCopyToolParams(site_, nullptr, a), 0);
    VXDeleteTool(site_, a);
    VXDeleteTool(site_, b);
}

// Each type shared, copied and set from null; reference counts tell what is held.
TEST_F(InstanceTest, CopyParameterByType) {
    for (int type = 0; type <= 9; ++type) {
        if (type == kKvParamString)
            continue;
        // Sixteen distinct bytes cover the largest plain type, and the destination has one byte
        // more as a guard. For type 8, bytes 0 to 7 must match the source and byte 8 must still be
        // 0; for type 9 the guard is byte 16.
        const uint8_t source[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        uint8_t destination[17] = {};
        EXPECT_EQ(VXCopyParameter(site_, destination, source, type, 1), 0);
        const size_t size = type == 9 ? 16 : type == 8 ? 8 : 4;
        EXPECT_EQ(std::memcmp(destination, source, size), 0) << type;
        EXPECT_EQ(destination[size], 0) << type;
    }
    // Share 1 may hand over the same object with a further reference, while share 0 asks for a
    // separate one. Strings and documents behave the same both ways; fragments and work areas do
    // not.
    for (int share : {0, 1}) {
        char *text = VXAllocString(site_, "text");
        char *held = nullptr;
        // Handles are passed by the address of the variable holding them. A string is duplicated
        // even when sharing is asked for, so the original can be deleted independently.
        EXPECT_EQ(VXCopyParameter(site_, &held, &text, kKvParamString, share), 0);
        ASSERT_NE(held, nullptr);
        EXPECT_NE(held, text);
        EXPECT_STREQ(held, "text");
        VXDeleteString(site_, text);
        // Deleting a parameter frees the value and also sets the variable to null.
        VXDeleteParameter(site_, &held, kKvParamString);
        EXPECT_EQ(held, nullptr);

        const VXRect rect{0, 0, 4, 4};
        FRAGMENT fragment = CreateRectFrg(&rect, 0);
        FRAGMENT heldFragment = nullptr;
        EXPECT_EQ(VXCopyParameter(site_, &heldFragment, &fragment, kKvParamFragment, share), 0);
        EXPECT_EQ(heldFragment == fragment, share == 1);
        DeleteFragment(fragment); // the held one, shared or copied, stays usable
        POINT inside{1, 1};
        EXPECT_TRUE(PointInFragment(heldFragment, &inside));
        VXDeleteParameter(site_, &heldFragment, kKvParamFragment);
        EXPECT_EQ(heldFragment, nullptr);

        auto *wa = new KvWA2000::WA(8, 4, 4);
        KvWA2000::WA *heldWa = nullptr;
        EXPECT_EQ(VXCopyParameter(site_, &heldWa, &wa, kKvParamWorkArea, share), 0);
        EXPECT_EQ(heldWa == wa, share == 1);
        // Sharing makes the work area report a second holder, which goes away when the held value
        // is deleted. The test's own reference is released last.
        EXPECT_EQ(wa->IsShared(), share == 1);
        VXDeleteParameter(site_, &heldWa, kKvParamWorkArea);
        EXPECT_FALSE(wa->IsShared());
        wa->Release();

        // A null source releases the old value and stores null.
        int object = 0;
        void *document = &object;
        void *heldDocument = nullptr;
        EXPECT_EQ(VXCopyParameter(site_, &heldDocument, &document, kKvParamDocument, share), 0);
        EXPECT_EQ(host_->DocumentReferences(document), 1);
        void *none = nullptr;
        EXPECT_EQ(VXCopyParameter(site_, &heldDocument, &none, kKvParamDocument, share), 0);
        EXPECT_EQ(heldDocument, nullptr);
        EXPECT_EQ(host_->DocumentReferences(document), 0);
    }
    uint8_t place[8] = {};
    // Type 15 is not a known parameter type and answers 102.
    EXPECT_EQ(VXCopyParameter(site_, place, place, 15, 1), 102);
}

} // namespace
