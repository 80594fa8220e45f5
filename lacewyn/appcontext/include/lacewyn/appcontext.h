#pragma once
// What every layer of the program asks of the application: its folders, its settings profile
// and options, its strings and skin bitmaps, the chart symbol table, message boxes, the status
// text and the help hook. The program implements it once; tests use TestAppContext.
//
// LoadChartSymbolFont(folder) is declared beside its implementation in the program's services,
// so no layer can call it without linking it.
#include <QPixmap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KV_CORRECTCOLORS; // the display library's colour-correction record
struct KV_SITE;         // the host API's site record

namespace lacewyn {

// The profile's organisation, and the id of the application title that names the profile and
// the per-user data folder (always the program's own string, never a language library's).
inline constexpr char kRegistryKey[] = "Korvane Imaging";
inline constexpr int kAppTitleStringId = 57344;
// The clipboard's private format of stitch-pattern data, used as a QMimeData format.
inline constexpr char kClipboardFormat[] = "VXStitchPtrn30";
inline constexpr char kSymbolFontFamily[] = "VXStitch";
// Chart digits are drawn in this family (matched by Liberation Sans).
inline constexpr char kDigitFontFamily[] = "Arial";

// The two looks of the "INTERFACE"/"WININTERFACE" option.
inline constexpr int kSkinnedLook = 0;
inline constexpr int kStandardLook = 1;

// Message-box styles and answers, as the standard box takes and gives them.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// One character code of the "VXStitch" font per symbol index. Built by its rule at every start
// and never read back from the profile.
using ChartSymbolTable = std::array<uint8_t, 256>;

constexpr ChartSymbolTable BuildChartSymbolTable() {
    ChartSymbolTable table{};
    for (size_t i = 0; i < table.size(); ++i) {
        if (i <= 4)
            table[i] = static_cast<uint8_t>(i + 33);
        else if (i <= 93)
            table[i] = static_cast<uint8_t>(i + 34); // 38 is skipped
        else if (i <= 149)
            table[i] = static_cast<uint8_t>(i + 68);
        else
            table[i] = 35;
    }
    return table;
}

// The settings profile: sections and keys below the application's QSettings identity.
class Profile {
public:
    explicit Profile(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

    // A missing value, or one that is not a whole number, gives the fallback.
    int GetProfileInt(const QString &section, const QString &key, int fallback) const {
        const QVariant value = settings_->value(Path(section, key));
        if (!value.isValid())
            return fallback;
        bool ok = false;
        const int number = Text(value).trimmed().toInt(&ok);
        return ok ? number : fallback;
    }
    QString GetProfileString(const QString &section, const QString &key, const QString &fallback = {}) const {
        const QVariant value = settings_->value(Path(section, key));
        return value.isValid() ? Text(value) : fallback;
    }
    // A value the profile already holds is not written again, so an unchanged profile is never
    // rewritten at exit.
    void WriteProfileInt(const QString &section, const QString &key, int value) {
        WriteIfChanged(Path(section, key), QString::number(value), value);
    }
    void WriteProfileString(const QString &section, const QString &key, const QString &value) {
        WriteIfChanged(Path(section, key), value, value);
    }
    // Writes pending changes out; false when the profile could not be written.
    bool Sync() {
        settings_->sync();
        return settings_->status() == QSettings::NoError;
    }
    // For the few values stored whole, such as the frame's bar state.
    QSettings &Store() { return *settings_; }

private:
    static QString Path(const QString &section, const QString &key) { return section + u'/' + key; }
    void WriteIfChanged(const QString &path, const QString &text, const QVariant &value) {
        const QVariant stored = settings_->value(path);
        if (!stored.isValid() || Text(stored) != text)
            settings_->setValue(path, value);
    }
    // A hand-edited "24,05,01" comes back from QSettings as a list.
    static QString Text(const QVariant &value) {
        return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
    }

    std::unique_ptr<QSettings> settings_;
};

// The application's options, one member per key it reads at start-up and writes at exit
// (section/key in the comments). The initial values are the defaults.
struct AppOptions {
    int rulersShow = 1;                // RULERS/SHOW
    int rulersUnits = 0;               // RULERS/UNITS: 0 cm, 1 inches, 2 stitches
    int prefUnits = 0;                 // INTERFACE/PREFUNITS: 0 cm, 1 inches
    int autosave = 0;                  // AUTOSAVE/AUTOSAVE
    int selectorPosX = 10;             // SELECTOR/POSX
    int selectorPosY = 10;             // SELECTOR/POSY
    int animation = 1;                 // INTERFACE/ANIMATION
    int menu = 1;                      // INTERFACE/MENU
    int graph = 1;                     // INTERFACE/GRAPH
    int winInterface = -1;             // INTERFACE/WININTERFACE: kSkinnedLook, kStandardLook, -1 not chosen
    int graphicMode = 1;               // INTERFACE/GraphicMode
    int fastMove = 0;                  // LAYERS/FASTMOVE
    QString twainScanner;              // TWAIN/SCANNER
    QString twainCamera;               // TWAIN/CAMERA
    QString twainOther;                // TWAIN/OTHER
    int printFit = 1;                  // PRINT/FIT
    int printSeparate = 0;             // PRINT/SEPARATE
    int printMarkEach = 10;            // PRINT/MARKEACH
    int printMarksDigits = 1;          // PRINT/PRINTMARKSDIGITS
    int printCentral = 0;              // PRINT/PRINTCENTRAL
    int printOriginalImgInfo = 1;      // PRINT/PrintOriginalImgInfo
    int printPosMark = 1;              // PRINT/PrintPosMark
    int printPageNum = 1;              // PRINT/PrintPageNum
    int printCopyrights = 0;           // PRINT/PrintCopyrights
    int printName = 0;                 // PRINT/PrintName
    QString strPrintCopyrights;        // PRINT/strPrintCopyrights
    QString strPrintName;              // PRINT/strPrintName
    int printGrid = 1;                 // PRINT/GRID
    int palettesColors = -1;           // PALETTES/COLORS: defaults to the WININTERFACE read before it
    int palettesStitches = -1;         // PALETTES/STITCHES: likewise
    int palettesTools = 1;             // PALETTES/TOOLS
    int palettesLayers = 0;            // PALETTES/LAYERS
    int palettesNavigator = 1;         // PALETTES/NAVIGATOR
    int palettesSelector = 1;          // PALETTES/SELECTOR
    int symbolsAsDigits = 1;           // SYMBOLS/ASDIGITS
    int colorCorrectionPercent = 100;  // COLORCORRECTION/PERCENT
    int preprocessBrightness = 0;      // PREPROCESS/Brightness
    int preprocessContrast = 0;        // PREPROCESS/Contrast
    int preprocessHandDraw = 0;        // PREPROCESS/HandDraw
    int preprocessOptimizePalette = 1; // PREPROCESS/OptimizePalette
    int colorsSelectionListView = 1;   // COLORSSELECTION/LISTVIEW
    QString projectsFolder;            // PATHES/PROJECTS: empty means the default projects folder
};

// The application's folders, each ending in "/". The projects folder is the option
// AppOptions::projectsFolder.
struct AppFolders {
    QString program;  // where the program is installed; read-only
    QString userData; // the per-user data folder named after the application title; files the
                      // program would write beside itself go here
    QString brand;    // userData + "DATA/": the thread-brand files
    QString ini;      // the program's INI file (a file, not a folder)
};

// The bar menu (menu 199) as data: pop-ups by index, each a list of command ids and texts. The
// main frame fills it; the item text of a command is the caption of its bar button.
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

class AppContext {
public:
    using HelpHook = std::function<void(int helpId)>;

    AppContext() = default;
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;
    virtual ~AppContext() = default;

    virtual const AppFolders &Folders() const = 0;
    // name is a file name of the program folder. For reading: the per-user copy, else the
    // program's, matched without regard to case, or "" when there is neither. For writing: the
    // path in the per-user data folder.
    virtual QString ResolveProgramFile(const QString &name, bool forWrite) const = 0;
    virtual Profile &Settings() = 0;
    virtual AppOptions &Options() = 0;
    // "" when no resource module holds the id.
    virtual QString LoadString(int id) const = 0;
    // A null pixmap when no module holds the id. Needs a GUI application.
    virtual QPixmap LoadSkinBitmap(int id) const = 0;
    virtual const ChartSymbolTable &SymbolTable() const = 0;
    virtual QString DefaultGuiFontName() const = 0;

    // The framework's standard box, and the program's box that follows the chosen look. Both
    // take MB_* styles and answer an ID* value; a text id that no module holds shows no text.
    // The standard box is captioned with the program's title unless a caption is given.
    virtual int StandardMessageBox(const QString &text, unsigned style, const QString &caption = {}) = 0;
    virtual int KvMessageBox(const QString &text, unsigned style) = 0;
    int StandardMessageBoxId(int textId, unsigned style) {
        return StandardMessageBox(LoadString(textId), style);
    }
    int KvMessageBoxId(int textId, unsigned style) { return KvMessageBox(LoadString(textId), style); }

    // The message pane of the main frame's status bar.
    virtual void SetStatusText(const QString &text) = 0;

    // The current colour correction that previews attach to their draw contexts; not owned.
    KV_CORRECTCOLORS *ColorCorrection() const { return colorCorrection_; }
    void SetColorCorrection(KV_CORRECTCOLORS *correction) { colorCorrection_ = correction; }

    // The site tools run on; null until the host site is up, and then no tool runs.
    KV_SITE *ToolSite() const { return toolSite_; }
    void SetToolSite(KV_SITE *site) { toolSite_ = site; }

    // The bar menu of the skinned bars; empty until the main frame fills it.
    const BarMenu &BarMenuData() const { return barMenu_; }
    void SetBarMenu(BarMenu menu) { barMenu_ = std::move(menu); }

    // F1 and help buttons call ShowHelp; it does nothing until a hook is set.
    void SetHelpHook(HelpHook hook) { helpHook_ = std::move(hook); }
    void ShowHelp(int helpId) const {
        if (helpHook_)
            helpHook_(helpId);
    }

private:
    KV_CORRECTCOLORS *colorCorrection_ = nullptr;
    KV_SITE *toolSite_ = nullptr;
    BarMenu barMenu_;
    HelpHook helpHook_;
};

namespace detail {
// One slot for the whole process, shared by every library that includes this header.
[[gnu::visibility("default")]] inline AppContext *&CurrentApp() {
    static AppContext *app = nullptr;
    return app;
}
} // namespace detail

// The application context, used on the main thread only. Calling it before SetApp is a
// programming error and stops the program.
inline AppContext &App() {
    AppContext *app = detail::CurrentApp();
    if (!app) {
        std::fputs("lacewyn: App() called before SetApp()\n", stderr);
        std::abort();
    }
    return *app;
}

inline void SetApp(AppContext *app) {
    detail::CurrentApp() = app;
}

// Makes app the context for its lifetime, then restores the one before (tests, nested tests).
class ScopedApp {
public:
    explicit ScopedApp(AppContext &app) : previous_(detail::CurrentApp()) { SetApp(&app); }
    ~ScopedApp() { SetApp(previous_); }
    ScopedApp(const ScopedApp &) = delete;
    ScopedApp &operator=(const ScopedApp &) = delete;

private:
    AppContext *previous_;
};

} // namespace lacewyn
