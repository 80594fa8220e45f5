#pragma once
// The bar menu (menu 199) as data: pop-ups by index, each a list of command ids and texts. The
// main frame fills it; the item text of a command is the caption of its bar button.
#include <QString>

#include <optional>
#include <vector>

namespace lacewyn {

inline constexpr int kBarMenuId = 199;

struct BarMenuItem {
    int command;
    QString text;
};

struct BarMenu {
    std::vector<std::vector<BarMenuItem>> popups;

    const std::vector<BarMenuItem> *Popup(int index) const {
        return index >= 0 && index < static_cast<int>(popups.size()) ? &popups[index] : nullptr;
    }
    // The text of the first item with this command, in menu order.
    std::optional<QString> Caption(int command) const {
        for (const auto &popup : popups)
            for (const BarMenuItem &item : popup)
                if (item.command == command)
                    return item.text;
        return std::nullopt;
    }
};

// The class-wide bar menu of the bars and their buttons; null until the main frame sets it.
void SetBarMenu(const BarMenu *menu);
const BarMenu *CurrentBarMenu();

} // namespace lacewyn
