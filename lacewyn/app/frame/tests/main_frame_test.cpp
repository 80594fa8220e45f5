/*
 * Runs real main frames in a test application context, with documents built in memory, and checks
 * bars, menus, commands, status bar, layout and title by what the widgets report. The fixture's
 * Open writes the look and options, builds a document with the wanted content and hands over to
 * Reopen, which replaces the frame. A test then changes options, document or commands and tells
 * the frame to update. Much of that work waits for the event loop, so events are processed between
 * an action and its check. The context outlives the frames of a test, which the restart test
 * relies on.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/document/document_popups.h>
#include <lacewyn/dialogkit/bar_buttons.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/splash_wnd.h>
#include <lacewyn/dialogkit/status_bar.h>
#include <lacewyn/dialogkit/task_bar.h>
#include <lacewyn/dialogkit/tool_bar.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/frame/first_frame_pictures.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/frame/main_menu.h>
#include <lacewyn/frame/twain_picture_event.h>
#include <lacewyn/services/program_strings.h>
#include <lacewyn/update/update_checker.h>

#include <testing/test_appcontext.h>

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace lacewyn {
namespace {

// Hands the test context the program's own string table, so that prompts and titles loaded through
// it are the texts the program shows.
std::vector<TestString> ProgramStringList() {
    std::vector<TestString> strings;
    for (const platform::KvModuleString &entry : ProgramStrings())
        strings.push_back({entry.id, QString::fromUtf8(entry.text)});
    return strings;
}

// None still means a document, one without picture or layers; Chart has a picture as well as a
// layer.
enum class Content { None, Picture, Chart };

class FrameTest : public testing::Test {
protected:
    FrameTest() : context_(kStandardLook, ProgramStringList()), scoped_(context_) {
        CSplashWnd::EnableSplashScreen(false);
    }

    // A document with the content, and the frame round it.
    CMainFrame &Open(int look, Content content, int menu = 1, int graph = 1) {
        // The options are written before Reopen, so the new frame is both constructed and updated
        // under them.
        AppOptions &options = context_.Options();
        options.winInterface = look;
        options.menu = menu;
        options.graph = graph;
        doc_ = std::make_unique<CLacewyn40Doc>();
        if (content == Content::Chart) {
            auto layer = std::make_unique<CLayer>(20, 10);
            layer->current = 1;
            doc_->m_layers.push_back(std::move(layer));
            // Read back through m_layers, because layer is empty once it has been moved into the
            // list.
            doc_->m_pStitchImage = doc_->m_layers[0]->first;
            doc_->m_pSecondPlane = doc_->m_layers[0]->second;
            doc_->m_nDisplayMode = DISPLAY_SYMBOLS;
        }
        if (content != Content::None)
            doc_->m_pPicture = WAPtr(new KvWA2000::WA(WA_RGB, 8, 4, nullptr, true));
        return Reopen();
    }

    CMainFrame &Reopen() {
        // The old frame goes first because its destruction saves the layout. Assigning a new frame
        // directly would construct it before the old one was destroyed, and it would start without
        // that saved layout.
        frame_.reset();
        frame_ = std::make_unique<CMainFrame>(doc_.get());
        // The pieces that fill the dialog bars have landed.
        for (int id : {kSelectorBar, kColorsBar})
            frame_->DockBar(id)->setWidget(new QWidget);
        // The bars are shown or hidden while the frame itself is still hidden; the events
        // processed after show then let layout and painting finish before a test looks.
        frame_->UpdateInterface();
        frame_->show();
        QApplication::processEvents();
        return *frame_;
    }

    // A widget counts as visible only when its window is shown too, so this needs the frame that
    // Reopen has shown. The status bar is not in the list; tests ask for it separately.
    std::set<int> VisibleBars() const {
        std::set<int> ids;
        for (int id : {kTaskBar, kStepBar, kMainToolBar, kPictureToolBar, kDrawToolBar, kSelectorBar,
                       kStitchTypeToolBar, kColorsBar})
            if (frame_->Bar(id)->isVisible())
                ids.insert(id);
        return ids;
    }

    // Without a menu bar, as with the menu option at 0 in the graphical look, nothing is offered
    // and the answer is false.
    bool MenuOffers(int id) const {
        const QMenuBar *bar = qobject_cast<QMenuBar *>(frame_->menuWidget());
        if (!bar)
            return false;
        const std::vector<int> ids = CommandsOf(*bar);
        return std::ranges::find(ids, id) != ids.end();
    }

    TestAppContext context_;
    ScopedApp scoped_;
    std::unique_ptr<CLacewyn40Doc> doc_;
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FrameTest, StandardLookShowsBarsByDocumentState) {
    const struct {
        Content content;
        std::set<int> bars;
    } cases[] = {
        {Content::None, {kMainToolBar}},
        {Content::Picture, {kMainToolBar, kSelectorBar}},
        {Content::Chart, {kMainToolBar, kSelectorBar, kStitchTypeToolBar, kDrawToolBar, kColorsBar}},
    };
    for (const auto &c : cases) {
        Open(kStandardLook, c.content);
        EXPECT_EQ(VisibleBars(), c.bars) << static_cast<int>(c.content);
        EXPECT_TRUE(frame_->statusBar()->isVisible());
    }
}

TEST_F(FrameTest, GraphicalLookFollowsMenuAndGraphicsOptions) {
    // In the standard look this same chart brings up five bars; here the document must not bring
    // up one of them, just the skinned pair.
    Open(kSkinnedLook, Content::Chart);
    EXPECT_EQ(VisibleBars(), (std::set<int>{kTaskBar, kStepBar}));
    EXPECT_NE(frame_->menuWidget(), nullptr);

    Open(kSkinnedLook, Content::Chart, /*menu=*/0, /*graph=*/1);
    EXPECT_EQ(frame_->menuWidget(), nullptr);

    // Graphics off hides the skinned bars and the status bar, but does not bring the standard bars
    // back in their place.
    Open(kSkinnedLook, Content::Chart, /*menu=*/1, /*graph=*/0);
    EXPECT_TRUE(VisibleBars().empty());
    EXPECT_FALSE(frame_->statusBar()->isVisible());
}

TEST_F(FrameTest, MenuOffersTheSelectionItemOfItsLook) {
    Open(kStandardLook, Content::Chart);
    EXPECT_TRUE(MenuOffers(kSelectorBarItem));
    EXPECT_FALSE(MenuOffers(kSelect));

    // The look is switched on the living frame and later back again, so the item has to be
    // exchanged both ways by UpdateInterface, not just chosen when the frame is constructed.
    context_.Options().winInterface = kSkinnedLook;
    frame_->UpdateInterface();
    EXPECT_TRUE(MenuOffers(kSelect));
    EXPECT_FALSE(MenuOffers(kSelectorBarItem));
    // "&Select..." stands before "Select All".
    const std::vector<int> ids = CommandsOf(*qobject_cast<QMenuBar *>(frame_->menuWidget()));
    EXPECT_EQ(std::ranges::find(ids, kSelect) + 1, std::ranges::find(ids, kSelectAll));

    context_.Options().winInterface = kStandardLook;
    frame_->UpdateInterface();
    EXPECT_TRUE(MenuOffers(kSelectorBarItem));
    EXPECT_FALSE(MenuOffers(kSelect));
}

// The Stitch menu's pen sub-menus offer what the pen pop-ups of the chart offer, in the same order.
TEST_F(FrameTest, PenSubMenusMatchThePenPopups) {
    Open(kStandardLook, Content::Chart);
    const auto *bar = qobject_cast<QMenuBar *>(frame_->menuWidget());
    ASSERT_NE(bar, nullptr);
    const struct {
        const char *title;
        int popup;
        int first;
        int count;
    } cases[] = {{"Pen &Size", document_commands::IDR_PEN_SIZE_MENU, kPenWidth1, 10},
                 {"Pen S&hape", document_commands::IDR_PEN_SHAPE_MENU, kPenRound, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QList<QMenu *> menus = bar->findChildren<QMenu *>();
        // The title is compared with its ampersand, which QMenu::title keeps.
        const auto found = std::ranges::find(menus, QString::fromUtf8(c.title), &QMenu::title);
        ASSERT_NE(found, menus.end());
        std::vector<std::pair<int, QString>> shown, popup;
        // Each of these menu actions carries its command id in data(), so the id and the text can
        // be compared as a pair with the pop-up's items.
        for (const QAction *action : (*found)->actions())
            shown.emplace_back(action->data().toInt(), action->text());
        for (const PopupItem &item : DocumentPopupItems(c.popup))
            popup.emplace_back(item.id, QString::fromUtf8(item.text));
        EXPECT_EQ(shown, popup);
        ASSERT_EQ(static_cast<int>(shown.size()), c.count);
        // The ids must also be consecutive, which the comparison of the two lists alone would not
        // show: the tenth size is kPenWidth1 + 9 and the second shape kPenRound + 1.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(shown[static_cast<size_t>(i)].first, c.first + i);
    }
}

TEST_F(FrameTest, CannotBeMadeSmallerThan750By600) {
    Open(kStandardLook, Content::None);
    // Both sides ask for less than the minimum. A resize is held to the widget's minimum size, so
    // the frame must come out at 750 by 600 or larger.
    frame_->resize(300, 200);
    QApplication::processEvents();
    EXPECT_GE(frame_->width(), 750);
    EXPECT_GE(frame_->height(), 600);
}

TEST_F(FrameTest, SelectTwiceOpensOneSelectDialog) {
    Open(kSkinnedLook, Content::Chart);
    int made = 0;
    // The factory counts its calls, so a second Select that made another dialog, instead of using
    // the open one, would raise made to 2.
    frame_->SetSelectDialogFactory([&](bool) {
        ++made;
        return new QDialog(frame_.get());
    });
    EXPECT_TRUE(frame_->Commands().Run(kSelect));
    EXPECT_TRUE(frame_->Commands().Run(kSelect));
    EXPECT_EQ(made, 1);
    ASSERT_NE(frame_->SelectDialog(), nullptr);
    EXPECT_TRUE(frame_->SelectDialog()->isVisible());
    // Select also puts the document's tool back to neutral.
    EXPECT_EQ(doc_->m_nTool, TOOL_NEUTRAL);

    frame_->SelectDialog()->close();
    QApplication::processEvents();
    // A deferred deletion is not carried out by processEvents when no event loop is running, so it
    // is delivered explicitly here. The frame's pointer must then be null, and the next Select
    // makes a second dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame_->SelectDialog(), nullptr);
    frame_->Commands().Run(kSelect);
    EXPECT_EQ(made, 2);
}

TEST_F(FrameTest, SelectWithoutTheSelectionPieceIsDisabled) {
    Open(kSkinnedLook, Content::Chart);
    auto *bar = qobject_cast<QMenuBar *>(frame_->menuWidget());
    ASSERT_NE(bar, nullptr);
    QAction *select = frame_->Commands().FindAction(kSelect);
    // Emitting aboutToShow stands in for the user opening each pop-up, the moment at which the
    // menu's items take their current state.
    for (QAction *menu : bar->actions())
        emit menu->menu()->aboutToShow();
    EXPECT_FALSE(select->isEnabled());
    // Run refuses a disabled command and reports it by returning false.
    EXPECT_FALSE(frame_->Commands().Run(kSelect));

    frame_->SetSelectDialogFactory([&](bool) { return new QDialog(frame_.get()); });
    // The action still holds the state from the last opening, so the menus are opened again after
    // the factory is set.
    for (QAction *menu : bar->actions())
        emit menu->menu()->aboutToShow();
    EXPECT_TRUE(select->isEnabled());
}

TEST_F(FrameTest, SelectorBarCommandTogglesTheBarAndRemembersIt) {
    Open(kStandardLook, Content::Chart);
    ASSERT_TRUE(frame_->Bar(kSelectorBar)->isVisible());
    EXPECT_TRUE(frame_->Commands().State(kSelectorBarItem).checked);
    EXPECT_TRUE(frame_->Commands().Run(kSelectorBarItem));
    EXPECT_FALSE(frame_->Bar(kSelectorBar)->isVisible());
    EXPECT_FALSE(frame_->Commands().State(kSelectorBarItem).checked);
    // The bar, the check mark and the stored option must move together: hiding writes 0, showing
    // again writes 1.
    EXPECT_EQ(context_.Options().palettesSelector, 0);
    frame_->Commands().Run(kSelectorBarItem);
    EXPECT_TRUE(frame_->Bar(kSelectorBar)->isVisible());
    EXPECT_EQ(context_.Options().palettesSelector, 1);
}

TEST_F(FrameTest, CtrlISendsSelectInvert) {
    Open(kStandardLook, Content::Chart);
    std::vector<int> sent;
    for (int id : {kSelectInvert, kPastePicture})
        frame_->Commands().Register(id, {.run = [&](int command) { sent.push_back(command); }});
    // Qt hands a window's shortcuts to the active window, so the frame is activated before the key
    // is sent.
    frame_->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(frame_.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(sent, (std::vector<int>{kSelectInvert}));
}

TEST_F(FrameTest, MovedBarSurvivesARestart) {
    Open(kStandardLook, Content::Chart);
    auto *tools = qobject_cast<QToolBar *>(frame_->Bar(kDrawToolBar));
    ASSERT_NE(tools, nullptr);
    // The starting area is asserted so that the bottom area found after the restart can come only
    // from the move.
    ASSERT_EQ(frame_->toolBarArea(tools), Qt::TopToolBarArea);
    frame_->addToolBar(Qt::BottomToolBarArea, tools);
    frame_.reset(); // saves the layout

    Reopen();
    // The earlier pointer died with the old frame, so the bar is looked up again in the new one.
    tools = qobject_cast<QToolBar *>(frame_->Bar(kDrawToolBar));
    EXPECT_EQ(frame_->toolBarArea(tools), Qt::BottomToolBarArea);
}

// A bar hidden at start gets its buttons, in order, when it first shows.
TEST_F(FrameTest, AHiddenBarShowsItsButtonsWhenItShows) {
    Open(kStandardLook, Content::None);
    auto *tools = qobject_cast<QToolBar *>(frame_->Bar(kDrawToolBar));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->isHidden());
    frame_->ShowDrawToolBar(true);
    ASSERT_TRUE(tools->isVisible());
    const QList<QAction *> actions = tools->actions();
    // The count includes the separator: seven entries stand before it at index 7 and six after it,
    // up to index 13.
    ASSERT_EQ(actions.size(), 14);
    EXPECT_EQ(actions[0], frame_->Commands().FindAction(kMoveLayers));
    EXPECT_TRUE(actions[7]->isSeparator());
    EXPECT_EQ(actions[13], frame_->Commands().FindAction(kAddText));
    // A second showing must not fill the bar again; adding the buttons on each show would give 28
    // entries.
    frame_->ShowDrawToolBar(false);
    frame_->ShowDrawToolBar(true);
    EXPECT_EQ(tools->actions().size(), 14);
}

TEST_F(FrameTest, LayoutOfAnotherFormatIsIgnored) {
    Open(kStandardLook, Content::None);
    context_.Settings().Store().setValue("BARSTATE/State", QByteArray("not a layout"));
    Reopen();
    EXPECT_EQ(frame_->toolBarArea(qobject_cast<QToolBar *>(frame_->Bar(kMainToolBar))), Qt::TopToolBarArea);
}

TEST_F(FrameTest, EveryBarIsNamedByItsId) {
    Open(kStandardLook, Content::None);
    for (int id : {kTaskBar, kStepBar, kMainToolBar, kPictureToolBar, kDrawToolBar, kSelectorBar,
                   kStitchTypeToolBar, kColorsBar}) {
        ASSERT_NE(frame_->Bar(id), nullptr) << id;
        // QMainWindow matches bars by object name when it saves and restores a state, so a changed
        // name would cut a bar off from its saved place.
        EXPECT_EQ(frame_->Bar(id)->objectName(), QString::number(id));
    }
    EXPECT_EQ(frame_->DockBar(kSelectorBar)->allowedAreas(),
              Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame_->DockBar(kColorsBar)->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(frame_->DockBar(kColorsBar)->windowTitle(), QStringLiteral("Colors"));
}

TEST_F(FrameTest, StepsGoOnlyWhereTheyMay) {
    Open(kSkinnedLook, Content::Chart);
    int finished = 0;
    frame_->SetStepActions({.finishPictureEditing = [&](CLacewyn40Doc &) { ++finished; }});
    // Step 4 runs the finishing action once. The requests for 5 and -1 that follow must be
    // ignored, so the count stays at 1.
    frame_->GoToStep(4);
    EXPECT_EQ(finished, 1);
    frame_->GoToStep(5);
    frame_->GoToStep(-1);
    EXPECT_EQ(finished, 1);
    // With graphics off, even the step that worked a moment ago is ignored.
    context_.Options().graph = 0;
    frame_->GoToStep(4);
    EXPECT_EQ(finished, 1);

    // The picture step needs a picture.
    doc_->m_pPicture = nullptr;
    EXPECT_FALSE(frame_->Commands().State(kStepPicture).enabled);
    EXPECT_TRUE(frame_->Commands().State(kStepSettings).enabled);
}

// Two frames never share button objects, so their bars are compared by the control ids, in button
// order.
std::vector<int> ButtonIds(const CMyDialogBar &bar) {
    std::vector<int> ids;
    for (const QPushButton *button : bar.Buttons())
        ids.push_back(ControlId(button));
    return ids;
}

// A start in the standard look leaves the hidden skinned bars without buttons; switching to the
// graphical look gives them the buttons a start in that look gives, at the step reached.
TEST_F(FrameTest, SkinnedBarsGetTheirButtonsWhenTheyFirstShow) {
    Open(kSkinnedLook, Content::Chart);
    frame_->InitTaskBar();
    frame_->GoToStep(2);
    // The ids are copied out now because the next Open destroys this frame and its buttons.
    const std::vector<int> task = ButtonIds(frame_->TaskBar());
    const std::vector<int> step = ButtonIds(frame_->StepBar());
    ASSERT_FALSE(task.empty());
    ASSERT_FALSE(step.empty());

    Open(kStandardLook, Content::Chart);
    frame_->InitTaskBar();
    // The step is reached while the step bar has no buttons. The frame has to remember it, since
    // the buttons made later must be those of step 2, not those of the starting step.
    frame_->Commands().Run(kStepCommands[2]);
    EXPECT_TRUE(frame_->TaskBar().Buttons().empty());
    EXPECT_TRUE(frame_->StepBar().Buttons().empty());
    context_.Options().winInterface = kSkinnedLook;
    frame_->UpdateInterface();
    EXPECT_TRUE(frame_->Bar(kTaskBar)->isVisible());
    EXPECT_EQ(ButtonIds(frame_->TaskBar()), task);
    EXPECT_EQ(ButtonIds(frame_->StepBar()), step);
}

TEST_F(FrameTest, StatusTextAndAutosaveNotice) {
    Open(kStandardLook, Content::None);
    frame_->SetStatusText(QStringLiteral("Ready"));
    EXPECT_EQ(frame_->StatusText(), QStringLiteral("Ready"));
    // Whatever the notice shows in the meantime, the earlier text must be back once the call
    // returns.
    frame_->AutoSaveWithNotice();
    EXPECT_EQ(frame_->StatusText(), QStringLiteral("Ready"));
}

TEST_F(FrameTest, BarButtonsFollowTheDocumentAfterAChange) {
    Open(kStandardLook, Content::Chart);
    QAction *zoomIn = frame_->Commands().FindAction(kZoomIn);
    ASSERT_NE(zoomIn, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(zoomIn->isEnabled());
    // The members are changed directly, which tells nobody. DocumentChanged announces it, and the
    // processed events let the actions be updated; with neither chart nor picture, zooming in must
    // be disabled.
    doc_->m_pStitchImage = nullptr;
    doc_->m_pPicture = nullptr;
    frame_->DocumentChanged();
    QApplication::processEvents();
    EXPECT_FALSE(zoomIn->isEnabled());
}

// Between events the status bar takes the prompt of the control under the mouse and, over the
// view's client area, the view's zoom; a zoom command with the mouse still changes the zoom text.
TEST_F(FrameTest, StatusBarFollowsTheMouseAndTheZoom) {
    Open(kSkinnedLook, Content::Chart);
    CLacewyn40View &view = *frame_->View();
    view.InitialZoom();
    CTmStatusBar &bar = frame_->StatusBarWidget();
    frame_->SetStatusText(QStringLiteral("before"));
    QTest::mouseMove(view.viewport(), view.viewport()->rect().center());
    QApplication::processEvents();
    // The number is right-aligned in four places: 50 has two blanks before it, 100 has one.
    EXPECT_EQ(bar.ZoomText(), QStringLiteral("  50%"));
    EXPECT_EQ(bar.PaneText(), App().LoadString(kIdlePromptString)) << "the view's pane has no prompt";
    ASSERT_TRUE(frame_->Commands().Run(kZoomIn));
    // The commands' idle pass first, then the status bar's.
    QApplication::processEvents();
    // The first round emits the table's updated signal, which starts the status bar's own timer;
    // its timeout comes in this second round.
    QApplication::processEvents();
    EXPECT_EQ(bar.ZoomText(), QStringLiteral(" 100%"));
    // Over the status bar the mouse has left the view's client area, so ViewZoomAt gives nothing
    // and the zoom text is emptied.
    QTest::mouseMove(frame_->statusBar(), frame_->statusBar()->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(bar.ZoomText(), QString());
}

// The zoom commands reach the frame's view: in, out, actual size and fit to the window.
TEST_F(FrameTest, ZoomCommandsZoomTheView) {
    Open(kStandardLook, Content::Chart);
    CLacewyn40View &view = *frame_->View();
    // Both numbers start at 0, so if GetZoom wrote nothing the result would be NaN, which fails
    // each comparison below.
    auto scale = [&] {
        int numerator = 0, denominator = 0;
        view.GetZoom(&numerator, &denominator);
        return static_cast<double>(numerator) / denominator;
    };
    CommandTable &commands = frame_->Commands();
    ASSERT_TRUE(commands.Run(kActualSize));
    EXPECT_DOUBLE_EQ(scale(), 1.0);
    ASSERT_TRUE(commands.Run(kZoomIn));
    EXPECT_GT(scale(), 1.0);
    ASSERT_TRUE(commands.Run(kZoomOut));
    EXPECT_DOUBLE_EQ(scale(), 1.0);
    ASSERT_TRUE(commands.Run(kZoomOut));
    EXPECT_LT(scale(), 1.0);
    view.ActualSize();
    view.FitInWindow();
    const double fitted = scale();
    // Going back to actual size undoes the direct fit, so the command starts from the same zoom as
    // the direct call and must arrive at the same scale.
    view.ActualSize();
    ASSERT_TRUE(commands.Run(kFitInWindow));
    EXPECT_DOUBLE_EQ(scale(), fitted);
}

TEST_F(FrameTest, SkinnedBarButtonsFollowTheirRules) {
    Open(kSkinnedLook, Content::Chart);
    QPushButton &undo = frame_->StepBar().FixedButton(kUndo);
    QApplication::processEvents();
    EXPECT_FALSE(undo.isEnabled()); // no row yet
    bool canUndo = true;
    // The handler asks canUndo by reference, so the test can flip the answer later without
    // registering again.
    frame_->Commands().Register(kUndo, {.run = [](int) {}, .enabled = [&](int) { return canUndo; }});
    QApplication::processEvents();
    EXPECT_TRUE(undo.isEnabled());
    canUndo = false;
    // Registering was followed by an update without further help; a changed answer of the handler
    // is announced through DocumentChanged.
    frame_->DocumentChanged();
    QApplication::processEvents();
    EXPECT_FALSE(undo.isEnabled());
}

TEST_F(FrameTest, ScannedPictureGoesToTheDocumentSentOrPosted) {
    Open(kStandardLook, Content::None);
    std::vector<std::pair<QByteArray, QString>> got;
    frame_->SetPictureAcceptor([&](QByteArray dib, const QString &file) {
        got.emplace_back(std::move(dib), file);
        return 1;
    });
    // sendEvent delivers at once and leaves the event with the caller, so it can live on the
    // stack. postEvent takes ownership and delivers later, so the second event is allocated; hence
    // the order in got.
    TwainPictureEvent sent(QByteArray("dib"), QStringLiteral("/tmp/a"));
    QApplication::sendEvent(frame_.get(), &sent);
    QApplication::postEvent(frame_.get(), new TwainPictureEvent(QByteArray(), QString()));
    QApplication::processEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, QByteArray("dib"));
    EXPECT_EQ(got[0].second, QStringLiteral("/tmp/a"));
    // An empty picture is passed on as well; the frame does not filter it out before the acceptor.
    EXPECT_TRUE(got[1].first.isEmpty());
}

TEST_F(FrameTest, UpdateNoticeWithoutAReplyShowsNothing) {
    Open(kStandardLook, Content::None);
    // The notice comes without any reply to report. A modal window opened here would be wrong and
    // could hold up processEvents until someone closed it.
    QApplication::postEvent(frame_.get(), new QEvent(static_cast<QEvent::Type>(UpdateNoticeEventType())));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    CUpdateChecker::Destroy();
}

TEST_F(FrameTest, ColoursBarHearsOfFlossChangesInTheStandardLook) {
    Open(kStandardLook, Content::Chart);
    int refills = 0, current = 0;
    QObject::connect(frame_.get(), &CMainFrame::colorsChanged, [&] { ++refills; });
    QObject::connect(frame_.get(), &CMainFrame::currentColorChanged, [&] { ++current; });
    frame_->UpdateColorsAndCurrent();
    frame_->UpdateCurrentColor();
    // The counts run over both calls, so an extra signal of either kind from either call would
    // make one of them 2.
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(current, 1);
}

TEST_F(FrameTest, FirstPaintIsSignalledOnce) {
    AppOptions &options = context_.Options();
    options.winInterface = kStandardLook;
    CMainFrame frame(nullptr);
    int painted = 0;
    // Connected before the frame is shown, since the first paint comes with the showing; the
    // repaint below forces another one that must not be signalled.
    QObject::connect(&frame, &CMainFrame::firstPainted, [&] { ++painted; });
    frame.showMaximized();
    QApplication::processEvents();
    frame.repaint();
    QApplication::processEvents();
    EXPECT_EQ(painted, 1);
}

TEST_F(FrameTest, TheFirstFramePicturesAreThoseTheFrameAsksForUntilItsFirstPaint) {
    for (const int look : {kStandardLook, kSkinnedLook}) {
        SCOPED_TRACE(look);
        context_.Options().winInterface = look;
        // The request list runs on across both looks, so the index where this look starts is noted
        // before the frame is constructed, and requests made by the constructor count too.
        const std::size_t before = context_.SkinRequests().size();
        std::vector<int> asked;
        CMainFrame frame(nullptr);
        // The list is taken at the first paint, so later requests do not count. Repeats are
        // dropped and the order of first asking is kept, because the comparison below is by order.
        QObject::connect(&frame, &CMainFrame::firstPainted, [&] {
            for (std::size_t i = before; i < context_.SkinRequests().size(); ++i)
                if (std::ranges::find(asked, context_.SkinRequests()[i]) == asked.end())
                    asked.push_back(context_.SkinRequests()[i]);
        });
        frame.UpdateInterface();
        frame.showMaximized();
        QApplication::processEvents();
        EXPECT_EQ(asked, std::vector<int>(kFirstFramePictures.begin(), kFirstFramePictures.end()));
    }
}

TEST_F(FrameTest, EveryStandardToolBarButtonShowsItsOwnPicture) {
    Open(kStandardLook, Content::Chart);
    // A chart does not bring up the picture bar by itself, so it is shown by hand to be checked
    // with the others.
    frame_->ShowPictureToolBar(true);
    for (int id : {kMainToolBar, kPictureToolBar, kDrawToolBar, kStitchTypeToolBar}) {
        auto *bar = qobject_cast<QToolBar *>(frame_->Bar(id));
        ASSERT_TRUE(bar && bar->isVisible()) << id;
        std::vector<QImage> pictures;
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const QImage picture = action->icon().pixmap(16, 16).toImage();
            ASSERT_FALSE(picture.isNull()) << id << " " << action->text().toStdString();
            // The list starts empty for each bar, so two buttons of one bar may not look alike,
            // while the same picture may appear on different bars.
            EXPECT_EQ(std::ranges::count(pictures, picture), 0) << id << " " << action->text().toStdString();
            pictures.push_back(picture);
            const auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        EXPECT_FALSE(pictures.empty()) << id;
    }
}

// An empty document name gives the program's name alone, without the star, even when the document
// is marked as changed.
TEST(FrameTitleText, NamesTheDocumentMarksChangesAndEndsWithTheProgram) {
    const struct {
        const char *document;
        bool modified;
        const char *title;
    } cases[] = {
        {"Untitled", false, "Untitled - Lacewyn"},
        {"rose.cse", true, "rose.cse* - Lacewyn"},
        {"", true, "Lacewyn"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameTitle(QString::fromUtf8(c.document), c.modified, QStringLiteral("Lacewyn")), c.title)
            << c.document;
}

TEST_F(FrameTest, TitleFollowsTheDocumentAfterACommandAndWhenIdle) {
    Open(kStandardLook, Content::Chart);
    const QString program = context_.LoadString(kAppTitleStringId);
    doc_->SetTitle(QStringLiteral("rose.cse"));
    doc_->SetModifiedFlag(false);
    // Updating the whole table stands in for what follows a command, and the title must be right
    // at once, with no events processed.
    frame_->Commands().UpdateAll();
    EXPECT_EQ(frame_->windowTitle(), "rose.cse - " + program);

    // An edit that runs no command, as a pen stroke.
    doc_->SetModifiedFlag();
    // A real event loop runs for 20 ms so that the frame's idle work can come round by itself;
    // nothing here tells the frame about the change.
    QEventLoop idle;
    QTimer::singleShot(20, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_EQ(frame_->windowTitle(), "rose.cse* - " + program);
}

} // namespace
} // namespace lacewyn
