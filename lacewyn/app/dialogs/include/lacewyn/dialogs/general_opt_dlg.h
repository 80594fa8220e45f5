#pragma once
// The "General options" dialog: animation, menu, graphic tool bars, rulers and their units,
// autosave and digits or symbols on the chart. Apply puts the values into the running program.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <functional>

class QComboBox;

namespace lacewyn {

inline constexpr int kGeneralOptDlgTemplate = 227;

// What the running program redoes when options change; either may be empty.
struct GeneralOptionHooks {
    std::function<void()> updateInterface; // rebuilds the main frame's menus and bars
    std::function<void()> updateRulers;    // recomputes and repaints the rulers
};

class [[gnu::visibility("default")]] CGeneralOptDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CGeneralOptDlg(QWidget *parent = nullptr, GeneralOptionHooks hooks = {});
    ~CGeneralOptDlg() override;

    void OnInitDialog() override;
    void accept() override;
    void OnApply();

    CDlgCheckBtn &Animation() {
        return *animation_;
    }
    CDlgCheckBtn &Menu() {
        return *menu_;
    }
    CDlgCheckBtn &GraphicToolbars() {
        return *graph_;
    }
    CDlgCheckBtn &ShowRulers() {
        return *showRulers_;
    }
    CDlgCheckBtn &AutoSave() {
        return *autosave_;
    }
    CDlgCheckBtn &Digits() {
        return *digits_;
    }
    CDlgCheckBtn &Symbols() {
        return *symbols_;
    }
    QComboBox &RulerUnits() {
        return *units_;
    }
    CDlgButton &ApplyButton() {
        return *apply_;
    }

private:
    void Changed();
    // Menu and graphic tool bars are never both off: the other one comes back at once.
    void KeepOneOn(CDlgCheckBtn & other, int &option);
    void ShowDigits(bool digits);

    GeneralOptionHooks hooks_;
    CDlgCheckBtn *animation_;
    CDlgCheckBtn *menu_;
    CDlgCheckBtn *graph_;
    CDlgCheckBtn *showRulers_;
    CDlgCheckBtn *autosave_;
    CDlgCheckBtn *digits_;
    CDlgCheckBtn *symbols_;
    QComboBox *units_;
    CDlgButton *apply_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
