#pragma once
// The program's selection tool as the view and the frame meet it: the view's mouse goes to the
// tool while a shape is chosen; the settings record, the tool flag, the floating "Select Region"
// dialog and the selector bar are kept here; the document's own selection commands and the other
// tools' choice reach the tool through it.
#include <lacewyn/render/selection/select_dialog.h>
#include <lacewyn/render/selection/select_dialog_bar.h>
#include <lacewyn/render/selection/selector_host.h>
#include <lacewyn/render/selection/tm_selector.h>
#include <lacewyn/view/lacewyn40_view.h>
#include <lacewyn/view/view_services.h>

#include <QPointer>

#include <functional>

namespace lacewyn {

class SelectionBinding : public ViewSelection, public SelectorHost {
public:
    SelectionBinding() = default;

    // ViewSelection: events of a view make it the tool's view; its document's display mode
    // decides between cells and picture pixels.
    bool IsOn() const override { return toolOn_; }
    int Shape() const override { return params_.shape; }
    void OnMouseDown(unsigned flags, QPoint point, CLacewyn40View &view) override;
    void OnMouseUp(unsigned flags, QPoint point, CLacewyn40View &view) override;
    void OnMouseMove(unsigned flags, QPoint point, CLacewyn40View &view) override;
    void OnDoubleClick(unsigned flags, QPoint point, CLacewyn40View &view) override;
    void SetView(CLacewyn40View *view) override;

    // SelectorHost.
    CSelectParams &Params() override { return params_; }
    void SetToolOn(bool on) override { toolOn_ = on; }
    bool ToolOn() const override { return toolOn_; }
    void ResetActiveTool() override;
    void ApplyCommand() override { selector_.ApplyCommand(); }
    void ClearDialogTool() override;

    CTmSelector &Selector() { return selector_; }
    void SetToolReset(std::function<void()> reset) { toolReset_ = std::move(reset); }
    // The floating dialog the frame's Select command shows; null while none is open.
    QWidget *MakeDialog(bool pictureEditing, QWidget *parent);
    CSelectDlg *Dialog() const { return dialog_; }
    // The bar of the standard look, initialised here.
    void AttachBar(CSelectDialogBar &bar);
    // Another tool was chosen: the tool is off and neither the dialog nor the bar shows a shape.
    void ClearTool();
    // The picture (true) or the chart is being worked on.
    void SetPictureMode(bool on);
    // The document's selection changed behind the tool (select all, none, invert): the next add or
    // subtract combines with what the document shows.
    void FollowDocumentSelection(const CLacewyn40Doc &doc);

private:
    void Prepare(CLacewyn40View &view);

    CSelectParams params_;
    CTmSelector selector_{params_};
    bool toolOn_ = false;
    QPointer<CSelectDlg> dialog_;
    QPointer<CSelectDialogBar> bar_;
    std::function<void()> toolReset_;
};

} // namespace lacewyn
