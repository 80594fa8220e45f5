#pragma once
// The program's one top-level window: the main menu, the bars of both looks, the workflow steps
// of the graphical look, the status bar, and the pattern view framed by its rulers.
//
// Start-up constructs it with the document and the view's services, then calls
// UpdateInterface, InitTaskBar and showMaximized; the first show brings the start-up picture,
// and firstPainted tells when the window has painted for the first time. Every command the
// frame, its bars and its keys offer runs through Commands(); other pieces register their rows
// there.
#include <lacewyn/commands/command_table.h>
#include <lacewyn/frame/interface_plan.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QDockWidget;
class QToolBar;

namespace lacewyn {

class CLacewyn40Doc;
class CMyTaskBar;
class CMyToolBar;
class CTmStatusBar;
class FrameRulers;

// The document's side of the workflow steps; a step skips an action that is not set.
struct StepActions {
    std::function<void(CLacewyn40Doc &)> finishPictureEditing{};
    std::function<void(CLacewyn40Doc &)> cancelSelection{};
    std::function<void(CLacewyn40Doc &)> beginPictureEditing{};
    std::function<void(CLacewyn40Doc &)> enterStitchMode{};
};

// The frame's title: the document's title, a "*" while it has unsaved changes, and the program's
// title; the program's title alone without a document title.
QString FrameTitle(const QString &documentTitle, bool modified, const QString &programTitle);

class __attribute__((visibility("default"))) CMainFrame : public QMainWindow, public ViewFrame {
    Q_OBJECT
public:
    // The saved bar layout's format; a layout saved in another one is ignored.
    static constexpr int kBarStateVersion = 1;
    // Makes the floating select dialog of the graphical look, not yet shown; null when it cannot.
    using SelectDialogFactory = std::function<QWidget *(bool pictureEditing)>;
    // Takes a scanned or pasted device-independent bitmap and the file to delete afterwards.
    using PictureAcceptor = std::function<int(QByteArray dib, const QString &fileToDelete)>;

    // doc null: no document, and no view. Bars, menus and the saved bar layout are made here.
    explicit CMainFrame(CLacewyn40Doc *doc, ViewServices services = {}, QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Showing the frame the first time also shows the start-up picture, when it is allowed.
    void setVisible(bool visible) override;

    CommandTable &Commands() { return commands_; }
    CLacewyn40Doc *Document() const { return doc_; }
    CLacewyn40View *View() const { return view_; }

    // Menu and bars for the current look (INTERFACE options) and document state.
    void UpdateInterface();
    // The task bar's step buttons, then the Start step.
    void InitTaskBar();
    // 0 Start to 4 Finish, graphical look with GRAPH on only; other values do nothing.
    void GoToStep(int step);
    void UpdateCurrentColor();
    void UpdateColorsAndCurrent();
    void ShowColorsBar(bool show);
    void ShowSelectorBar(bool show);
    void ShowStitchTypeToolBar(bool show);
    void ShowDrawToolBar(bool show);
    void ShowPictureToolBar(bool show);
    void SetPictureMode(bool on);
    void SetStatusText(const QString &text);
    QString StatusText() const;
    // The idle autosave: the document saves itself under a status notice.
    void AutoSaveWithNotice();
    void RedrawStepBar();
    void RedrawTaskBar();
    // Bar state under "BARSTATE" of the profile: saved at destruction once the frame painted (and
    // only when it changed), loaded at construction.
    void SaveBarState();
    void LoadBarState();
    // The title follows the document's title and modified flag; the frame calls it after every
    // command and when the program goes idle.
    void UpdateFrameTitle();
    // Call after every change of the document, so bar buttons follow their rules.
    void DocumentChanged() { commands_.ScheduleUpdate(); }

    // A bar by its id: a QToolBar, a QDockWidget (selector 426, colours 424) or the status bar.
    QWidget *Bar(int id) const;
    // The dock of a dialog bar, whose content its own piece sets with setWidget.
    QDockWidget *DockBar(int id) const;
    CMyTaskBar &TaskBar() const { return *taskBar_; }
    CMyToolBar &StepBar() const { return *stepBar_; }
    CTmStatusBar &StatusBarWidget() const { return *statusBar_; }
    FrameRulers &Rulers() const { return *rulers_; }

    void SetSelectDialogFactory(SelectDialogFactory factory) { selectDialogFactory_ = std::move(factory); }
    QWidget *SelectDialog() const { return selectDialog_; }
    // Removes the floating select dialog, when one is open.
    void DestroySelectDialog();
    void SetStepActions(StepActions actions) { stepActions_ = std::move(actions); }
    void SetPictureAcceptor(PictureAcceptor acceptor) { pictureAcceptor_ = std::move(acceptor); }

    // What the rules of the frame's own commands read.
    DocumentFacts Facts() const;

    // ViewFrame: the rulers round the view, and the skinned bars during print preview.
    void ShowRulers(bool show) override;
    void SetRulerMetrics(int width, int height, unsigned resolution, int units, double scale, int originX,
                         int originY) override;
    void SetRulerFactor(double scale) override;
    void SetRulerOrigin(int x, int y) override;
    void RedrawRulers() override;
    void TrackRulerMarks(int x, int y) override;
    void EnableBars(bool enable) override;
    // Only the unit code; the rulers show it at their next redraw.
    void SetRulerUnitsOnly(int units);

    // Whether the window has painted; a start may paint it before it returns, as the start-up
    // picture's window shows.
    bool Painted() const { return painted_; }

signals:
    // The window painted for the first time.
    void firstPainted();
    // The picture (true) or the chart is being worked on: the selector bar and the
    // application's stitch-mode flag follow.
    void pictureModeChanged(bool on);
    // Standard look: the colours bar shows the document's current floss again, or refills.
    void currentColorChanged();
    void colorsChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void CreateBars();
    // 0 among commands (null among actions) is a separator; bitmapId is the bar's tool-bar bitmap.
    void AddToolBar(int id, int titleId, int bitmapId, Qt::ToolBarArea area,
                    std::initializer_list<int> commands);
    void AddToolBar(int id, int titleId, Qt::ToolBarArea area, QList<QAction *> actions);
    QDockWidget *AddDockBar(int id, int titleId, Qt::DockWidgetAreas sides, Qt::DockWidgetArea area);
    void RegisterFrameCommands();
    void RegisterViewCommands();
    void ApplyBarChange(int id, bool show);
    bool IsBarVisible(int id) const;
    void ToggleBar(int id);
    void ShowBar(int id, bool show);
    // The bar, then the layout of the view and the palettes.
    void ShowDockedBar(int id, bool show);
    void RelayoutTail();
    // The buttons of the task bar and step bar follow the rules of their commands.
    void UpdateSkinnedButtons();
    void RunStep(int index);
    // The skinned bars' buttons are made while the bar shows, otherwise just before it is first
    // shown: the standard look keeps those bars hidden, and a start in it makes none of them.
    void FillTaskBar();
    void FillStepBar();
    void FillBarBeforeItShows(int id);
    void OnSelect();
    bool CanSelect() const;
    void OnFirstPaint();

    CLacewyn40Doc *doc_;
    CommandTable commands_{this};
    CLacewyn40View *view_ = nullptr;
    FrameRulers *rulers_ = nullptr; // the central widget
    CMyTaskBar *taskBar_ = nullptr;
    CMyToolBar *stepBar_ = nullptr;
    CTmStatusBar *statusBar_ = nullptr;
    QPointer<QWidget> selectDialog_;
    SelectDialogFactory selectDialogFactory_;
    StepActions stepActions_;
    PictureAcceptor pictureAcceptor_;
    bool painted_ = false;
    bool splashOffered_ = false;
    bool taskBarFillPending_ = false;
    int stepBarMenuPending_ = 0; // the bar menu the step bar is to show; 0 when it shows it
};

} // namespace lacewyn
