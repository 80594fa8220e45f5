#pragma once
// What the chart document asks of the windows around it: message boxes, questions, beeps, the
// keyboard state of the event being handled, dialogs, the views and the palettes. The program
// implements it; tests fake it. A document without one uses a quiet stand-in that answers No.
#include <QPoint>
#include <QString>
#include <Qt>

#include <array>
#include <cstdint>

namespace lacewyn {

class CLayer;
class CLacewyn40Doc;
class CStitchParams;

// The pattern view as the document sees it.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    // Client point to (column, row) with rows counted from the bottom; points outside the chart
    // give a cell outside it.
    virtual QPoint ClientToCell(QPoint client) const = 0;
    // The same, with the quarter under the point: 0 top-left, 1 top-right, 2 bottom-left,
    // 3 bottom-right.
    virtual QPoint ClientToCellQuadrant(QPoint client, int *quarter) const = 0;
    virtual void GetZoom(int *numerator, int *denominator) const = 0;
    // Called while an object is dragged; the view may redraw its feedback.
    virtual void OnDragUpdate() {}
};

// What the "Stitch Info" dialog shows of one cell.
struct StitchInfo {
    int column = 0;
    int row = 0;
    // Stitch image bytes 2, 1, 0, then second plane bytes 2, 1, 0.
    std::array<uint8_t, 6> bytes{};
};

// What the "Add text" dialog is opened with. With a layer the dialog edits that text layer in
// place; otherwise it makes a new text layer at the cell. The three text options go in and, after
// OK, come back changed.
struct TextDialogRequest {
    CLacewyn40Doc *doc = nullptr;
    DocumentView *view = nullptr;
    QPoint cell{0, 0};
    CLayer *layer = nullptr;
    QString text;
    int smooth = 1;
    int filled = 1;
    int backstitch = 0;
    // Parented to the main window (a new layer) or not (editing a layer).
    bool withParent = true;
};

class DocumentUi {
public:
    virtual ~DocumentUi() = default;

    // The program's message box (follows the chosen look) and the framework's standard box, by
    // string id or by text; MB_* styles in, ID* answers out.
    virtual int MessageBoxId(int textId, unsigned style) = 0;
    virtual int StandardMessageBoxId(int textId, unsigned style) = 0;
    virtual int MessageBoxText(const QString &text, unsigned style) = 0;
    // The information sound.
    virtual void Beep() = 0;
    // Keyboard modifiers of the input event being handled; never a global key query.
    virtual Qt::KeyboardModifiers KeyboardModifiers() const = 0;
    // Shows a context menu (by its menu id) at a global point; answers the command chosen or 0.
    virtual int TrackContextMenu(int menuId, QPoint globalPos) = 0;
    // Shows "Stitch Info" modally with a copy of the parameters.
    virtual void ShowStitchInfo(const StitchInfo &info, const CStitchParams &params) = 0;
    // Opens the "Add text" dialog modally; answers IDOK or IDCANCEL. Without a dialog: IDCANCEL.
    virtual int ShowTextDialog(TextDialogRequest &request);
    // Whether a text dialog is already open.
    virtual bool TextDialogOpen() const { return false; }
    // The standard colour dialog, colours as 0xRRGGBB; false when cancelled or without a dialog.
    virtual bool ChooseColor(uint32_t initial, uint32_t *chosen) {
        (void)initial;
        (void)chosen;
        return false;
    }

    // The first view of the document, or null.
    virtual DocumentView *FirstView() = 0;
    virtual void UpdateAllViews() = 0;
    // A command to the main window (for example kSaveProject).
    virtual void SendCommand(int commandId) = 0;
    // Saves the document to path as the framework does (project file, recent projects).
    virtual bool SaveDocument(const QString &path) = 0;
    // The save-file dialog (overwrite confirmed, read-only box hidden) for a filter such as
    // "PDF Files (*.pdf)" and its default suffix; empty when cancelled, as without windows.
    virtual QString AskSaveFileName(const QString & /*filter*/, const QString & /*defaultSuffix*/) {
        return {};
    }

    // Main frame and palettes.
    virtual void UpdateCurrentColor() = 0;
    virtual void RefreshColors() = 0;
    virtual void RefreshLayersPalette() = 0;
    virtual void UpdatePalettes() = 0;
    // Shows the palettes the PALETTES settings mark, unless the start dialog is running.
    virtual void ShowMarkedPalettes() = 0;
    virtual void HidePalettes() = 0;
    virtual void HideRulers() = 0;
};

// The stand-in of a document that has no windows: questions answer No (OK for a plain
// message), nothing is shown, no modifier is held, there is no view and saving fails.
class QuietDocumentUi : public DocumentUi {
public:
    int MessageBoxId(int textId, unsigned style) override;
    int StandardMessageBoxId(int textId, unsigned style) override;
    int MessageBoxText(const QString &text, unsigned style) override;
    void Beep() override {}
    Qt::KeyboardModifiers KeyboardModifiers() const override { return Qt::NoModifier; }
    int TrackContextMenu(int, QPoint) override { return 0; }
    void ShowStitchInfo(const StitchInfo &, const CStitchParams &) override {}
    DocumentView *FirstView() override { return nullptr; }
    void UpdateAllViews() override {}
    void SendCommand(int) override {}
    bool SaveDocument(const QString &) override { return false; }
    void UpdateCurrentColor() override {}
    void RefreshColors() override {}
    void RefreshLayersPalette() override {}
    void UpdatePalettes() override {}
    void ShowMarkedPalettes() override {}
    void HidePalettes() override {}
    void HideRulers() override {}

    static QuietDocumentUi &Instance();
};

// The answer a quiet box gives for a style: No where No is offered, else OK or Cancel.
int QuietAnswer(unsigned style);

} // namespace lacewyn
