#pragma once
// The "TWAIN Settings" dialog: the scanner source the program acquires from.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QString>

#include <functional>
#include <vector>

class QComboBox;

namespace lacewyn {

inline constexpr int kTwainOptDlgTemplate = 160;
inline constexpr int kTwainModeOptions = -1;
inline constexpr int kTwainModeScanner = 0;
inline constexpr int kTwainModeCamera = 1;
inline constexpr int kTwainModeOther = 2;

class [[gnu::visibility("default")]] CTwainOptDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    using SourceList = std::function<std::vector<QString>()>;

    CTwainOptDlg(QWidget * parent, int mode);
    ~CTwainOptDlg() override;

    // The installed sources in the source manager's order; none until the caller gives them.
    void SetSourceList(SourceList sources) {
        sources_ = std::move(sources);
    }

    // Without any source the message "Can't find any TWAIN device!" appears and the dialog
    // answers Rejected without ever showing.
    int exec() override;
    void OnInitDialog() override;
    void accept() override;

    QComboBox &SourceCombo() {
        return *list_;
    }

private:
    // Fills the list once; false when there is no source.
    bool LoadSources();

    int mode_;
    bool loaded_ = false;
    SourceList sources_;
    QComboBox *list_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
