#include <lacewyn/services/options_io.h>

namespace lacewyn {
namespace {

// One profile section, read or written key by key in the order of the calls.
class Section {
public:
    Section(const Profile &profile, const char *name) : profile_(profile), name_(QString::fromLatin1(name)) {}
    void Read(const char *key, int &value) const { value = profile_.GetProfileInt(name_, Key(key), value); }
    void Read(const char *key, QString &value) const {
        value = profile_.GetProfileString(name_, Key(key), value);
    }

private:
    static QString Key(const char *key) { return QString::fromLatin1(key); }
    const Profile &profile_;
    QString name_;
};

class SectionWriter {
public:
    SectionWriter(Profile &profile, const char *name) : profile_(profile), name_(QString::fromLatin1(name)) {}
    void Write(const char *key, int value) const {
        profile_.WriteProfileInt(name_, QString::fromLatin1(key), value);
    }
    void Write(const char *key, const QString &value) const {
        profile_.WriteProfileString(name_, QString::fromLatin1(key), value);
    }

private:
    Profile &profile_;
    QString name_;
};

int InRangeOr(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

} // namespace

void ReadEarlyOptions(const Profile &profile, AppOptions &options) {
    const Section interface(profile, "INTERFACE");
    interface.Read("GraphicMode", options.graphicMode);
    Section(profile, "PATHES").Read("PROJECTS", options.projectsFolder);
    const Section rulers(profile, "RULERS");
    rulers.Read("SHOW", options.rulersShow);
    rulers.Read("UNITS", options.rulersUnits);
    interface.Read("ANIMATION", options.animation);
    interface.Read("MENU", options.menu);
    interface.Read("GRAPH", options.graph);
    interface.Read("WININTERFACE", options.winInterface);
    Section(profile, "LAYERS").Read("FASTMOVE", options.fastMove);
    if (options.menu == 0 && options.graph == 0)
        options.menu = 1;
    interface.Read("PREFUNITS", options.prefUnits);
    Section(profile, "AUTOSAVE").Read("AUTOSAVE", options.autosave);
    Section(profile, "COLORCORRECTION").Read("PERCENT", options.colorCorrectionPercent);
    const Section preprocess(profile, "PREPROCESS");
    preprocess.Read("Brightness", options.preprocessBrightness);
    preprocess.Read("Contrast", options.preprocessContrast);
    preprocess.Read("HandDraw", options.preprocessHandDraw);
    preprocess.Read("OptimizePalette", options.preprocessOptimizePalette);
    Section(profile, "COLORSSELECTION").Read("LISTVIEW", options.colorsSelectionListView);

    // Unknown units would index past the unit tables of rulers and dialogs.
    options.rulersUnits = InRangeOr(options.rulersUnits, 0, 2, 0);
    options.prefUnits = InRangeOr(options.prefUnits, 0, 1, 0);
}

void ReadLateOptions(const Profile &profile, AppOptions &options) {
    const Section selector(profile, "SELECTOR");
    selector.Read("POSX", options.selectorPosX);
    selector.Read("POSY", options.selectorPosY);
    const Section twain(profile, "TWAIN");
    twain.Read("SCANNER", options.twainScanner);
    twain.Read("CAMERA", options.twainCamera);
    twain.Read("OTHER", options.twainOther);
    const Section print(profile, "PRINT");
    print.Read("FIT", options.printFit);
    print.Read("SEPARATE", options.printSeparate);
    print.Read("MARKEACH", options.printMarkEach);
    print.Read("PRINTMARKSDIGITS", options.printMarksDigits);
    print.Read("PRINTCENTRAL", options.printCentral);
    print.Read("PrintOriginalImgInfo", options.printOriginalImgInfo);
    print.Read("PrintPosMark", options.printPosMark);
    print.Read("PrintPageNum", options.printPageNum);
    print.Read("PrintCopyrights", options.printCopyrights);
    print.Read("PrintName", options.printName);
    print.Read("strPrintCopyrights", options.strPrintCopyrights);
    print.Read("strPrintName", options.strPrintName);
    print.Read("GRID", options.printGrid);
    const Section palettes(profile, "PALETTES");
    options.palettesColors = options.winInterface;
    options.palettesStitches = options.winInterface;
    palettes.Read("COLORS", options.palettesColors);
    palettes.Read("STITCHES", options.palettesStitches);
    palettes.Read("TOOLS", options.palettesTools);
    palettes.Read("LAYERS", options.palettesLayers);
    palettes.Read("NAVIGATOR", options.palettesNavigator);
    palettes.Read("SELECTOR", options.palettesSelector);
    Section(profile, "SYMBOLS").Read("ASDIGITS", options.symbolsAsDigits);

    // FIT x FIT pages are counted in an int; a step of 0 or less would never end a grid loop.
    if (options.printFit <= 0 || options.printFit > kMaxPrintFit)
        options.printFit = 1;
    if (options.printMarkEach <= 0)
        options.printMarkEach = 10;
}

void WriteOptions(Profile &profile, const AppOptions &options, const ChartSymbolTable &symbols) {
    const SectionWriter rulers(profile, "RULERS");
    const SectionWriter interface(profile, "INTERFACE");
    rulers.Write("SHOW", options.rulersShow);
    rulers.Write("UNITS", options.rulersUnits);
    interface.Write("PREFUNITS", options.prefUnits);
    SectionWriter(profile, "AUTOSAVE").Write("AUTOSAVE", options.autosave);
    const SectionWriter selector(profile, "SELECTOR");
    selector.Write("POSX", options.selectorPosX);
    selector.Write("POSY", options.selectorPosY);
    interface.Write("ANIMATION", options.animation);
    interface.Write("MENU", options.menu);
    interface.Write("GRAPH", options.graph);
    interface.Write("WININTERFACE", options.winInterface);
    interface.Write("GraphicMode", options.graphicMode);
    SectionWriter(profile, "LAYERS").Write("FASTMOVE", options.fastMove);
    const SectionWriter twain(profile, "TWAIN");
    twain.Write("SCANNER", options.twainScanner);
    twain.Write("CAMERA", options.twainCamera);
    twain.Write("OTHER", options.twainOther);
    const SectionWriter print(profile, "PRINT");
    print.Write("FIT", options.printFit);
    print.Write("SEPARATE", options.printSeparate);
    print.Write("MARKEACH", options.printMarkEach);
    print.Write("PRINTMARKSDIGITS", options.printMarksDigits);
    print.Write("PRINTCENTRAL", options.printCentral);
    print.Write("PrintOriginalImgInfo", options.printOriginalImgInfo);
    print.Write("PrintPosMark", options.printPosMark);
    print.Write("PrintPageNum", options.printPageNum);
    print.Write("PrintCopyrights", options.printCopyrights);
    print.Write("PrintName", options.printName);
    print.Write("strPrintCopyrights", options.strPrintCopyrights);
    print.Write("strPrintName", options.strPrintName);
    print.Write("GRID", options.printGrid);
    const SectionWriter palettes(profile, "PALETTES");
    palettes.Write("COLORS", options.palettesColors);
    palettes.Write("STITCHES", options.palettesStitches);
    palettes.Write("TOOLS", options.palettesTools);
    palettes.Write("LAYERS", options.palettesLayers);
    palettes.Write("NAVIGATOR", options.palettesNavigator);
    palettes.Write("SELECTOR", options.palettesSelector);
    const SectionWriter symbolsSection(profile, "SYMBOLS");
    symbolsSection.Write("ASDIGITS", options.symbolsAsDigits);
    SectionWriter(profile, "COLORCORRECTION").Write("PERCENT", options.colorCorrectionPercent);
    const SectionWriter preprocess(profile, "PREPROCESS");
    preprocess.Write("Brightness", options.preprocessBrightness);
    preprocess.Write("Contrast", options.preprocessContrast);
    preprocess.Write("HandDraw", options.preprocessHandDraw);
    preprocess.Write("OptimizePalette", options.preprocessOptimizePalette);
    SectionWriter(profile, "COLORSSELECTION").Write("LISTVIEW", options.colorsSelectionListView);
    SectionWriter(profile, "PATHES").Write("PROJECTS", options.projectsFolder);
    for (size_t i = 0; i < symbols.size(); ++i)
        symbolsSection.Write(QStringLiteral("SYMTABLE%1").arg(i).toLatin1().constData(), symbols[i]);
}

} // namespace lacewyn
