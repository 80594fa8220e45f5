#pragma once
// "Select Region", the floating selection dialog of the skinned look. Opening it chooses the
// rectangle and turns the selection tool on; closing it keeps its position for the next time and
// turns the tool off.
#include <lacewyn/dialogkit/help_dialog.h>

namespace lacewyn {

class SelectorHost;
class SelectPanel;

class CSelectDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 280;

    CSelectDlg(bool pictureFlag, SelectorHost &host, QWidget *parent = nullptr);
    ~CSelectDlg() override;

    // Another tool was chosen: no shape.
    void ClearTool();
    // The picture (true) or the chart is shown: similar colours is offered only on the picture,
    // and a dialog left with that shape in the chart has none.
    void SetPictureFlag(bool on);

    SelectPanel &Panel() const { return *panel_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Finish();

    SelectorHost &host_;
    SelectPanel *panel_;
    bool finished_ = false;
};

} // namespace lacewyn
