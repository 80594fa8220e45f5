/*
 * Connects the print and preview command ids to the print driver and to the document's own print
 * commands, by filling rows in a command table. One list of modes feeds both the rows and the two
 * pop-up menus, so an item picked in a pop-up runs the same handler as its direct command. The
 * driver remembers the last mode, which lets the plain print command repeat it. Handlers capture
 * the set, and two of them the table, so both must outlive the registered rows.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/print/print_command_set.h>
#include <lacewyn/commands/print/print_site.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QMenu>

namespace lacewyn {

using namespace print;

const std::vector<PrintModeCommand> &PrintModeCommands() {
    // Modes come in pairs: kPrintColorKey and kPreviewColorKey share PRINT_COLOR_KEY and differ in
    // the flag. The order here is also the order of the pop-up items.
    static const std::vector<PrintModeCommand> commands{
        {kPrintSymbolChart, PRINT_SYMBOL_CHART, false, "S&ymbol Chart\tCtrl+P"},
        {kPrintStitchPattern, PRINT_STITCH_PATTERN, false, "&Stitch Pattern"},
        {kPrintColorBlocks, PRINT_COLOR_BLOCKS, false, "Color &blocks "},
        {kPrintColorBlocksSymbols, PRINT_COLOR_BLOCKS_SYMBOLS, false, "Color b&locks + symbols "},
        {kPrintColorKey, PRINT_COLOR_KEY, false, "Color &Key"},
        {kPreviewSymbolChart, PRINT_SYMBOL_CHART, true, "Symbol chart"},
        {kPreviewStitchPattern, PRINT_STITCH_PATTERN, true, "Stitch pattern"},
        {kPreviewColorBlocks, PRINT_COLOR_BLOCKS, true, "Color blocks "},
        {kPreviewColorBlocksSymbols, PRINT_COLOR_BLOCKS_SYMBOLS, true, "Color blocks + symbols "},
        {kPreviewColorKey, PRINT_COLOR_KEY, true, "Color key"},
    };
    return commands;
}

namespace {

// Print and preview of the stitch pattern and the colour key, print and preview through the
// framework's ids, and the document's own print commands: the document's state rules cover these.
bool DocumentRuleCovers(int id) {
    // An id missing from this list gets the chart check in Register instead of an empty rule.
    switch (id) {
    case kPrintStitchPattern:
    case kPrintColorKey:
    case kPrint:
    case kPrintPreview:
    case kPrintSetup:
    case kPrintBrand:
    case kPrintToFile:
    case kPrintKeyToFile:
        return true;
    default:
        return false;
    }
}

} // namespace

PrintCommandSet::PrintCommandSet(CLacewyn40Doc &doc, PrintSite &site, QObject *parent)
    : QObject(parent), doc_(doc), site_(site), driver_(doc, site), commands_(doc, *this) {}

PrintCommandSet::PrintCommandSet(CLacewyn40Doc &doc, std::unique_ptr<PrintSite> site, QObject *parent)
    : PrintCommandSet(doc, *site, parent) {
    // The other constructor has already bound site_ and driver_ to *site; moving the pointer keeps
    // the object at the same address, so those references stay good.
    ownedSite_ = std::move(site);
}

PrintCommandSet::~PrintCommandSet() = default;

bool PrintCommandSet::RunDialog(QDialog &dialog) {
    return site_.RunDialog(dialog);
}

bool PrintCommandSet::WriteImageFile(const QImage &image) {
    return site_.WriteImageFile(image);
}

void PrintCommandSet::PrintBrand(const QString &brandPath) {
    driver_.PrintBrand(brandPath);
}

void PrintCommandSet::ShowModeMenu(CommandTable &table, bool preview) {
    QMenu menu(preview ? QStringLiteral("What view") : QStringLiteral("What print"));
    for (const PrintModeCommand &c : PrintModeCommands())
        if (c.preview == preview)
            menu.addAction(table.Action(c.id, QString::fromLatin1(c.text)));
    table.UpdateMenu(menu);
    site_.ShowPopup(menu);
}

void PrintCommandSet::Register(CommandTable &table) {
    // Reads the document at each call, so a chart removed after registration disables the commands
    // at the next state query.
    const auto hasChart = [this](int) { return static_cast<bool>(doc_.m_pStitchImage); };
    const auto row = [&](int id, CommandRow::Handler run) {
        table.Register(id,
                       {.run = std::move(run),
                        .enabled = DocumentRuleCovers(id) ? CommandRow::Rule() : CommandRow::Rule(hasChart)});
    };
    for (const PrintModeCommand &c : PrintModeCommands())
        row(c.id, [this, c](int) {
            if (c.preview)
                driver_.Preview(c.mode);
            else
                driver_.Print(c.mode);
        });
    // The mode comes from the last print or preview: after a preview of the colour key this prints
    // the key.
    row(kPrint, [this](int) { driver_.Print(driver_.PrintMode()); });
    row(kPrintPreview, [this, &table](int) { ShowModeMenu(table, true); });
    row(kPrintPopup, [this, &table](int) { ShowModeMenu(table, false); });
    row(kPrintSetup, [this](int) { commands_.OnPrintSetup(); });
    row(kPrintBrand, [this](int) { commands_.OnPrintBrand(); });
    row(kPrintToFile, [this](int) { commands_.OnPrintToFile(); });
    row(kPrintKeyToFile, [this](int) { commands_.OnPrintColorKeyToFile(); });
}

} // namespace lacewyn
