#pragma once
// Documents in the states the command rules tell apart, and the facts the rule book reads of them.
#include "doc/doc_fixtures.h"
#include "project/fake_chart_frame.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/state/command_facts.h>
#include <lacewyn/commands/state/command_rules.h>
#include <platform/testing/test_application.h>

#include <QApplication>

#include <functional>
#include <memory>
#include <string>

namespace lacewyn::testing_support {

// Menus need the widget application, made before the test application makes a plain GUI one.
struct WidgetApp {
    WidgetApp() { platform::testing::EnsureApplication<QApplication>("chartcommands-test"); }
};

class StateTest : private WidgetApp, public DocTest {
protected:
    // A document with no picture and no chart.
    std::unique_ptr<CLacewyn40Doc> Empty() {
        auto doc = std::make_unique<CLacewyn40Doc>();
        doc->SetUi(&ui);
        doc->m_params.flossesChosen = 0;
        doc->m_nDisplayMode = DISPLAY_PICTURE;
        return doc;
    }
    static WAPtr SmallPicture() {
        return WAPtr(MakePicture(4, 4, [](int, int) { return std::tuple<int, int, int>{1, 2, 3}; }));
    }
    std::unique_ptr<CLacewyn40Doc> PictureOnly() {
        auto doc = Empty();
        doc->m_pPicture = SmallPicture();
        return doc;
    }
    // A chart of the base layer and, with extra layers, a scaled layer and a text layer.
    std::unique_ptr<CLacewyn40Doc> Layers(int extra, int current) {
        auto doc = NewChart(20, 12);
        doc->m_params.flossesChosen = 1;
        for (int i = 0; i < extra; ++i) {
            auto layer = std::make_unique<CLayer>(6, 3);
            layer->textLayer = i == 1 ? 1 : 0;
            layer->visible = i == 0 ? 0 : 1;
            doc->m_layers.push_back(std::move(layer));
        }
        for (int i = 0; i < doc->GetLayerCount(); ++i)
            doc->m_layers[static_cast<size_t>(i)]->current = i == current ? 1 : 0;
        return doc;
    }
    std::unique_ptr<CLacewyn40Doc> PictureEditing() {
        auto doc = Layers(0, 0);
        doc->m_pPicture = SmallPicture();
        doc->m_bPictureEditing = 1;
        doc->m_pEditedPicture = SmallPicture();
        doc->PushPictureUndo();
        return doc;
    }
    static void Select(CLacewyn40Doc &doc) {
        FRAGMENT everything = CreateEmptyFrg(1);
        doc.SetSelection(everything);
        DeleteFragment(everything);
    }

    // The facts of doc with the frame's bars and the TWAIN source as given.
    CommandFacts FactsOf(const CLacewyn40Doc *doc, bool barsVisible = false, bool twain = false) {
        CommandFacts facts;
        ReadCommandFacts({.doc = doc,
                          .barVisible = [barsVisible](Palette) { return barsVisible; },
                          .twainSourceEnabled = [twain] { return twain; }},
                         facts);
        return facts;
    }
    static CommandRuleAnswer AnswerOf(const CommandFacts &facts, int id) {
        return AnswerCommandRule(FindDocumentCommandRule(id), facts, id);
    }
    static bool Enabled(const CommandFacts &facts, int id) { return AnswerOf(facts, id).enabled; }
    static bool Checked(const CommandFacts &facts, int id) { return AnswerOf(facts, id).checked; }
    static void SetLook(bool standard) {
        App().Options().winInterface = standard ? kStandardLook : kSkinnedLook;
    }
};

} // namespace lacewyn::testing_support
