/*
 * Open builds the document commands and then the clipboard commands on a fresh chart, gives both
 * the view and empties the clipboard. The service registry starts without dialogs, so a test that
 * needs one provides a fake, sets its answer and afterwards reads what it was asked.
 */
#pragma once
// The fixture chart of the document commands' tests with the clipboard commands on it, fake
// library dialogs in a service registry and helpers for selections and the clipboard.
#include "project/project_fixtures.h"
#include "view_fixture.h"

#include <lacewyn/commands/clipboard/clipboard_commands.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/clipboard/selection_blob.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/service_registry.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <optional>

namespace lacewyn::testing_support {

// Records each question and returns the preset answer; an unset answer stands for a cancelled
// dialog.
class FakePieceChooser : public PieceChooserService {
public:
    std::optional<ChosenPiece> Choose(PieceLibrary library, const QStringList &roots, int titleId,
                                      QWidget *) override {
        asked.push_back({library, roots, titleId});
        return answer;
    }
    struct Question {
        PieceLibrary library;
        QStringList roots;
        int titleId;
    };
    std::vector<Question> asked;
    std::optional<ChosenPiece> answer;
};

// Puts the answer behind the root it is given, so a test can name a piece without knowing the
// folder, or leave the library with "../". An unset askedLibrary shows that no question was asked.
class FakePieceSaveName : public PieceSaveNameService {
public:
    std::optional<QString> AskPath(PieceLibrary library, const QString &root, int titleId,
                                   QWidget *) override {
        askedLibrary = library;
        askedRoot = root;
        askedTitle = titleId;
        return answer ? std::optional<QString>(root + *answer) : std::nullopt;
    }
    std::optional<QString> answer; // relative to the root
    std::optional<PieceLibrary> askedLibrary;
    QString askedRoot;
    int askedTitle = 0;
};

class ClipboardTest : public ChartViewTest {
protected:
    // The clipboard commands refer to the document commands, which must exist first. Clearing the
    // clipboard keeps content of an earlier test out of this one.
    void Open(bool baseOnly = false) {
        ChartViewTest::Open(1000, baseOnly);
        documentCommands = std::make_unique<DocumentCommands>(*doc, *tools);
        documentCommands->SetActiveView(view.get());
        commands = std::make_unique<ClipboardCommands>(*doc, *tools, *documentCommands, services);
        commands->SetActiveView(view.get());
        QGuiApplication::clipboard()->clear();
    }

    // Position and size are in chart cells and may lie outside the chart, which gives an empty
    // blob.
    void Select(int x, int y, int width, int height) {
        VXRect rect{x, y, width, height};
        FRAGMENT fragment = CreateRectFrg(&rect, 0);
        doc->SetSelection(fragment);
        DeleteFragment(fragment);
    }

    // Stitches every cell of a rectangle of the base layer in flosses 1 to 4 in turn.
    void StitchBase(const QRect &cells) {
        // QRect's bottom and right are inclusive. The floss is 1 + (x + y) % 4, so cell (5, 4)
        // gets 2 and its right neighbour 3.
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            for (int x = cells.left(); x <= cells.right(); ++x)
                SetCell(doc->m_layers[0]->first, x, y, {static_cast<uint8_t>(1 + (x + y) % 4), 0, 0});
        // SetCell changes the layer alone; the composed chart has to be rebuilt from the layers.
        doc->RebuildStitchImage();
    }

    static void PutOnClipboard(const QByteArray &bytes) {
        QGuiApplication::clipboard()->setMimeData(SelectionMimeData(bytes).release());
    }

    // Declared before the commands that refer to it, so it is destroyed after them.
    ServiceRegistry services;
    std::unique_ptr<DocumentCommands> documentCommands;
    std::unique_ptr<ClipboardCommands> commands;
};

} // namespace lacewyn::testing_support
