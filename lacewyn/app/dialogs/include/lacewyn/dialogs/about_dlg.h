#pragma once
// The about box: the program's icon, its version, the notice line and the web address.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <array>

class QLabel;

namespace lacewyn {

inline constexpr int kAboutDlgTemplate = 100;

// The build's four version numbers.
std::array<int, 4> BuildVersionNumbers();
// The format's "%d" filled with the four numbers.
QString AboutVersionText(const QString &format, const std::array<int, 4> &version);

class [[gnu::visibility("default")]] CAboutDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
    ~CAboutDlg() override;

    void OnInitDialog() override;

    QLabel &VersionLabel() {
        return *version_;
    }
    QLabel &NoticeLabel() {
        return *notice_;
    }
    QLabel &WebAddressLabel() {
        return *webAddress_;
    }

private:
    bool initialised_ = false;
    QLabel *icon_;
    QLabel *version_;
    QLabel *notice_;
    QLabel *webAddress_;
    CDlgButton *ok_;
};

} // namespace lacewyn
