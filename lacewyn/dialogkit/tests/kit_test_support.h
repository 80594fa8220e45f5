#pragma once
// What the kit's tests share: one QApplication in the Fusion style, an application context of
// a chosen look whose skin lookup can be given extra or missing bitmaps, and grabbing helpers.
#include <testing/test_appcontext.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <map>

namespace lacewyn::test {

class KitContext : public TestAppContext {
public:
    explicit KitContext(int look) : TestAppContext(look, Strings()) {}

    // Serves this bitmap for the id; a null pixmap makes the id missing.
    void SetBitmap(int id, const QPixmap &bitmap) { overrides_[id] = bitmap; }
    QPixmap LoadSkinBitmap(int id) const override {
        const auto found = overrides_.find(id);
        return found != overrides_.end() ? found->second : TestAppContext::LoadSkinBitmap(id);
    }

private:
    static std::vector<TestString> Strings();
    std::map<int, QPixmap> overrides_;
};

// The bar menu as the main frame fills it.
const BarMenu &TestBarMenu();

// Every test of this fixture runs in both looks; it installs its context, the test bar menu,
// the kit's command bitmaps and zero-length slide steps.
class LookTest : public testing::TestWithParam<int> {
protected:
    LookTest();
    ~LookTest() override;
    bool Graphical() const { return GetParam() == kSkinnedLook; }

    KitContext context_;
    ScopedApp scoped_;
};

std::string LookName(const testing::TestParamInfo<int> &info);

#define LACEWYN_BOTH_LOOKS(suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Looks, suite, testing::Values(kSkinnedLook, kStandardLook), LookName)

// Shows the widget, lets it settle and grabs it.
QImage Grab(QWidget &widget);
QImage Skin(int id);
// A bitmap of the size filled with distinct colours per column and row.
QPixmap PatternBitmap(int width, int height);

} // namespace lacewyn::test
