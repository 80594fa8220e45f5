/*
 * Builds the main window and turns commands into changes of its bars, view and document. The
 * constructor makes the view, rulers, actions and bars, then registers the command rows and
 * restores the saved layout last. Later a menu entry, button or key runs a row in commands_, which
 * calls back into a method here, and the table's signals bring the skinned buttons and the title
 * up to date. UpdateInterface applies an InterfacePlan through ShowBar, which also fills a skinned
 * bar whose buttons are still pending. The first paint is noted once, and the destructor saves the
 * layout only after it.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/frame/main_frame.h>

#include "status_bar_idle.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/accelerator_table.h>
#include <lacewyn/dialogkit/bar_buttons.h>
#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/splash_wnd.h>
#include <lacewyn/dialogkit/status_bar.h>
#include <lacewyn/dialogkit/task_bar.h>
#include <lacewyn/dialogkit/tool_bar.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_menu.h>
#include <lacewyn/frame/tool_bar_pictures.h>
#include <lacewyn/frame/twain_picture_event.h>
#include <lacewyn/rulers/frame_rulers.h>
#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_dialog.h>

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <utility>

namespace lacewyn {

namespace {

constexpr char kBarStateKey[] = "BARSTATE/State";
constexpr int kStepBarBackground = 334;

// The decimal id serves as the bar's object name. Bar() finds bars by it, and Qt's saveState and
// restoreState match bars by it, so another scheme would orphan layouts already saved.
QString IdName(int id) {
    return QString::number(id);
}

// Slides the bar's buttons in or out; a bar nobody sees gets there at once, so its buttons end
// where the slide would leave them without the program sleeping through the steps.
void Slide(CMyDialogBar &bar, int direction) {
    if (bar.isVisible()) {
        bar.Animate(direction);
        return;
    }
    // The step interval is not the bar's own but a shared setting, so it is put back after the
    // slide for the bars that are visible.
    const std::chrono::milliseconds interval = StepInterval();
    SetStepInterval(std::chrono::milliseconds::zero());
    bar.Animate(direction);
    SetStepInterval(interval);
}

// A tool bar whose buttons are made the first time it shows, so that the bars a look or a
// document state keeps hidden cost no widgets at start-up. The actions exist from the start.
class CommandToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;

    // The bar's actions in order; null stands for a separator.
    void SetButtons(QList<QAction *> actions) {
        // A list still waiting is replaced, but buttons already made stay, and a later list would
        // be added after them.
        pending_ = std::move(actions);
        if (isVisible())
            MakeButtons();
    }
    void setVisible(bool visible) override {
        // The buttons are made before the base class shows the bar, so it never appears empty.
        // show() and hide() come through here as well, since setVisible is virtual.
        if (visible)
            MakeButtons();
        QToolBar::setVisible(visible);
    }

private:
    void MakeButtons() {
        // The exchange empties the pending list, so showing the bar again adds no second set of
        // buttons.
        for (QAction *action : std::exchange(pending_, {})) {
            if (action)
                addAction(action);
            else
                addSeparator();
        }
    }

    QList<QAction *> pending_;
};

} // namespace

CMainFrame::CMainFrame(CLacewyn40Doc *doc, ViewServices services, QWidget *parent)
    : QMainWindow(parent), doc_(doc) {
    setMinimumSize(750, 600);
    UpdateFrameTitle();
    if (doc_) {
        // The frame enters itself as the view's ViewFrame before the view is built, so the view
        // has its ruler and bar callbacks from the start. The services were passed by value, so
        // the caller's copy is untouched.
        services.frame = this;
        view_ = new CLacewyn40View(*doc_, services);
        SetControlId(view_, kViewPaneId);
    }
    // Without a document view_ is still null here, and the rulers then frame nothing.
    rulers_ = new FrameRulers(view_);
    setCentralWidget(rulers_);
    // The central widget's paint events count as the window's first paint too; OnFirstPaint takes
    // the filter off again.
    rulers_->installEventFilter(this);

    App().SetBarMenu(MakeBarMenu());
    RegisterKitCommandBitmaps();
    // This has to come before CreateBars, which fetches many of the same actions by id without
    // giving a text.
    CreateMenuActions(commands_);
    CreateBars();
    RegisterFrameCommands();
    // The view's rows use view_ and hand their unit actions to rulers_, so both have to exist by
    // now.
    RegisterViewCommands();
    BindAccelerators(commands_, *this);
    new StatusBarIdle(*statusBar_, view_, commands_, this);
    connect(&commands_, &CommandTable::updated, this, &CMainFrame::UpdateSkinnedButtons);
    connect(&commands_, &CommandTable::updated, this, &CMainFrame::UpdateFrameTitle);
    // A command's dialog may hold the update pass that follows it: the title follows the command.
    connect(&commands_, &CommandTable::commandRan, this, &CMainFrame::UpdateFrameTitle);
    // Edits that run no command (a pen stroke) reach the title when the program goes idle.
    if (const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::UpdateFrameTitle);
    // The paste rules read the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &commands_,
            &CommandTable::ScheduleUpdate);
    // The layout comes last because restoreState matches bars by object name: a bar created after
    // it would miss its saved place.
    LoadBarState();
}

CMainFrame::~CMainFrame() {
    // A frame that never painted was never seen (a start that failed on the way): its layout is
    // not the user's, and the profile stays as it was.
    if (painted_)
        SaveBarState();
}

QString FrameTitle(const QString &documentTitle, bool modified, const QString &programTitle) {
    if (documentTitle.isEmpty())
        return programTitle;
    // "Rose" with unsaved changes in a program titled "Prog" gives "Rose* - Prog". The arg call
    // with three texts replaces all markers in one pass, so a "%2" inside a document's title stays
    // as it is.
    return QStringLiteral("%1%2 - %3")
        .arg(documentTitle, modified ? QStringLiteral("*") : QString(), programTitle);
}

void CMainFrame::UpdateFrameTitle() {
    const QString program = App().LoadString(kAppTitleStringId);
    const QString title = doc_ ? FrameTitle(doc_->GetTitle(), doc_->IsModified(), program) : program;
    // This runs after commands and whenever the event loop goes idle, so the window system is
    // bothered only when the text differs.
    if (title != windowTitle())
        setWindowTitle(title);
}

void CMainFrame::CreateBars() {
    // Wraps a skinned bar's content in a plain QToolBar that the user can neither move nor float,
    // under the bar's id as its name.
    auto fixedBar = [this](int id, Qt::ToolBarArea area, QWidget *content) {
        auto *bar = new QToolBar(this);
        bar->setObjectName(IdName(id));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setAllowedAreas(area);
        // The tool bar takes ownership of the content, which was created without a parent.
        bar->addWidget(content);
        // A hidden toggle action keeps the bar out of the main window's context menu, where the
        // user could otherwise switch it off.
        bar->toggleViewAction()->setVisible(false);
        addToolBar(area, bar);
        return bar;
    };
    taskBar_ = new CMyTaskBar;
    stepBar_ = new CMyToolBar;
    fixedBar(kTaskBar, Qt::LeftToolBarArea, taskBar_);
    fixedBar(kStepBar, Qt::TopToolBarArea, stepBar_);
    statusBar_ = new CTmStatusBar(this);
    statusBar_->CreateBar(*this);
    statusBar_->setObjectName(IdName(kStatusBar));

    // The tool-bar bitmaps hold the buttons' pictures in this order.
    AddToolBar(kMainToolBar, 436, 216, Qt::TopToolBarArea,
               {kNewProject, kOpenProject, kSaveProject, 0, kCut, kCopy, kPaste, 0, kPrint, 0, kUndo, kRedo,
                0, kZoomIn, kZoomOut, 0, kAbout});
    AddToolBar(kPictureToolBar, 439, 225, Qt::TopToolBarArea,
               {kRotateLeft90, kRotateRight90, kFlipHorizontal, kFlipVertical, 0, kCrop, kResizePicture, 0,
                kLighter, kDarker, kMoreContrast, kLessContrast, kSharpen, kSmooth, 0, kResetPicture,
                kFinishEditing});
    AddToolBar(kDrawToolBar, 437, 219, Qt::TopToolBarArea,
               {kMoveLayers, kPen, kLine, kRectangle, kFilledRectangle, kEllipse, kFilledEllipse, 0,
                kPickColor, kBackstitch, kFrenchKnotEraser, kEraser, 0, kAddText});
    AddDockBar(kSelectorBar, 440, Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, Qt::TopDockWidgetArea);
    QList<QAction *> kinds;
    // There are 25 kinds, 0 to 24, and a kind's command is kStitchBarFirst plus its number. The
    // list has to stay in this order for the pictures to fit.
    for (int kind = 0; kind <= 24; ++kind)
        kinds.append(commands_.Action(kStitchBarFirst + kind, QString::number(kind)));
    // The pictures are set before the list is moved into the bar below, after which kinds is no
    // longer usable.
    SetStitchKindPictures(kinds);
    AddToolBar(kStitchTypeToolBar, 438, Qt::LeftToolBarArea, std::move(kinds));
    AddDockBar(kColorsBar, 441, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, Qt::RightDockWidgetArea);
}

void CMainFrame::AddToolBar(int id, int titleId, int bitmapId, Qt::ToolBarArea area,
                            std::initializer_list<int> commands) {
    QList<QAction *> actions;
    // A 0 becomes a null action, which both SetStripPictures and the bar read as a separator. In
    // the main tool bar kCut follows three buttons and one separator, so it takes the fourth
    // picture, at x = 48 in the strip.
    for (int command : commands)
        actions.append(command == 0 ? nullptr : commands_.Action(command));
    SetStripPictures(App().LoadSkinBitmap(bitmapId), actions);
    // text ids: from the callers of AddToolBar (argument 2)
    AddToolBar(id, titleId, area, std::move(actions));
}

void CMainFrame::AddToolBar(int id, int titleId, Qt::ToolBarArea area, QList<QAction *> actions) {
    // text ids: from the callers of AddToolBar (argument 2)
    auto *bar = new CommandToolBar(App().LoadString(titleId), this);
    bar->setObjectName(IdName(id));
    // A button whose picture is missing shows its name.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(kToolBarPictureSide, kToolBarPictureSide));
    addToolBar(area, bar);
    // Hidden explicitly, since Qt would otherwise show the bar together with the frame. The
    // buttons handed over next therefore wait until ShowBar or a restored layout shows it.
    bar->hide();
    bar->SetButtons(std::move(actions));
}

QDockWidget *CMainFrame::AddDockBar(int id, int titleId, Qt::DockWidgetAreas sides, Qt::DockWidgetArea area) {
    // text ids: from the callers of AddDockBar (argument 2)
    auto *dock = new QDockWidget(App().LoadString(titleId), this);
    dock->setObjectName(IdName(id));
    dock->setAllowedAreas(sides);
    addDockWidget(area, dock);
    // The dock starts hidden and without content; ShowBar refuses to show it until its widget has
    // been set.
    dock->hide();
    // Closed by its own button, the bar's toggle loses its check.
    connect(dock, &QDockWidget::visibilityChanged, &commands_, &CommandTable::ScheduleUpdate);
    return dock;
}

QWidget *CMainFrame::Bar(int id) const {
    if (id == kStatusBar)
        return statusBar_;
    // Only direct children are searched, so a widget deeper inside a bar that has the same name is
    // not taken for it. An unknown id gives null.
    return findChild<QWidget *>(IdName(id), Qt::FindDirectChildrenOnly);
}

QDockWidget *CMainFrame::DockBar(int id) const {
    // The cast gives null for a tool bar or the status bar as well as for an unknown id.
    return qobject_cast<QDockWidget *>(Bar(id));
}

bool CMainFrame::IsBarVisible(int id) const {
    const QWidget *bar = Bar(id);
    // isHidden tells the bar's own setting, whereas isVisible would be false for all bars while
    // the frame itself is not shown yet, as during start-up.
    return bar && !bar->isHidden();
}

void CMainFrame::ShowBar(int id, bool show) {
    QWidget *bar = Bar(id);
    if (!bar)
        return;
    // Filling comes before the early return below, because a bar can count as shown already while
    // its buttons are still pending.
    if (show)
        FillBarBeforeItShows(id);
    // Equal wishes leave here: a hidden bar asked to hide gives true != false, and a shown bar
    // asked to show gives false != true.
    if (bar->isHidden() != show)
        return;
    // A dialog bar whose piece has not landed stays hidden rather than show an empty dock.
    if (const auto *dock = qobject_cast<QDockWidget *>(bar); dock && show && !dock->widget())
        return;
    bar->setVisible(show);
}

void CMainFrame::ToggleBar(int id) {
    ShowBar(id, !IsBarVisible(id));
}

DocumentFacts CMainFrame::Facts() const {
    // Without a document all facts are false, which the plan reads as nothing to show for it.
    if (!doc_)
        return {};
    return {true, static_cast<bool>(doc_->m_pStitchImage), static_cast<bool>(doc_->m_pPicture),
            doc_->m_bPictureEditing != 0};
}

void CMainFrame::UpdateInterface() {
    const AppOptions &options = App().Options();
    const InterfacePlan plan = PlanInterface({options.winInterface, options.menu, options.graph}, Facts());
    if (plan.menuBar) {
        // A new menu bar is built each time because the selection item and its place depend on the
        // look. setMenuBar takes ownership of it and disposes of the previous one.
        auto *bar = new QMenuBar(this);
        BuildMainMenu(*bar, commands_, plan.selectionItem);
        setMenuBar(bar);
    } else {
        setMenuWidget(nullptr);
    }
    // Bars missing from the plan are not touched, so the user's own choice for them survives the
    // update.
    for (const auto &[id, change] : plan.bars)
        ShowBar(id, change == BarChange::Show);
    if (plan.refreshColorsBar)
        UpdateColorsAndCurrent();
    statusBar_->ResetIndicators();
    RelayoutTail();
    commands_.ScheduleUpdate();
}

// Used after bars have changed the room left for the view: the document lays out its views and
// refreshes the palettes, then the frame asks for a repaint.
void CMainFrame::RelayoutTail() {
    if (doc_) {
        doc_->UpdateAllViewLayouts();
        doc_->RefreshPaletteWindows();
    }
    update();
}

void CMainFrame::InitTaskBar() {
    // The flag is set first, so that a bar hidden now is filled by ShowBar when it is first shown;
    // a bar already showing is filled at once.
    taskBarFillPending_ = true;
    if (IsBarVisible(kTaskBar))
        FillTaskBar();
    // The Start step runs through the table and reaches RunStep(0), which also chooses the step
    // bar's first menu.
    commands_.Run(kStepStart);
}

void CMainFrame::FillTaskBar() {
    taskBarFillPending_ = false;
    taskBar_->LoadBackground(kTaskBarBackground);
    // The old buttons slide out before they are removed, and the new ones slide in after they are
    // added. Turning the order round would animate the wrong set.
    Slide(*taskBar_, 0);
    taskBar_->RemoveAllButtons();
    taskBar_->AddMenuButtons(1);
    Slide(*taskBar_, 1);
}

void CMainFrame::FillStepBar() {
    // The pending menu is read and cleared in one go, so the next show does not fill the bar
    // again. Callers make sure it is not 0.
    const int menu = std::exchange(stepBarMenuPending_, 0);
    Slide(*stepBar_, 0);
    stepBar_->RemoveAllButtons();
    stepBar_->LoadBackground(kStepBarBackground);
    stepBar_->AddMenuButtons(menu);
    Slide(*stepBar_, 1);
}

void CMainFrame::FillBarBeforeItShows(int id) {
    // A bar with nothing pending is left alone, so hiding and showing it again keeps its buttons
    // and plays no slide.
    if (id == kTaskBar && taskBarFillPending_)
        FillTaskBar();
    else if (id == kStepBar && stepBarMenuPending_ != 0)
        FillStepBar();
}

void CMainFrame::GoToStep(int step) {
    // The range check also keeps step inside the five entries of kStepCommands.
    if (step < 0 || step > 4 || App().Options().graph == 0)
        return;
    commands_.Run(kStepCommands[step]);
}

void CMainFrame::RunStep(int index) {
    constexpr int kStitchStep = 3;
    // The task bar shows the current floss during the stitch step and has it switched off in the
    // other steps.
    if (index == kStitchStep)
        UpdateCurrentColor();
    else
        taskBar_->ShowCurrentFloss(false, {});
    // Menu 1 belongs to the task bar, so steps 0 to 4 use menus 2 to 6, and 0 stays free to mean
    // nothing pending. While the bar is hidden a later step simply overwrites the number, and only
    // the last one is ever built.
    stepBarMenuPending_ = index + 2;
    if (IsBarVisible(kStepBar))
        FillStepBar();
    if (!doc_)
        return;
    auto run = [this](const std::function<void(CLacewyn40Doc &)> &action) {
        if (action)
            action(*doc_);
    };
    // Leaving for another step than the picture step ends picture editing first, before the
    // selection is cancelled or stitch mode entered below.
    if (index != 1)
        run(stepActions_.finishPictureEditing);
    if (index == 1) {
        // The selection is dropped before editing begins, so none made earlier is carried into the
        // picture.
        run(stepActions_.cancelSelection);
        run(stepActions_.beginPictureEditing);
    } else if (index == kStitchStep) {
        run(stepActions_.enterStitchMode);
    } else {
        run(stepActions_.cancelSelection);
    }
}

void CMainFrame::UpdateCurrentColor() {
    if (!doc_)
        return;
    // Red is in the low byte: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0. QColor's
    // constructor for a packed value expects red in the high byte, so the parts are passed one by
    // one.
    const uint32_t rgb = doc_->GetCurrentColorRGB();
    taskBar_->ShowCurrentFloss(true, {QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF),
                                      doc_->GetCurrentStitchKind(), doc_->GetCurrentSymbol()});
    // The task bar is brought up to date in both looks; the colours bar belongs to the standard
    // look, so the signal is kept to that one.
    if (App().Options().winInterface != 0)
        emit currentColorChanged();
}

void CMainFrame::UpdateColorsAndCurrent() {
    // The graphical look has just the current floss to redraw, while the standard look lets the
    // colours bar refill itself through the signal.
    if (App().Options().winInterface == 0)
        UpdateCurrentColor();
    else
        emit colorsChanged();
    commands_.ScheduleUpdate();
}

void CMainFrame::ShowColorsBar(bool show) {
    ShowDockedBar(kColorsBar, show);
}

void CMainFrame::ShowSelectorBar(bool show) {
    ShowDockedBar(kSelectorBar, show);
}

void CMainFrame::ShowStitchTypeToolBar(bool show) {
    ShowDockedBar(kStitchTypeToolBar, show);
}

void CMainFrame::ShowDrawToolBar(bool show) {
    ShowDockedBar(kDrawToolBar, show);
}

void CMainFrame::UpdateSkinnedButtons() {
    // A null button is passed over, because a command may have no button in a given bar or the bar
    // may not be filled yet.
    auto follow = [this](QPushButton *button, int command) {
        if (button)
            button->setEnabled(commands_.State(command).enabled);
    };
    // All pop-ups of the bar menu are walked, not just the one on display, and both bars are asked
    // for each command. This needs no record of which menu a bar shows at the moment.
    for (const std::vector<BarMenuItem> &popup : App().BarMenuData().popups)
        for (const BarMenuItem &item : popup) {
            follow(taskBar_->ButtonFor(item.command), item.command);
            follow(stepBar_->ButtonFor(item.command), item.command);
        }
    // The step bar's fixed buttons are outside the pop-ups and exist whatever menu it shows, so
    // they are handled separately.
    for (int command : kToolBarFixedCommands)
        follow(&stepBar_->FixedButton(command), command);
}

void CMainFrame::ShowDockedBar(int id, bool show) {
    // The bar changes first, because the layout that follows has to see the room it takes or gives
    // back.
    ShowBar(id, show);
    RelayoutTail();
}

void CMainFrame::ShowPictureToolBar(bool show) {
    ShowBar(kPictureToolBar, show);
}

void CMainFrame::SetPictureMode(bool on) {
    emit pictureModeChanged(on);
}

void CMainFrame::SetStatusText(const QString &text) {
    statusBar_->SetPaneText(text);
}

QString CMainFrame::StatusText() const {
    return statusBar_->PaneText();
}

void CMainFrame::AutoSaveWithNotice() {
    // The present text is kept and put back afterwards, so the notice does not wipe out what the
    // status bar was showing.
    const QString before = StatusText();
    SetStatusText(App().LoadString(kAutosaveNotice));
    if (doc_)
        doc_->AutoSave();
    SetStatusText(before);
}

void CMainFrame::RedrawStepBar() {
    // repaint draws before it returns, where update would wait for the event loop.
    stepBar_->repaint();
}

void CMainFrame::RedrawTaskBar() {
    taskBar_->repaint();
}

void CMainFrame::EnableBars(bool enable) {
    for (QWidget *bar : {static_cast<QWidget *>(taskBar_), static_cast<QWidget *>(stepBar_),
                         static_cast<QWidget *>(statusBar_)})
        if (bar->isVisible())
            bar->setEnabled(enable);
}

void CMainFrame::SaveBarState() {
    QSettings &store = App().Settings().Store();
    // An unchanged layout leaves the profile as it is, so it need not be rewritten.
    const QByteArray state = saveState(kBarStateVersion);
    // A profile without a saved layout yields an empty array, which differs from any real state,
    // so the first save is always written.
    if (store.value(kBarStateKey).toByteArray() != state)
        store.setValue(kBarStateKey, state);
}

void CMainFrame::LoadBarState() {
    const QByteArray state = App().Settings().Store().value(kBarStateKey).toByteArray();
    // On a first start there is nothing to restore, and the arrangement made by CreateBars stands.
    if (!state.isEmpty())
        restoreState(state, kBarStateVersion);
}

bool CMainFrame::CanSelect() const {
    if (!doc_)
        return false;
    const int mode = doc_->m_nDisplayMode;
    // What is on display has to exist: picture mode needs the picture, and the other modes need
    // the stitch image. A picture alone does not allow selecting while the chart is displayed.
    return (mode != DISPLAY_PICTURE && doc_->m_pStitchImage) || (mode == DISPLAY_PICTURE && doc_->m_pPicture);
}

void CMainFrame::OnSelect() {
    AppOptions &options = App().Options();
    if (options.winInterface != 0) {
        // Visibility is read before the toggle, and the option below stores its opposite.
        const bool wasVisible = IsBarVisible(kSelectorBar);
        ToggleBar(kSelectorBar);
        RelayoutTail();
        options.palettesSelector = wasVisible ? 0 : 1;
        return;
    }
    // One select dialog at a time: while one is open the command does nothing, and the same goes
    // for a frame without a factory.
    if (selectDialog_ || !selectDialogFactory_)
        return;
    QWidget *dialog = selectDialogFactory_(doc_ && doc_->m_bPictureEditing);
    if (!dialog)
        return;
    // This is a QPointer, and the dialog deletes itself when closed. The pointer then turns null
    // by itself, so the next Select can open a new dialog.
    selectDialog_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint saved(options.selectorPosX, options.selectorPosY);
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect();
    // The size has to be settled before the move, as the centring below uses it.
    dialog->adjustSize();
    // The remembered corner counts only if it lies on the usable part of the screen, for instance
    // not after a monitor has gone. Otherwise the dialog is centred: on 1920 x 1040 a 300 x 200
    // dialog goes to (959, 519) - (149, 99) = (810, 420).
    if (desktop.contains(saved))
        dialog->move(saved);
    else
        dialog->move(desktop.center() - dialog->rect().center());
    dialog->show();
    if (doc_)
        doc_->m_nTool = TOOL_NEUTRAL;
}

void CMainFrame::DestroySelectDialog() {
    if (!selectDialog_)
        return;
    // Later, so that a dialog asking for its own end from one of its handlers is not deleted under
    // it; hidden now, and forgotten so that Select may open a new one.
    selectDialog_->hide();
    selectDialog_->deleteLater();
    selectDialog_ = nullptr;
}

void CMainFrame::RegisterFrameCommands() {
    // The handlers receive the command's id, which is also the bar's id, so one set serves all
    // three. CreateBars makes no kSpareBar, so that row stays disabled unless a child of that name
    // is added.
    for (int id : {kColorsBar, kSelectorBar, kSpareBar})
        commands_.Register(id, {.run = [this](int bar) { ToggleBar(bar); },
                                .enabled = [this](int bar) { return Bar(bar) != nullptr; },
                                .checked = [this](int bar) { return IsBarVisible(bar); }});
    // The picture step needs a picture; the others are always enabled.
    for (int index = 0; index < 5; ++index) {
        // index is captured by value, because the handler runs long after the loop has ended.
        CommandRow row{.run = [this, index](int) { RunStep(index); }};
        if (kStepCommands[index] == kStepPicture)
            row.enabled = [this](int) { return doc_ && doc_->m_pPicture; };
        commands_.Register(kStepCommands[index], std::move(row));
    }
    commands_.Register(kSelect, {.run = [this](int) { OnSelect(); },
                                 .enabled = [this](int) { return CanSelect(); },
                                 .service = [this] { return static_cast<bool>(selectDialogFactory_); }});
    // Both selection items end in OnSelect, which decides by look. Their service tests differ:
    // kSelect needs the dialog factory, this one a dock that already has its content.
    commands_.Register(kSelectorBarItem, {.run = [this](int) { OnSelect(); },
                                          .enabled = [this](int) { return CanSelect(); },
                                          .checked = [this](int) { return IsBarVisible(kSelectorBar); },
                                          .service =
                                              [this] {
                                                  const QDockWidget *dock = DockBar(kSelectorBar);
                                                  return dock && dock->widget();
                                              }});
}

void CMainFrame::RegisterViewCommands() {
    if (!view_)
        return;
    // The view's handlers use view_ without a check, which the early return above makes possible.
    auto hasContent = [this](int) { return view_->HasContent(); };
    // Plain functions rather than member pointers: a captured member pointer is two words that the
    // compiler cannot always follow into the stored command, and it warns of an uninitialised half.
    const struct {
        int id;
        void (*run)(CLacewyn40View &);
    } zooms[] = {{kZoomIn, [](CLacewyn40View &view) { view.ZoomIn(); }},
                 {kZoomOut, [](CLacewyn40View &view) { view.ZoomOut(); }},
                 {kActualSize, [](CLacewyn40View &view) { view.ActualSize(); }},
                 {kFitInWindow, [](CLacewyn40View &view) { view.FitInWindow(); }}};
    for (const auto &zoom : zooms)
        commands_.Register(zoom.id,
                           {.run = [this, run = zoom.run](int) { run(*view_); }, .enabled = hasContent});
    commands_.Register(kRulers, {.run = [this](int) { view_->OnViewRulers(); },
                                 .enabled = hasContent,
                                 .checked = [](int) { return App().Options().rulersShow != 0; }});
    // The unit code is the distance from kMeasureInCentimetres, 0 for centimetres, so the ids of
    // the range have to stay consecutive and in the order of the codes.
    commands_.RegisterRange(
        kMeasureInCentimetres, kMeasureInStitches,
        {.run = [this](int id) { view_->OnRulerUnits(id - kMeasureInCentimetres); },
         .checked = [](int id) { return App().Options().rulersUnits == id - kMeasureInCentimetres; }});
    QList<QAction *> units;
    // The actions are made in the same order as the unit codes and then handed to the rulers.
    for (int id = kMeasureInCentimetres; id <= kMeasureInStitches; ++id)
        units.append(commands_.Action(id, MenuText(id == kMeasureInCentimetres ? "&Centimeters"
                                                   : id == kMeasureInInches    ? "&Inches"
                                                                               : "&Stitches/Pixels")));
    rulers_->SetUnitActions(units);
}

void CMainFrame::ShowRulers(bool show) {
    rulers_->Show(show);
}

void CMainFrame::SetRulerMetrics(int width, int height, unsigned resolution, int units, double scale,
                                 int originX, int originY) {
    // Mode and cell size come from the document, not from the caller, and are set ahead of the
    // metrics. Without a document the rulers keep the mode they had.
    if (doc_)
        rulers_->SetChartMode(doc_->m_nDisplayMode != DISPLAY_PICTURE, doc_->GetCellSize());
    rulers_->SetMetrics(width, height, resolution, units, scale, originX, originY);
}

void CMainFrame::SetRulerFactor(double scale) {
    rulers_->SetScale(scale);
}

void CMainFrame::SetRulerOrigin(int x, int y) {
    rulers_->SetOrigin(x, y);
}

void CMainFrame::RedrawRulers() {
    rulers_->Redraw();
}

void CMainFrame::SetRulerUnitsOnly(int units) {
    rulers_->SetUnitsOnly(units);
}

void CMainFrame::TrackRulerMarks(int x, int y) {
    rulers_->TrackMarks(x, y);
}

bool CMainFrame::event(QEvent *event) {
    if (event->type() == kTwainPictureEvent) {
        // The cast relies on the type number alone, so whoever sends this event type has to send a
        // TwainPictureEvent.
        auto *picture = static_cast<TwainPictureEvent *>(event);
        // TakeDib moves the bitmap out of the event, so it can be taken once. With an acceptor
        // set, deleting the file becomes the acceptor's task.
        if (pictureAcceptor_)
            pictureAcceptor_(picture->TakeDib(), picture->FileToDelete());
        else if (!picture->FileToDelete().isEmpty())
            QFile::remove(picture->FileToDelete()); // nobody takes it over
        return true;
    }
    if (event->type() == UpdateNoticeEventType()) {
        // Only a running checker posts the notice, so it exists.
        OnUpdateNotice(CUpdateChecker::Instance().Reply(), this);
        return true;
    }
    // The paint is only noted here and still goes on to the base class.
    if (event->type() == QEvent::Paint)
        OnFirstPaint();
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event) {
    // The filter watches without consuming: the event goes on to the central widget.
    if (event->type() == QEvent::Paint)
        OnFirstPaint();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnFirstPaint() {
    if (painted_)
        return;
    // Set before the signal goes out, so handlers already see Painted() as true and a paint they
    // cause does not announce the first one again.
    painted_ = true;
    rulers_->removeEventFilter(this);
    emit firstPainted();
}

void CMainFrame::setVisible(bool visible) {
    QMainWindow::setVisible(visible);
    // The start-up picture comes once the frame's own window is on its way: the picture is the
    // frame's child, and a child shown first would have the frame painted at its normal size
    // before it is maximised, and then again.
    if (visible && !splashOffered_) {
        // Set before the call, so a nested setVisible during it cannot offer the picture twice.
        splashOffered_ = true;
        CSplashWnd::ShowSplashScreen(this);
    }
}

// Becoming active triggers the redraw; losing activation, or being minimised, does not.
void CMainFrame::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // The skinned bars draw their active look again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized())
        for (QWidget *bar : {static_cast<QWidget *>(stepBar_), static_cast<QWidget *>(taskBar_),
                             static_cast<QWidget *>(statusBar_)})
            if (bar->isVisible())
                bar->repaint();
}

} // namespace lacewyn
