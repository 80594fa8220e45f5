/*
 * Supplies what the colour interface tests run on: one application object, a string table, and
 * fake services that answer from scripts instead of opening dialogs. A test fills the queues, runs
 * the code under test and then reads the recorded messages, titles and prompts. Each nested dialog
 * call takes the front entry of its queue, and an empty queue counts as a cancelled dialog.
 */
#include "colourui_test_support.h"

#include "testing/fusion_application.h"

#include <QApplication>
#include <QWidget>

namespace lacewyn::test {
namespace {

// Static initialisation registers the environment before the tests run, so the application exists
// before the first widget. GoogleTest owns the object and deletes it; the variable only gives the
// call a place to happen.
[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new FusionApplicationEnvironment("lacewyn_colourui_tests"));

// Some tests compare these texts literally, so a change here needs the same change in their
// expectations.
std::vector<TestString> Strings() {
    return {
        {115, QStringLiteral("%s, Catalog No - %d, Brand - %s")},
        {121, QStringLiteral("Result color:")},
        {123, QStringLiteral("Color")},
        {125, QStringLiteral("Name")},
        {132, QStringLiteral("Number")},
        {135, QStringLiteral("Floss brand")},
        {118, QStringLiteral("This symbol is assigned to another color:\n%s, No %d\nfrom %s brand.\n"
                             "Swap symbols between colors?")},
        {127, QStringLiteral("Maximum number of colors (1-%d):")},
        {144, QStringLiteral("Result color (click to select):")},
        {146, QStringLiteral("Custom %d")},
        {148, QStringLiteral("%s: %s")},
        {159, QStringLiteral("Red: %d, Green: %d, Blue: %d")},
        {197, QStringLiteral("Current brand is changed!\nDo you want to save changes?")},
        {198, QStringLiteral("New brand")},
        {199, QStringLiteral("White")},
        {200, QStringLiteral("Selected brand will be deleted.\nThis operation can't be undone!\nContinue?")},
        {147, QStringLiteral("Can't add color to current palette! Only 256 colors available!")},
        {57345, QStringLiteral("Press F1 for help")}};
}

template <class T> std::optional<T> Next(std::deque<T> &queue) {
    if (queue.empty())
        return std::nullopt;
    // The value is moved out before pop_front destroys the entry.
    std::optional<T> value(std::in_place, std::move(queue.front()));
    queue.pop_front();
    return value;
}

} // namespace

// Unlike Next, an empty queue means consent, so a test scripts only up to the last answer that
// matters. With one IDCANCEL queued, the first box returns IDCANCEL and the second IDOK.
int FakeColourServices::NextAnswer() {
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

// Shares its answer queue with MessageBoxId, so answers must be queued in the order the boxes
// appear, whichever form shows them.
int FakeColourServices::MessageBoxText(QWidget *, const QString &text, unsigned) {
    messageTexts.push_back(text);
    return NextAnswer();
}

int FakeColourServices::MessageBoxId(QWidget *, int stringId, unsigned) {
    messages.push_back(stringId);
    return NextAnswer();
}

void FakeColourServices::PrintBrand(CLacewyn40Doc &, const QString &brandPath) {
    printedBrands.push_back(brandPath);
}

std::optional<CFlossColor> FakeColourServices::RunCustomThread(QWidget *, CLacewyn40Doc *,
                                                               const FlossArray &) {
    return Next(customThreads);
}

std::optional<CFlossColor> FakeColourServices::RunSelectBrandColor(QWidget *, CLacewyn40Doc *,
                                                                   const CStitchParams *) {
    return Next(brandColors);
}

std::optional<QColor> FakeColourServices::RunColorDialog(QWidget *, const QColor &) {
    return Next(colours);
}

// The script holds edit functions, not finished flosses: each gets the floss the caller passed in,
// so a test can change one field and keep the rest. The input is recorded even when the dialog
// counts as cancelled.
std::optional<CFlossColor> FakeColourServices::RunFlossProperties(QWidget *, const CFlossColor &floss,
                                                                  const FlossArray &) {
    flossPropInputs.push_back(floss);
    const auto edit = Next(flossEdits);
    return edit ? std::optional<CFlossColor>((*edit)(floss)) : std::nullopt;
}

std::optional<QString> FakeColourServices::RunNamedFileChooser(QWidget *, int titleId, const QString &,
                                                               const QString &, int, const QString &) {
    chooserTitles.push_back(titleId);
    return Next(chosenPaths);
}

std::optional<QString> FakeColourServices::RunBrandName(QWidget *, const QString &name) {
    brandNamePrompts.push_back(name);
    return Next(brandNames);
}

// Writes the chosen symbol straight into the caller's array, so edited must be a valid index. A
// cancelled call leaves the array unchanged.
bool FakeColourServices::RunSymbols(QWidget *, FlossArray &flosses, int edited) {
    const std::optional<int> symbol = Next(symbolChoices);
    if (!symbol)
        return false;
    flosses[static_cast<size_t>(edited)].symbol = *symbol;
    return true;
}

// The scoped members are declared after context_ and services_, so they are built after the
// objects they install and destroyed before them.
ColourUiTest::ColourUiTest() : context_(kStandardLook, Strings()) {}
ColourUiTest::~ColourUiTest() = default;

QImage Grab(QWidget &widget) {
    widget.show();
    // Handles the layout and paint events that show() raised, so the grab sees the settled widget.
    QApplication::processEvents();
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The casts keep the low eight bits, so channels belong in 0 to 255; 256 would become 0.
CFlossColor Floss(const QString &name, int number, int red, int green, int blue, const QString &brand) {
    CFlossColor floss;
    floss.name = name;
    floss.number = number;
    floss.red = static_cast<uint8_t>(red);
    floss.green = static_cast<uint8_t>(green);
    floss.blue = static_cast<uint8_t>(blue);
    floss.brandName = brand;
    return floss;
}

} // namespace lacewyn::test
