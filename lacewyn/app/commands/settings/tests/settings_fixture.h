/*
 * Puts the commands, a command table and the fakes together so that a test can drive a command as
 * a user would. A test opens the chart, sets the fakes' answers, triggers an action by its id and
 * then looks at the document and at what the fakes recorded. Open must come first, since it
 * creates the commands and the table and registers the services. The fakes are shared state: their
 * answers and records last until the test changes them, even over a second Open.
 */
#pragma once
// The settings commands on the fixture chart in an offscreen view, their rows in a command
// table, and prompts, picture files and a piece chooser that answer as the test sets them.
#include "view_fixture.h"

#include <lacewyn/commands/clipboard/piece_library.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/commands/settings/settings_commands.h>

#include <QAction>

#include <deque>
#include <optional>

namespace lacewyn::testing_support {

// Returns the answers stored in its fields and keeps the requests it was given. An answer left
// unset stands for a cancelled dialog.
class FakeSettingsPrompts : public SettingsPrompts {
public:
    std::optional<int> ChooseStitchKind(int kind) override {
        // Noted before the answer is returned, so a test can check what was offered even when the
        // choice is cancelled.
        offeredKinds.push_back(kind);
        return stitchKind;
    }
    std::optional<CanvasSizeAnswer> AskCanvasSize(const CanvasSizeRequest &request) override {
        sizeRequest = request;
        return canvasSize;
    }
    std::optional<CanvasRequest> AskCanvas(const CanvasRequest &request) override {
        canvasRequest = request;
        return canvas;
    }
    // An empty function means cancelled and leaves both params and listView alone. Otherwise the
    // function edits the parameters in place, as a user in the dialog would.
    bool SelectColor(CLacewyn40Doc &, CStitchParams &params, int &listView) override {
        if (!selectColor)
            return false;
        selectColor(params);
        listView = chosenListView;
        return true;
    }
    bool ChooseSymbol(const SymbolRequest &request, FlossArray &flosses) override {
        symbolRequest = request;
        if (!symbolFor)
            return false;
        // The index is used unchecked, so the request must name an existing entry of flosses.
        flosses[static_cast<size_t>(request.editedFloss)].symbol = *symbolFor;
        return true;
    }
    bool EditFlossColors(CLacewyn40Doc &, int &listView) override {
        // Written even when the answer is false, which lets a test show that a cancelled dialog
        // does not change the option.
        listView = chosenListView;
        return flossColorsOk;
    }
    void ConvertingOptions(CLacewyn40Doc &) override { ++convertingOptions; }
    QString AskProjectFile() override { return projectFile; }

    std::optional<int> stitchKind;
    std::vector<int> offeredKinds;
    std::optional<CanvasSizeAnswer> canvasSize;
    CanvasSizeRequest sizeRequest;
    std::optional<CanvasRequest> canvas;
    CanvasRequest canvasRequest;
    std::function<void(CStitchParams &)> selectColor;
    int chosenListView = 0;
    std::optional<int> symbolFor;
    SymbolRequest symbolRequest;
    bool flossColorsOk = false;
    int convertingOptions = 0;
    QString projectFile;
};

// Picture files that hand out one picture (null: the file cannot be read).
class FakePictureFiles : public PictureFileService {
public:
    WAPtr ReadPicture(QWidget *, const QString &path, int typeMask) override {
        // Recorded before the result is known, so a failed read still counts as an attempt.
        readPaths << path;
        readTypes.push_back(typeMask);
        return picture;
    }
    std::vector<std::pair<QString, QString>> ReadFormats() override {
        // Patterns of one format are separated by semicolons, and the command has to turn them
        // into the form its file dialog takes.
        return {{QStringLiteral("JPEG files"), QStringLiteral("*.jpg;*.jpeg")},
                {QStringLiteral("TIFF files"), QStringLiteral("*.tif")}};
    }
    QString AskOpenPicture(QWidget *, const QString &folder, const QString &filter) override {
        folders << folder;
        filters << filter;
        // Runs while the command is still waiting for a path, so a test can change something in
        // the middle of it, such as the keys held down.
        if (beforeAnswer)
            beforeAnswer();
        return answer;
    }
    bool AskSavePicture(QWidget *, QString &) override { return false; }
    bool WritePicture(QWidget *, KvWA2000::WA &, const QString &, const QString &) override { return false; }

    WAPtr picture;
    QString answer = QStringLiteral("/pictures/chosen.jpg");
    std::function<void()> beforeAnswer;
    QStringList folders, filters, readPaths;
    std::vector<int> readTypes;
};

// Answers with one set choice, none meaning cancelled, and records what the command asked for.
class FakePieceChooser : public PieceChooserService {
public:
    std::optional<ChosenPiece> Choose(PieceLibrary library, const QStringList &roots, int titleId,
                                      QWidget *) override {
        libraries.push_back(library);
        // The roots are joined into one string, so each call adds exactly one entry to the list.
        rootLists << roots.join(u'|');
        titles.push_back(titleId);
        return choice;
    }
    std::optional<ChosenPiece> choice;
    std::vector<PieceLibrary> libraries;
    QStringList rootLists;
    std::vector<int> titles;
};

// Answers the pop-up menus with a command.
class MenuAnsweringUi : public FakeDocumentUi {
public:
    // The default answer 0 means that the menu closed without a choice. The position is ignored.
    int TrackContextMenu(int menuId, QPoint) override {
        menus.push_back(menuId);
        return menuAnswer;
    }
    int menuAnswer = 0;
    std::vector<int> menus;
};

class SettingsCommandsTest : public ChartViewTest {
protected:
    // The services are registered before the commands are built, since the rows ask the registry
    // for their gates. A second call replaces both commands and table; the old table's rows belong
    // to the old commands, so nothing may be triggered between the two steps.
    void Open(bool baseOnly = false) {
        ChartViewTest::Open(1000, baseOnly);
        doc->SetUi(&answering);
        answering.view = view.get();
        services.Provide(files);
        services.Provide(chooser);
        commands = std::make_unique<SettingsCommands>(*doc, *tools, prompts, services);
        // A fixed point keeps the menus independent of where the real pointer is.
        commands->SetCursorPosition([] { return QPoint(5, 5); });
        table = std::make_unique<CommandTable>();
        table->SetFailureReport(DocumentFailureReport(*doc));
        RegisterCommands(*table, commands->Registrations());
    }

    // Triggers the command's action after an update pass, as a menu or button would.
    void Trigger(int id) {
        // Brings the enabled state up to date, so a service provided or withdrawn just before
        // counts.
        table->UpdateAll();
        QAction *action = table->Action(id);
        // A disabled action fails the test and returns from this helper only; the lines after the
        // call still run.
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    // A rectangle selection of chart cells, rows counted from the bottom.
    void Select(QRect cells, bool inverted = false) {
        const VXRect r{cells.x(), cells.y(), cells.width(), cells.height()};
        FRAGMENT fragment = CreateRectFrg(&r, inverted ? 1 : 0);
        doc->SetSelection(fragment);
        DeleteFragment(fragment);
    }

    QByteArray ProfileBytes() {
        // Writes pending settings out first, since the bytes are read from the file itself. A file
        // that cannot be opened gives an empty array.
        t.app.Settings().Sync();
        QFile file(t.app.RootPath() + QStringLiteral("/profile.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MenuAnsweringUi answering;
    FakeSettingsPrompts prompts;
    // Shared with the registry, which keeps the object given to it in Open. A test that puts a new
    // one here must open again for the commands to use it.
    std::shared_ptr<FakePictureFiles> files = std::make_shared<FakePictureFiles>();
    std::shared_ptr<FakePieceChooser> chooser = std::make_shared<FakePieceChooser>();
    ServiceRegistry services;
    std::unique_ptr<SettingsCommands> commands;
    // Declared after commands and so destroyed first, which keeps its rows from outliving the
    // object they call.
    std::unique_ptr<CommandTable> table;
};

} // namespace lacewyn::testing_support
