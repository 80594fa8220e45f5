#pragma once
// What the document asks of the windows around it, answered by the program's main frame, its
// view and message boxes. Palette requests wait for the palettes; until then they do nothing.
#include <lacewyn/document/doc/document_ui.h>

namespace lacewyn {

class CLacewyn40Doc;
class CMainFrame;

class ProgramDocumentUi : public QuietDocumentUi {
public:
    ProgramDocumentUi(CMainFrame &frame, CLacewyn40Doc &doc) : frame_(frame), doc_(doc) {}

    int MessageBoxId(int textId, unsigned style) override;
    int StandardMessageBoxId(int textId, unsigned style) override;
    int MessageBoxText(const QString &text, unsigned style) override;
    void Beep() override;
    Qt::KeyboardModifiers KeyboardModifiers() const override;
    DocumentView *FirstView() override;
    void UpdateAllViews() override;
    void SendCommand(int commandId) override;
    bool SaveDocument(const QString &path) override;
    void UpdateCurrentColor() override;
    void RefreshColors() override;
    void HideRulers() override;

private:
    CMainFrame &frame_;
    CLacewyn40Doc &doc_;
};

} // namespace lacewyn
