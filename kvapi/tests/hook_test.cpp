// The hook chain: order, classes, pass-on, answers, and hooks that remove themselves.
#include "started_site.h"
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace fs = std::filesystem;
using kvapi::testing::TestHost;

namespace {

// Each hook's user data: a name for the call log and what the callback does.
struct Probe {
    // A probe is reached through its address in the hook's user data, so it must stay alive and in
    // place until its hook is removed. The removal itself still calls it, with the 1225 notice.
    explicit Probe(char n) : name(n) {}
    char name;
    // What Record returns to the chain. 1 takes the event; 2 lets it go on to older hooks, but
    // only if the hook's mask has the pass-on bit.
    int answer = 1;
    uint32_t writeAnswer = 0; // written into the answer word when not 0
    // Runs for the install and remove notices too, so an action meant for one event has to check
    // the message first.
    std::function<void(KV_SITE *, const KV_MSG *, KV_HOOKNODE *)> action;
    // Filled in by Install after VXSetVXHook returns, so it is not yet set while the install
    // notice runs.
    KV_HOOKNODE *node = nullptr;
};

// The calls in order, as "name:message". Installing a hook adds a 1224 entry, which is why tests
// that look only at events clear the log after their installs.
std::vector<std::string> g_log;

// The shared callback. It logs before running the action, so calls caused by the action appear
// after their cause: a hook that removes itself on message 100 logs "b:100" and then "b:1225".
int Record(KV_SITE *site, const KV_MSG *event, intptr_t userData, uint32_t *answer) {
    auto *probe = reinterpret_cast<Probe *>(userData);
    g_log.push_back(std::string(1, probe->name) + ":" + std::to_string(event->message));
    if (probe->action)
        probe->action(site, event, reinterpret_cast<KV_HOOKNODE *>(event->lParam));
    // Written after the action, so it has the last word over anything the action did to the
    // answer. With 0 the word is left as it was.
    if (probe->writeAnswer)
        *answer = probe->writeAnswer;
    return probe->answer;
}

class HookTest : public kvapi::testing::StartedSite {
protected:
    void SetUp() override {
        Start("kvapi_hooks");
        // The log is global and would otherwise carry over entries from the test before.
        g_log.clear();
    }
    KV_HOOKNODE *Install(Probe &probe, uint32_t mask, void *module = nullptr) {
        const KV_HOOK hook{&Record, reinterpret_cast<intptr_t>(&probe), mask, module};
        // The install notice arrives inside this call. A hook that removes itself there makes the
        // call return null, and the probe's node is null as well.
        probe.node = VXSetVXHook(site_, &hook);
        return probe.node;
    }
    // Offers an event of the class and answers {result, answer word}.
    std::pair<int, uint32_t> Offer(uint32_t hookClass, uint32_t message = 100) {
        KV_MSG event{};
        event.message = message;
        // A marker that shows whether the word was touched: it comes back unchanged when no hook
        // was asked.
        uint32_t answer = 0xdead;
        const int result = VXIsSomethingInterest(site_, &event, hookClass, &answer);
        return {result, answer};
    }
};

TEST_F(HookTest, InstallAndRemoveSendTheirNoticesWhateverTheMask) {
    Probe a{'a'};
    // With an empty mask the hook belongs to no class, so the two log entries can only come from
    // the notices: 1224 on install and 1225 on removal.
    KV_HOOKNODE *node = Install(a, 0);
    ASSERT_NE(node, nullptr);
    VXRemoveVXHook(site_, node);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:1224", "a:1225"}));
}

TEST_F(HookTest, EventsReachTheNewestHookOfTheirClass) {
    struct Case {
        // The mask given to the newer hook in the loop below; the older one is always installed
        // with plain 4.
        uint32_t olderMask;
        int newerAnswer;
        std::vector<std::string> reached;
        int result;
    };
    const Case cases[] = {
        {4, 1, {"n:100"}, 1},
        {4, 2, {"n:100"}, 1},                 // 2 without the pass-on bit is taken
        {4 | kKvHookPassOn, 0, {"n:100"}, 0}, // 0 stops the walk and answers 0
    };
    for (const Case &c : cases) {
        // Installed in the order older, dialog, newer, and asked from the newest back. The dialog
        // hook has class 8 and must not see an event of class 4.
        Probe older{'o'}, dialog{'d'}, newer{'n'};
        newer.answer = c.newerAnswer;
        Install(older, 4);
        Install(dialog, 8);
        Install(newer, c.olderMask);
        g_log.clear();
        EXPECT_EQ(Offer(4).first, c.result);
        EXPECT_EQ(g_log, c.reached);
        for (Probe *p : {&older, &dialog, &newer})
            VXRemoveVXHook(site_, p->node);
    }
}

TEST_F(HookTest, PassOnReachesTheOlderHookOfTheClass) {
    Probe older{'o'}, dialog{'d'}, newer{'n'};
    newer.answer = 2;
    Install(older, 4);
    Install(dialog, 8);
    Install(newer, 4 | kKvHookPassOn);
    g_log.clear();
    // The newer hook answers 2 and passes on, so the 1 is the older hook's answer. No hook writes
    // the word, and it comes back as 4, the class that was offered.
    EXPECT_EQ(Offer(4), std::make_pair(1, uint32_t{4}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"n:100", "o:100"}));
    g_log.clear();
    EXPECT_EQ(Offer(8).first, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"d:100"}));
    for (Probe *p : {&older, &dialog, &newer})
        VXRemoveVXHook(site_, p->node);
}

TEST_F(HookTest, TheAnswerWordComesBackAndNoHookAnswersZero) {
    Probe a{'a'};
    a.writeAnswer = 5;
    Install(a, 4);
    EXPECT_EQ(Offer(4), std::make_pair(1, uint32_t{5}));
    EXPECT_EQ(Offer(8), std::make_pair(0, uint32_t{0xdead})); // nobody asked: the word is not handed back
    VXRemoveVXHook(site_, a.node);
}

TEST_F(HookTest, DefHookProcOutsideADispatchAnswersZeroAndWritesNothing) {
    KV_MSG event{};
    // Any value other than 0 would do: it shows that the word keeps what the caller put there.
    uint32_t answer = 77;
    EXPECT_EQ(VXDefVXHookProc(site_, &event, &answer), 0);
    EXPECT_EQ(answer, 77u);
}

TEST_F(HookTest, DefHookProcInsideAHookAsksTheOlderOnes) {
    Probe older{'o'}, newer{'n'};
    // The newer hook answers 1 and has no pass-on bit, so the walk alone would stop there. The
    // older hook is reached only through VXDefVXHookProc, and its 9 lands in the word passed to
    // that call.
    older.writeAnswer = 9;
    uint32_t passedOn = 0;
    int passResult = -1;
    newer.action = [&](KV_SITE *site, const KV_MSG *event, KV_HOOKNODE *) {
        // The action also runs for this hook's own notices, where passing on is not what is
        // tested.
        if (event->message == 100)
            passResult = VXDefVXHookProc(site, event, &passedOn);
    };
    Install(older, 4);
    Install(newer, 4);
    g_log.clear();
    EXPECT_EQ(Offer(4).first, 1);
    EXPECT_EQ(passResult, 1);
    EXPECT_EQ(passedOn, 9u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"n:100", "o:100"}));
    VXRemoveVXHook(site_, older.node);
    VXRemoveVXHook(site_, newer.node);
}

TEST_F(HookTest, AHookRemovingItselfDuringAnEventIsFreedAndTheWalkGoesOn) {
    Probe oldest{'a'}, middle{'b'}, newest{'c'};
    for (Probe *p : {&oldest, &middle, &newest})
        p->answer = 2;
    middle.action = [&](KV_SITE *site, const KV_MSG *event, KV_HOOKNODE *) {
        // Without this check the 1225 notice sent by the removal would enter the action and remove
        // the hook again.
        if (event->message == 100)
            VXRemoveVXHook(site, middle.node);
    };
    Install(oldest, 4 | kKvHookPassOn);
    Install(middle, 4 | kKvHookPassOn);
    Install(newest, 4 | kKvHookPassOn);
    g_log.clear();
    Offer(4);
    // The removal notice comes in the middle of the walk, before the oldest hook is asked, and the
    // walk must still find its way from the removed hook to that one.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:100", "b:100", "b:1225", "a:100"}));
    g_log.clear();
    Offer(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:100", "a:100"}));
    g_log.clear();
    VXRemoveVXHook(site_, middle.node); // already gone: nothing is called
    EXPECT_TRUE(g_log.empty());
    VXRemoveVXHook(site_, oldest.node);
    VXRemoveVXHook(site_, newest.node);
}

TEST_F(HookTest, HooksRemoveThemselvesInsideTheirNotices) {
    Probe installing{'i'};
    // The node comes from the event's lParam because the probe's own node is not set until Install
    // has returned.
    installing.action = [&](KV_SITE *site, const KV_MSG *event, KV_HOOKNODE *node) {
        if (event->message == kKvHookInstalled)
            VXRemoveVXHook(site, node);
    };
    // The hook is gone before the call returns, so the caller gets null instead of a node it could
    // not use.
    EXPECT_EQ(Install(installing, 4), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"i:1224", "i:1225"}));

    Probe removing{'r'};
    removing.action = [&](KV_SITE *site, const KV_MSG *event, KV_HOOKNODE *node) {
        if (event->message == kKvHookRemoved)
            VXRemoveVXHook(site, node);
    };
    g_log.clear();
    VXRemoveVXHook(site_, Install(removing, 4));
    // A removal from inside the removal notice must not send a second notice, so 1225 appears
    // once.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:1224", "r:1225"}));
    g_log.clear();
    EXPECT_EQ(Offer(4).first, 0);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(HookTest, RemovingANodeOutsideTheChainChangesNothing) {
    Probe a{'a'};
    Install(a, 4);
    KV_HOOKNODE stranger{};
    // A real callback, so that a notice sent to the stranger would reach Record instead of being
    // skipped for lack of one.
    stranger.callback = &Record;
    g_log.clear();
    VXRemoveVXHook(site_, &stranger);
    VXRemoveVXHook(site_, nullptr);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(Offer(4).first, 1);
    VXRemoveVXHook(site_, a.node);
}

TEST_F(HookTest, AHookKeepsItsModuleLoaded) {
    const std::string path = std::string(LACEWYN_BIN_DIR) + "/kvapi_test_tools.so";
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    Probe a{'a'};
    ASSERT_NE(Install(a, 4, module), nullptr);
    // Gives back the test's own reference. From here on the library stays loaded only through the
    // reference the hook holds.
    dlclose(module);
    // RTLD_NOLOAD answers a handle only if the library is already loaded, but that handle counts
    // as a reference too. It is closed at once, or the last check would still find the library
    // loaded.
    void *still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(still, nullptr);
    dlclose(still);
    VXRemoveVXHook(site_, a.node);
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(HookTest, NullDescriptorsAreRefused) {
    EXPECT_EQ(VXSetVXHook(site_, nullptr), nullptr);
    const KV_HOOK noCallback{nullptr, 0, 4, nullptr};
    EXPECT_EQ(VXSetVXHook(site_, &noCallback), nullptr);
}

TEST(HookWithoutSite, ExportsAnswerZero) {
    // A zeroed site that was never started. The hook's user data can be 0 because Record is not
    // called here.
    KV_SITE site{};
    const KV_HOOK hook{&Record, 0, 4, nullptr};
    KV_MSG event{};
    EXPECT_EQ(VXSetVXHook(&site, &hook), nullptr);
    EXPECT_EQ(VXIsSomethingInterest(&site, &event, 4, nullptr), 0);
    EXPECT_EQ(VXDefVXHookProc(&site, &event, nullptr), 0);
    VXRemoveVXHook(&site, nullptr);
}

} // namespace
