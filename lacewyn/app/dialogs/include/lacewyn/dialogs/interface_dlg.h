#pragma once
// The look dialogs: the choice of the look at the very first start, which runs before any look
// exists and is therefore a plain dialog, and the choice of the graphical look's skin.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace lacewyn {

inline constexpr int kInterfaceDlgTemplate = 229;
inline constexpr int kGraphicModeTemplate = 435;

class [[gnu::visibility("default")]] CInterfaceDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInterfaceDlg(QWidget *parent = nullptr);
    ~CInterfaceDlg() override;

    // 0 the graphical look, 1 the standard look; set before showing, read after OK.
    int choice = 0;

    void accept() override;

    QRadioButton &GraphicalButton() {
        return *graphical_;
    }
    QRadioButton &StandardButton() {
        return *standard_;
    }

protected:
    void showEvent(QShowEvent * event) override;

private:
    QRadioButton *graphical_;
    QRadioButton *standard_;
};

// The first start's question: the chosen look (kSkinnedLook or kStandardLook), or nothing when
// the user cancelled and start-up should end.
[[gnu::visibility("default")]] std::optional<int> ChooseInterfaceLook(QWidget *parent = nullptr);

class [[gnu::visibility("default")]] CGraphicMode : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CGraphicMode(QWidget *parent = nullptr);
    ~CGraphicMode() override;

    // The skin: 0 "Warm", 1 "Cold"; -1 selects nothing. Set before showing, read after OK.
    int mode = -1;

    void OnInitDialog() override;
    void accept() override;

    QComboBox &ModeList() {
        return *list_;
    }

private:
    QComboBox *list_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
