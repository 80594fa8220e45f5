/*
 * Moves the options between the profile and AppOptions by way of one table that names section,
 * key, member and reading stage. Reading goes through the table twice, once per stage, and each
 * stage then corrects values the program could not work with. The early stage must come first,
 * because the late one takes palette defaults from an early option. Writing goes through the whole
 * table whatever the stage and adds the symbol table, so a new row in the table is both read and
 * written.
 */
#include <lacewyn/services/options_io.h>

#include <variant>

namespace lacewyn {
namespace {

// Chooses which of the two reading passes picks up an option; writing ignores it.
enum class ReadAt { Early, Late };

// One option: where it is stored and when it is read. A key the profile lacks keeps the member's
// value, which is AppOptions' default.
struct OptionKey {
    const char *section;
    const char *key;
    // The kind of member pointer also selects the profile call: int members use the integer
    // functions, QString members the string ones.
    std::variant<int AppOptions::*, QString AppOptions::*> member;
    ReadAt readAt;
};

// In the order of writing.
const OptionKey kOptionKeys[] = {
    {"RULERS", "SHOW", &AppOptions::rulersShow, ReadAt::Early},
    {"RULERS", "UNITS", &AppOptions::rulersUnits, ReadAt::Early},
    {"INTERFACE", "PREFUNITS", &AppOptions::prefUnits, ReadAt::Early},
    {"AUTOSAVE", "AUTOSAVE", &AppOptions::autosave, ReadAt::Early},
    {"SELECTOR", "POSX", &AppOptions::selectorPosX, ReadAt::Late},
    {"SELECTOR", "POSY", &AppOptions::selectorPosY, ReadAt::Late},
    {"INTERFACE", "ANIMATION", &AppOptions::animation, ReadAt::Early},
    {"INTERFACE", "MENU", &AppOptions::menu, ReadAt::Early},
    {"INTERFACE", "GRAPH", &AppOptions::graph, ReadAt::Early},
    {"INTERFACE", "WININTERFACE", &AppOptions::winInterface, ReadAt::Early},
    {"INTERFACE", "GraphicMode", &AppOptions::graphicMode, ReadAt::Early},
    {"LAYERS", "FASTMOVE", &AppOptions::fastMove, ReadAt::Early},
    {"TWAIN", "SCANNER", &AppOptions::twainScanner, ReadAt::Late},
    {"TWAIN", "CAMERA", &AppOptions::twainCamera, ReadAt::Late},
    {"TWAIN", "OTHER", &AppOptions::twainOther, ReadAt::Late},
    {"PRINT", "FIT", &AppOptions::printFit, ReadAt::Late},
    {"PRINT", "SEPARATE", &AppOptions::printSeparate, ReadAt::Late},
    {"PRINT", "MARKEACH", &AppOptions::printMarkEach, ReadAt::Late},
    {"PRINT", "PRINTMARKSDIGITS", &AppOptions::printMarksDigits, ReadAt::Late},
    {"PRINT", "PRINTCENTRAL", &AppOptions::printCentral, ReadAt::Late},
    {"PRINT", "PrintOriginalImgInfo", &AppOptions::printOriginalImgInfo, ReadAt::Late},
    {"PRINT", "PrintPosMark", &AppOptions::printPosMark, ReadAt::Late},
    {"PRINT", "PrintPageNum", &AppOptions::printPageNum, ReadAt::Late},
    {"PRINT", "PrintCopyrights", &AppOptions::printCopyrights, ReadAt::Late},
    {"PRINT", "PrintName", &AppOptions::printName, ReadAt::Late},
    {"PRINT", "strPrintCopyrights", &AppOptions::strPrintCopyrights, ReadAt::Late},
    {"PRINT", "strPrintName", &AppOptions::strPrintName, ReadAt::Late},
    {"PRINT", "GRID", &AppOptions::printGrid, ReadAt::Late},
    {"PALETTES", "COLORS", &AppOptions::palettesColors, ReadAt::Late},
    {"PALETTES", "STITCHES", &AppOptions::palettesStitches, ReadAt::Late},
    {"PALETTES", "TOOLS", &AppOptions::palettesTools, ReadAt::Late},
    {"PALETTES", "LAYERS", &AppOptions::palettesLayers, ReadAt::Late},
    {"PALETTES", "NAVIGATOR", &AppOptions::palettesNavigator, ReadAt::Late},
    {"PALETTES", "SELECTOR", &AppOptions::palettesSelector, ReadAt::Late},
    {"SYMBOLS", "ASDIGITS", &AppOptions::symbolsAsDigits, ReadAt::Late},
    {"COLORCORRECTION", "PERCENT", &AppOptions::colorCorrectionPercent, ReadAt::Early},
    {"PREPROCESS", "Brightness", &AppOptions::preprocessBrightness, ReadAt::Early},
    {"PREPROCESS", "Contrast", &AppOptions::preprocessContrast, ReadAt::Early},
    {"PREPROCESS", "HandDraw", &AppOptions::preprocessHandDraw, ReadAt::Early},
    {"PREPROCESS", "OptimizePalette", &AppOptions::preprocessOptimizePalette, ReadAt::Early},
    {"COLORSSELECTION", "LISTVIEW", &AppOptions::colorsSelectionListView, ReadAt::Early},
    {"PATHES", "PROJECTS", &AppOptions::projectsFolder, ReadAt::Early},
};

void ReadKeys(const Profile &profile, AppOptions &options, ReadAt readAt) {
    for (const OptionKey &option : kOptionKeys) {
        if (option.readAt != readAt)
            continue;
        const QString section = QString::fromLatin1(option.section);
        const QString key = QString::fromLatin1(option.key);
        if (const auto *number = std::get_if<int AppOptions::*>(&option.member)) {
            // The member's present value is passed as the default, so whatever was set before the
            // pass survives a missing key. ReadLateOptions depends on this.
            options.*(*number) = profile.GetProfileInt(section, key, options.*(*number));
        } else {
            QString &text = options.*std::get<QString AppOptions::*>(option.member);
            text = profile.GetProfileString(section, key, text);
        }
    }
}

// Falls back instead of clamping: with a range of 0 to 2 and a fallback of 0, a stored 7 becomes
// 0, not 2.
int InRangeOr(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

} // namespace

void ReadEarlyOptions(const Profile &profile, AppOptions &options) {
    ReadKeys(profile, options, ReadAt::Early);
    // Checked after reading, since either value alone is valid. With both at 0 only the menu comes
    // back, and graph stays 0.
    if (options.menu == 0 && options.graph == 0)
        options.menu = 1;
    // Unknown units would index past the unit tables of rulers and dialogs.
    options.rulersUnits = InRangeOr(options.rulersUnits, 0, 2, 0);
    // Only 0 and 1 are accepted here, one value fewer than for the rulers.
    options.prefUnits = InRangeOr(options.prefUnits, 0, 1, 0);
}

void ReadLateOptions(const Profile &profile, AppOptions &options) {
    // Must stand before ReadKeys and after ReadEarlyOptions has filled winInterface. A stored
    // COLORS or STITCHES value then replaces this default, while a missing key keeps it.
    options.palettesColors = options.winInterface;
    options.palettesStitches = options.winInterface;
    ReadKeys(profile, options, ReadAt::Late);
    // FIT x FIT pages are counted in an int; a step of 0 or less would never end a grid loop.
    if (options.printFit <= 0 || options.printFit > kMaxPrintFit)
        options.printFit = 1;
    // 0 and negative steps become 10; positive ones stay as stored.
    if (options.printMarkEach <= 0)
        options.printMarkEach = 10;
}

// Values are written as they stand, defaults and corrections included. After the first write the
// palette keys exist, so from then on the stored values decide and no longer the look.
void WriteOptions(Profile &profile, const AppOptions &options, const ChartSymbolTable &symbols) {
    for (const OptionKey &option : kOptionKeys) {
        const QString section = QString::fromLatin1(option.section);
        const QString key = QString::fromLatin1(option.key);
        if (const auto *number = std::get_if<int AppOptions::*>(&option.member))
            profile.WriteProfileInt(section, key, options.*(*number));
        else
            profile.WriteProfileString(section, key, options.*std::get<QString AppOptions::*>(option.member));
    }
    // One key per entry, numbered from 0, so entry 5 goes to SYMTABLE5. Neither reading function
    // here reads these keys back.
    for (size_t i = 0; i < symbols.size(); ++i)
        profile.WriteProfileInt(QStringLiteral("SYMBOLS"), QStringLiteral("SYMTABLE%1").arg(i), symbols[i]);
}

} // namespace lacewyn
