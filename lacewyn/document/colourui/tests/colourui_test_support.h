#pragma once
// What the colour interface tests share: one QApplication, an application context with the
// strings the controls show, scripted colour services, and floss builders.
#include <lacewyn/colourui/colour_ui_services.h>

#include <testing/test_appcontext.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace lacewyn::test {

class FakeColourServices : public ColourUiServices {
public:
    int MessageBoxId(QWidget *parent, int stringId, unsigned style) override;
    int MessageBoxText(QWidget *parent, const QString &text, unsigned style) override;
    void Beep() override { ++beeps; }
    void SetStatusText(const QString &text) override { statusTexts.push_back(text); }
    void PrintBrand(CLacewyn40Doc &doc, const QString &brandPath) override;
    std::optional<CFlossColor> RunCustomThread(QWidget *parent, CLacewyn40Doc *doc,
                                               const FlossArray &existing) override;
    std::optional<CFlossColor> RunSelectBrandColor(QWidget *parent, CLacewyn40Doc *doc,
                                                   const CStitchParams *params) override;
    std::optional<QColor> RunColorDialog(QWidget *parent, const QColor &initial) override;
    std::optional<CFlossColor> RunFlossProperties(QWidget *parent, const CFlossColor &floss,
                                                  const FlossArray &brandFlosses) override;
    std::optional<QString> RunNamedFileChooser(QWidget *parent, int titleId, const QString &subFolder,
                                               const QString &extension, int mode,
                                               const QString &currentPath) override;
    std::optional<QString> RunBrandName(QWidget *parent, const QString &name) override;
    bool RunSymbols(QWidget *parent, FlossArray &flosses, int edited) override;

    int beeps = 0;
    std::vector<QString> statusTexts;
    std::vector<int> messages;
    std::vector<QString> messageTexts;
    std::deque<int> answers;               // message-box answers in order; IDOK when empty
    std::deque<CFlossColor> customThreads; // answered in order; cancelled when empty
    std::vector<QString> printedBrands;
    // Scripted answers of the nested dialogs, in order; cancelled when empty.
    std::deque<CFlossColor> brandColors;
    std::deque<QColor> colours;
    std::deque<std::function<CFlossColor(const CFlossColor &)>> flossEdits;
    std::deque<QString> chosenPaths;
    std::deque<QString> brandNames;
    std::deque<int> symbolChoices; // the symbol the edited floss takes
    std::vector<QString> brandNamePrompts;
    std::vector<CFlossColor> flossPropInputs;
    std::vector<int> chooserTitles;

private:
    int NextAnswer();
};

// Installs a test context with the controls' strings and the fake services.
class ColourUiTest : public testing::Test {
protected:
    ColourUiTest();
    ~ColourUiTest() override;

    TestAppContext context_;
    FakeColourServices services_;

private:
    ScopedApp app_{context_};
    ScopedColourUiServices scoped_{services_};
};

// Shows the widget, lets it settle and grabs its pixels.
QImage Grab(QWidget &widget);

CFlossColor Floss(const QString &name, int number, int red, int green, int blue,
                  const QString &brand = QStringLiteral("DMC"));

} // namespace lacewyn::test
