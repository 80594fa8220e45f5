#pragma once
// A document holding a grey gradient picture of 12 x 8 pixels and its 24 x 16 chart (32 grey
// flosses), with a fake main frame, the picture commands in a command table that takes the
// document commands' rules, and a registry that the tests fill with fake or library operations.
#include "doc/doc_fixtures.h"
#include "project/fake_chart_frame.h"
#include "view_fixture.h"

#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/picture/picture_commands.h>
#include <lacewyn/commands/picture/picture_operation_service.h>
#include <lacewyn/commands/picture/picture_services.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/state/document_rule_book.h>

#include <cstring>
#include <functional>
#include <vector>

namespace lacewyn::testing_support {

// An operation that answers as the test says and remembers what it was given.
class FakeOperation : public PictureOperationService {
public:
    explicit FakeOperation(std::function<WAPtr(const KvWA2000::WA &)> answer = {})
        : answer_(std::move(answer)) {}
    WAPtr Apply(const PictureOperationRequest &request) override {
        inputs.push_back(&request.picture);
        selections.push_back(request.selection);
        return answer_ ? answer_(request.picture) : WAPtr();
    }
    std::vector<const KvWA2000::WA *> inputs;
    std::vector<SelectionShape *> selections;

private:
    std::function<WAPtr(const KvWA2000::WA &)> answer_;
};

// Every byte of a picture's rows, bottom row first.
inline std::vector<uint8_t> PixelsOf(const KvWA2000::WA &picture) {
    std::vector<uint8_t> out;
    auto access = picture.GetReadAccess();
    const int rowBytes = picture.GetW() * picture.GetBPP() / 8;
    for (int y = 0; y < picture.GetH(); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        out.insert(out.end(), row, row + rowBytes);
    }
    return out;
}

// Every cell of both chart grids.
inline std::vector<uint8_t> ChartCells(const CLacewyn40Doc &doc) {
    std::vector<uint8_t> out;
    for (const WAPtr &grid : {doc.m_pStitchImage, doc.m_pSecondPlane})
        if (grid)
            for (const uint8_t byte : PixelsOf(*grid))
                out.push_back(byte);
    return out;
}

// The widget application comes first, before the chart fixtures make a plain GUI one.
class PictureDocTest : private WidgetApp, public DocTest {
protected:
    static constexpr int kWidth = 12;
    static constexpr int kHeight = 8;

    PictureDocTest() { Open(GreyPicture()); }
    ~PictureDocTest() override {
        if (doc)
            doc->m_pFrame = nullptr;
    }

    // A fresh document of the picture with its chart, and the commands over it.
    void Open(WAPtr picture) {
        commands.reset();
        table.reset();
        doc = MakeDocument(std::move(picture));
        EXPECT_EQ(doc->ConvertPicture(1), 1);
        doc->m_pFrame = &frame;
        table = std::make_unique<CommandTable>();
        table->SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
        commands = std::make_unique<PictureCommands>(*doc, registry);
        table->SetFailureReport(DocumentFailureReport(*doc));
        RegisterPictureCommands(*table, *commands);
        commands->SetPopupMenu([this](int submenu, QPoint at, bool rightAligned) {
            popups.push_back({submenu, at, rightAligned});
            if (popupAnswer)
                table->Run(popupAnswer);
        });
        commands->SetCursorPosition([] { return QPoint(300, 200); });
    }

    // A document of 24 x 16 cells with 32 grey flosses chosen, holding the picture, no chart.
    std::unique_ptr<CLacewyn40Doc> MakeDocument(WAPtr picture) {
        auto made = std::make_unique<CLacewyn40Doc>();
        made->SetUi(&ui);
        made->m_params.canvasWidth = 24;
        made->m_params.canvasHeight = 16;
        made->m_params.margins = {0, 0, 0, 0};
        made->m_params.fabricAcross = made->m_params.fabricDown = 552;
        made->m_params.stitchKind = 0;
        made->m_params.flosses.clear();
        for (int n = 0; n < 32; ++n) {
            const auto grey = static_cast<uint8_t>(n * 255 / 31);
            made->m_params.flosses.push_back(CFlossColor{"Grey", "", "", n + 1, -1, grey, grey, grey});
        }
        made->m_params.flossesChosen = 1;
        made->m_pPicture = std::move(picture);
        return made;
    }

    // Grey steps across, so every tone change moves cells to other flosses.
    static WAPtr GreyPicture() {
        KvWA2000::WA *made = MakePicture(kWidth, kHeight, [](int x, int y) {
            const auto grey = static_cast<uint8_t>(40 + x * 12 + y * 4);
            return std::array<uint8_t, 3>{grey, grey, grey};
        });
        WAPtr held(made);
        made->Release();
        return held;
    }

    // The chart a fresh document makes of this picture.
    std::vector<uint8_t> ChartOf(const WAPtr &picture) {
        auto fresh = MakeDocument(picture);
        EXPECT_EQ(fresh->ConvertPicture(1), 1);
        return ChartCells(*fresh);
    }

    // Provides an operation under the key and answers it for the test to inspect.
    std::shared_ptr<FakeOperation> Inject(const std::string &key,
                                          std::function<WAPtr(const KvWA2000::WA &)> answer = {}) {
        auto operation = std::make_shared<FakeOperation>(std::move(answer));
        registry.Provide<PictureOperationService>(operation, key);
        return operation;
    }
    void ProvideLibrary(const std::string &key) {
        registry.Provide<PictureOperationService>(
            std::make_shared<RoutinePictureOperation>(LibraryRoutineFor(key)), key);
    }

    int PictureUndoDepth() const {
        int depth = 0;
        for (const auto &entry : doc->m_pictureUndo)
            depth += static_cast<bool>(entry);
        return depth;
    }

    struct Popup {
        int submenu;
        QPoint at;
        bool rightAligned;
    };

    FakeChartFrame frame;
    std::unique_ptr<CLacewyn40Doc> doc;
    ServiceRegistry registry;
    std::unique_ptr<CommandTable> table;
    std::unique_ptr<PictureCommands> commands;
    std::vector<Popup> popups;
    int popupAnswer = 0;
};

} // namespace lacewyn::testing_support
