#pragma once
// A test application with a brand folder, and small brands and pictures for the chart tests.
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/document/model/stitch_params.h>
#include <platform/testing/test_application.h>

#include "lacewyn_test_paths.h"

#include <testing/test_appcontext.h>

#include <QFile>
#include <QGuiApplication>

#include <kvwa/kvwa.h>

#include <vector>

namespace lacewyn::testing_support {

struct BrandFloss {
    const char *name;
    int number;
    uint8_t red, green, blue;
};

class ChartTestApp {
public:
    ChartTestApp() { platform::testing::EnsureApplication<QGuiApplication>("chartmodel-test"); }
    // Writes <brand folder>/<file> holding the given flosses; answers its path.
    QString AddBrand(const QString &file, const QString &brandName, const std::vector<BrandFloss> &flosses) {
        FlossArray array;
        for (const BrandFloss &f : flosses)
            array.push_back(CFlossColor{brandName, {}, f.name, f.number, -1, f.red, f.green, f.blue});
        const QString path = app.Folders().brand + file;
        CFlossBrand(array, brandName).Write(path);
        return path;
    }
    QString AddShippedBrand(const QString &file) {
        const QString path = app.Folders().brand + file;
        QFile::copy(QStringLiteral(LACEWYN_BIN_DIR "/") + file, path);
        return path;
    }

    TestAppContext app;
    ScopedApp scoped{app};
};

// A 24-bit picture whose pixel (x, y) is colour(x, y) as (red, green, blue).
template <typename Colour> KvWA2000::WA *MakePicture(int width, int height, Colour colour) {
    auto *wa = new KvWA2000::WA(WA_RGB, width, height, nullptr, true);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            const auto [r, g, b] = colour(x, y);
            row[3 * x] = b;
            row[3 * x + 1] = g;
            row[3 * x + 2] = r;
        }
    }
    return wa;
}

} // namespace lacewyn::testing_support
