#include "colourui_test_support.h"

#include "testing/fusion_application.h"

#include <QApplication>
#include <QWidget>

namespace lacewyn::test {
namespace {

[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new FusionApplicationEnvironment("lacewyn_colourui_tests"));

std::vector<TestString> Strings() {
    return {{115, QStringLiteral("%s, Catalog No - %d, Brand - %s")},
            {123, QStringLiteral("Color")},
            {125, QStringLiteral("Name")},
            {132, QStringLiteral("Number")},
            {135, QStringLiteral("Floss brand")},
            {118, QStringLiteral("This symbol is assigned to another color:\n%s, No %d\nfrom %s brand.\n"
                                 "Swap symbols between colors?")},
            {147, QStringLiteral("Can't add color to current palette! Only 256 colors available!")},
            {57345, QStringLiteral("Press F1 for help")}};
}

} // namespace

int FakeColourServices::NextAnswer() {
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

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
    if (customThreads.empty())
        return std::nullopt;
    std::optional<CFlossColor> thread(std::in_place, std::move(customThreads.front()));
    customThreads.pop_front();
    return thread;
}

ColourUiTest::ColourUiTest() : context_(kStandardLook, Strings()) {}
ColourUiTest::~ColourUiTest() = default;

QImage Grab(QWidget &widget) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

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
