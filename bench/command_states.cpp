// One update pass of the command table over every document command on a 1000 x 1000 chart with
// 50 layers and a selection, its states read through the rule table, against writing states
// computed beforehand to the same actions. A replaced operator new counts the allocations made
// while the rules are evaluated; there must be none.
#include "ratio_reporter.h"

#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/state/command_rules.h>
#include <lacewyn/commands/state/document_rule_book.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <testing/test_appcontext.h>

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// Off except inside CountRuleAllocations, so allocations by Qt, the setup and the benchmark
// library are not counted.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Uses malloc because calling new here would recurse. A size of zero becomes 1, as malloc(0) may
// return null while operator new must return a valid pointer or throw.
void *CountedAllocation(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Replacements of the global operators cannot live in a namespace, which is why the unnamed one is
// closed above and reopened below.
void *operator new(std::size_t size) {
    return CountedAllocation(size);
}
void *operator new[](std::size_t size) {
    return CountedAllocation(size);
}
// Memory from the operators above comes from malloc, so each delete form must end in free.
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete[](void *p) noexcept {
    std::free(p);
}
// The compiler may choose the sized form instead; the size is not needed, but the memory has to go
// back the same way.
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace lacewyn;

constexpr int kSide = 1000;
constexpr int kLayers = 50;

// An optional piece serving the gated commands; its name is as long as real services' names.
struct PictureOperationService {
    static constexpr const char *kServiceName = "picture-operation";
};

struct Setup {
    Setup() {
        // Qt reads the platform choice when the application object is constructed, so this must
        // come first. It lets the benchmark run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static rather than locals of the constructor.
        static int argc = 1;
        static char name[] = "bench_commands_states";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        doc = std::make_unique<CLacewyn40Doc>();
        doc->m_layers.push_back(std::make_unique<CLayer>(kSide, kSide));
        for (int i = 1; i < kLayers; ++i) {
            auto layer = std::make_unique<CLayer>(40, 30);
            // Scatters the small layers over the chart: layer 49 lands at 833, 421, because 49 *
            // 29 = 1421 wraps at 1000.
            layer->position = QPoint(i * 17 % kSide, i * 29 % kSide);
            layer->textLayer = i % 7 == 0;
            doc->m_layers.push_back(std::move(layer));
        }
        // Layer 25 becomes current. It is not a text layer, since 25 is not a multiple of 7.
        doc->m_layers[kLayers / 2]->current = 1;
        doc->m_pStitchImage = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->first, false));
        doc->m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->second, false));
        doc->m_nDisplayMode = DISPLAY_STITCHES;
        FRAGMENT everything = CreateEmptyFrg(1);
        doc->SetSelection(everything);
        DeleteFragment(everything);

        // Provided so that the gated commands find their service and the lookup behind the gate is
        // part of the measured work.
        services.Provide(std::make_shared<PictureOperationService>());
        auto book = std::make_unique<DocumentRuleBook>(
            CommandFactsSources{.doc = doc.get(),
                                .barVisible = [](Palette palette) { return palette == Palette::Colors; },
                                .twainSourceEnabled = [] { return false; }},
            std::make_unique<ClipboardFormats>());
        // The plain pointer must be taken before the move below, which leaves book empty. The
        // table then owns the rule book, and this pointer is valid only as long as the table keeps
        // it.
        rules = book.get();
        table.SetRuleBook(std::move(book));
        for (const CommandRule &rule : DocumentCommandRules())
            for (int id = rule.first; id <= rule.last; ++id) {
                // Does nothing when run, as only the states of the commands are measured. The
                // enclosing loop includes both ends: a rule from 5 to 7 registers three commands.
                CommandRow row{.run = [](int) {}};
                if (rule.served)
                    row.service = services.GateFor<PictureOperationService>();
                table.Register(id, std::move(row));
                table.Action(id, QStringLiteral("Command"));
                ids.push_back(id);
            }
        // An untimed first pass, so every action already has its state when timing starts and when
        // the precomputed states are collected.
        table.UpdateAll();
    }
    // Members are constructed in this order, and scoped is initialised from app, so app has to
    // stay ahead of it.
    TestAppContext app;
    ScopedApp scoped{app};
    std::unique_ptr<CLacewyn40Doc> doc;
    ServiceRegistry services;
    CommandTable table;
    CommandRuleBook *rules = nullptr;
    std::vector<int> ids;
};

Setup &Shared() {
    // Never deleted, so the document and the actions are not torn down during static destruction
    // at exit.
    static Setup *setup = new Setup;
    return *setup;
}

void BM_RuleTablePass(benchmark::State &state) {
    Setup &s = Shared();
    for (auto _ : state)
        s.table.UpdateAll();
    state.counters["commands"] = static_cast<double>(s.ids.size());
}

// The same actions given states worked out once beforehand.
void BM_PrecomputedStates(benchmark::State &state) {
    Setup &s = Shared();
    struct Precomputed {
        QAction *action;
        CommandState state;
    };
    std::vector<Precomputed> states;
    // Taken after the setup's pass and before the timed loop, so this side pays only for the three
    // setter calls per action.
    for (int id : s.ids)
        states.push_back({s.table.FindAction(id), s.table.State(id)});
    for (auto _ : state)
        for (const Precomputed &p : states) {
            p.action->setEnabled(p.state.enabled);
            // Set before checked, because a checked state only has meaning on a checkable action.
            p.action->setCheckable(p.state.checkable);
            p.action->setChecked(p.state.checked);
        }
}

// Allocations while the facts are read and every rule (with its gate) is evaluated.
long CountRuleAllocations(Setup &s) {
    // The counter is cleared before counting is switched on, so a repeated call starts from zero.
    g_allocations = 0;
    g_counting = true;
    // Begun with counting already on, so allocations made while reading the facts are caught as
    // well as those of the single rules.
    s.rules->BeginPass(CommandRuleBook::Pass::Idle);
    long sink = 0;
    for (int id : s.ids) {
        const CommandRuleAnswer answer = s.rules->Answer(id);
        // Summing the answers, and handing the sum to DoNotOptimize once counting is off, keeps
        // the compiler from discarding the evaluation.
        sink += answer.enabled + answer.checked;
        if (answer.needsService)
            sink += s.services.Has<PictureOperationService>();
    }
    g_counting = false;
    benchmark::DoNotOptimize(sink);
    return g_allocations;
}

BENCHMARK(BM_RuleTablePass)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PrecomputedStates)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_RuleTablePass/real_time", "BM_PrecomputedStates/real_time", 1.5);
    // Shared() is evaluated before the function body, so even if a filter ran no benchmark,
    // building the setup is not counted.
    const long allocations = CountRuleAllocations(Shared());
    std::printf("allocations during rule evaluation: %ld (target 0)\n", allocations);
    benchmark::Shutdown();
    // Any counted allocation makes the program fail, whereas the time ratio has no influence on
    // the exit code.
    return allocations == 0 ? 0 : 1;
}
