#pragma once
// What the document asks of the windows around it, answered by the program's main frame, its
// view, its palettes, the document's pop-up menus and the standard dialogs.
#include <lacewyn/document/doc/document_ui.h>

#include <QFont>

#include <functional>

namespace lacewyn {

class CLacewyn40Doc;
class CMainFrame;
class FramePalettes;

class ProgramDocumentUi : public QuietDocumentUi {
public:
    ProgramDocumentUi(CMainFrame &frame, CLacewyn40Doc &doc);

    // The frame's palettes; palette requests do nothing without them.
    void SetPalettes(FramePalettes *palettes) { palettes_ = palettes; }
    // Whether the start dialog is showing; no palettes are shown for the document meanwhile.
    void SetStartDialogQuery(std::function<bool()> running) { startDialogRunning_ = std::move(running); }

    int MessageBoxId(int textId, unsigned style) override;
    int StandardMessageBoxId(int textId, unsigned style) override;
    int MessageBoxText(const QString &text, unsigned style) override;
    void Beep() override;
    Qt::KeyboardModifiers KeyboardModifiers() const override;
    int TrackContextMenu(int menuId, QPoint globalPos) override;
    void ShowStitchInfo(const StitchInfo &info, const CStitchParams &params) override;
    int ShowTextDialog(TextDialogRequest &request) override;
    bool TextDialogOpen() const override;
    bool ChooseColor(uint32_t initial, uint32_t *chosen) override;
    QString AskSaveFileName(const QString &filter, const QString &defaultSuffix) override;
    DocumentView *FirstView() override;
    void UpdateAllViews() override;
    void SendCommand(int commandId) override;
    bool SaveDocument(const QString &path) override;
    void UpdateCurrentColor() override;
    void RefreshColors() override;
    void RefreshLayersPalette() override;
    void UpdatePalettes() override;
    void ShowMarkedPalettes() override;
    void HidePalettes() override;
    void HideRulers() override;

private:
    CMainFrame &frame_;
    CLacewyn40Doc &doc_;
    FramePalettes *palettes_ = nullptr;
    std::function<bool()> startDialogRunning_;
    // The document's text font: the text dialog starts from it and replaces it.
    QFont textFont_;
};

} // namespace lacewyn
