// Pastes arbitrary bytes from the clipboard into a small chart. A refused blob must leave the
// document as it was (same layers, same undo depth) and answers -1; an accepted one adds exactly
// one layer and one undo snapshot. Anything else aborts.
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_commands.h>
#include <lacewyn/commands/clipboard/selection_blob.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/chart_tools.h>

#include <testing/test_appcontext.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace lacewyn;

// Counts the messages the paste shows.
class CountingUi : public QuietDocumentUi {
public:
    int MessageBoxText(const QString &, unsigned) override {
        ++messages;
        return IDOK;
    }
    int messages = 0;
};

int UndoDepth(const CLacewyn40Doc &doc) {
    int depth = 0;
    for (const auto &snapshot : doc.m_undo)
        depth += snapshot != nullptr;
    return depth;
}

struct Chart {
    Chart() {
        // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
        // static.
        static int argc = 1;
        static char name[] = "clipboard-paste-fuzz";
        static char *argv[] = {name};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        doc.SetUi(&ui);
    }
    // Gives each input the same start of one 20 by 12 layer. The checks after the paste also count
    // on the undo list being empty here.
    void Reset() {
        doc.DeleteContents();
        auto base = std::make_unique<CLayer>(20, 12);
        base->current = 1;
        base->SetFlossArray(&doc.m_params.flosses);
        doc.m_layers.push_back(std::move(base));
        doc.RebuildStitchImage();
        doc.m_nDisplayMode = DISPLAY_STITCHES;
    }

    // Members are built in the order declared and later ones are handed earlier ones, so commands
    // has to stay after doc, tools, documentCommands and services.
    TestAppContext app;
    ScopedApp scoped{app};
    CountingUi ui;
    CLacewyn40Doc doc;
    ChartTools tools{doc};
    DocumentCommands documentCommands{doc, tools};
    ServiceRegistry services;
    ClipboardCommands commands{doc, tools, documentCommands, services};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Chart chart;
    chart.Reset();
    const QByteArray blob(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The clipboard takes ownership of the mime data, hence the release.
    QGuiApplication::clipboard()->setMimeData(SelectionMimeData(blob).release());
    // The counter runs on across inputs, so a refusal shows as a change from this value.
    const int messages = chart.ui.messages;
    chart.commands.Run(kPaste);
    const bool refused = chart.ui.messages != messages;
    const int added = chart.doc.GetLayerCount() - 1, snapshots = UndoDepth(chart.doc);
    // A refusal must add 0 layers and 0 snapshots; otherwise 0 and 0 or 1 and 1 pass. A lost layer
    // makes added -1, which no snapshot count equals, so that aborts too.
    if (refused ? added != 0 || snapshots != 0 : added > 1 || snapshots != added)
        std::abort();
    // libFuzzer keeps an input that returns -1 out of its corpus, so only blobs that added a layer
    // can enter it.
    return refused || added == 0 ? -1 : 0;
}
