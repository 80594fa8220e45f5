#pragma once
// The selector bar of the standard look, the content of the frame's dock 426. It starts with no
// shape and the tool off, and ignores its controls until InitControls.
#include <QWidget>

namespace lacewyn {

class SelectorHost;
class SelectPanel;

class CSelectDialogBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 425;

    explicit CSelectDialogBar(SelectorHost &host, QWidget *parent = nullptr);

    void InitControls();
    bool Initialised() const { return initialised_; }
    // Set by the frame's picture mode: the tolerance field shows only on the picture.
    void SetPictureFlag(bool on);
    void ClearTool();

    SelectPanel &Panel() const { return *panel_; }

private:
    SelectorHost &host_;
    SelectPanel *panel_;
    bool initialised_ = false;
};

} // namespace lacewyn
