#pragma once
// The window-menu object of a site.
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace kvapi::winmenu {

inline constexpr int kSections = 6;
inline constexpr int kMoreOffset = 60;
inline constexpr int kOwnIds = 66;

struct WinMenuEntry {
    QPointer<QWidget> window;
    uint16_t commandId = 0;
    uint32_t flags = 0; // bit 0: an MDI child
    int accelerator = -1;
};

class WinMenu {
public:
    WinMenu(QMenu *menu, uint16_t firstId, int firstPosition)
        : menu_(menu), firstId_(firstId), firstPosition_(firstPosition) {}

    void Add(QWidget *window, uint32_t flags, int section);
    int Delete(QWidget *window);
    int SetActive(QWidget *window);
    void Rebuild();
    void SetSectionName(int section, const char *name);
    int SectionOfId(int commandId) const;
    int Command(QWidget *owner, int commandId);
    int Accelerator(QWidget *window, uint32_t message, uintptr_t virtualKey);
    bool HasMenu() const { return menu_ != nullptr; }

private:
    int IndexOf(const QWidget *window) const;
    int SectionOfIndex(int index) const;
    int ChooseMore(QWidget *owner, int section);
    void Activate(const WinMenuEntry &entry);

    QPointer<QMenu> menu_;
    uint16_t firstId_;
    int firstPosition_;
    std::vector<WinMenuEntry> entries_; // ordered by section
    std::array<int, kSections> counts_{};
    std::array<int, kSections> visible_{};
    std::array<QPointer<QWidget>, kSections> active_{};
    std::array<QString, kSections> names_{};
};

// The item text of window item n: "n" with "&" before its last digit, the title, the keys.
QString WindowItemText(int n, const QString &title);
// A window's title with "[*]" resolved, at most 79 characters.
QString WindowTitleOf(const QWidget *window);

} // namespace kvapi::winmenu
