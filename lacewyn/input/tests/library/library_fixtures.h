#pragma once
// Library pieces written by the program's own project writer, and the thumbnail cache's bytes
// composed by hand field by field, so the cache writer is checked against the format itself.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/input/library/projects_ctrl.h>
#include <platform/testing/test_application.h>

#include <testing/test_appcontext.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lacewyn::library_testing {

// Floss 0 of every fixture chart, as stored (blue, green, red).
inline constexpr std::array<uint8_t, 3> kFlossBgr{30, 20, 200};

struct BackStitchLine {
    int x1, y1, x2, y2, thickness;
};

// A chart of columns x rows cells, all floss 0, with the given back stitches, saved at path.
inline void SaveChart(const QString &path, int columns, int rows,
                      const std::vector<BackStitchLine> &stitches = {}) {
    CLacewyn40Doc doc;
    doc.m_params.flosses = {CFlossColor{{}, {}, {}, 321, 0, kFlossBgr[2], kFlossBgr[1], kFlossBgr[0]}};
    doc.m_params.canvasColor = {255, 255, 255};
    doc.m_pStitchImage = WAPtr(new KvWA2000::WA(WA_RGB, columns, rows, nullptr, false));
    doc.m_pSecondPlane = WAPtr(new KvWA2000::WA(WA_RGB, columns, rows, nullptr, false));
    for (int y = 0; y < rows; ++y) {
        uint8_t *cells = doc.m_pStitchImage->GetAccess()->GetWriteRow(y);
        uint8_t *quarters = doc.m_pSecondPlane->GetAccess()->GetWriteRow(y);
        for (int x = 0; x < columns; ++x) {
            cells[3 * x] = 0;
            cells[3 * x + 1] = cells[3 * x + 2] = 0;
            quarters[3 * x] = quarters[3 * x + 1] = quarters[3 * x + 2] = 0;
        }
    }
    for (const BackStitchLine &line : stitches)
        doc.m_backStitches.Append(std::make_unique<CBackStitch>(line.x1, line.y1, line.x2, line.y2, 0,
                                                                line.thickness, &doc.m_params.flosses));
    doc.m_nDisplayMode = DISPLAY_STITCHES;
    QDir().mkpath(QFileInfo(path).path());
    SaveProjectFile(doc, path);
}

// The archive's fields, little-endian, as the cache format lays them out.
class CacheBytes {
public:
    CacheBytes &U16(uint16_t value) { return Raw(&value, 2); }
    CacheBytes &U32(uint32_t value) { return Raw(&value, 4); }
    CacheBytes &I32(int32_t value) { return Raw(&value, 4); }
    CacheBytes &Count(uint32_t count) {
        return count < 0xFFFF ? U16(static_cast<uint16_t>(count)) : U16(0xFFFF).U32(count);
    }
    // The Unicode form: 0xFF, 0xFFFE, then the length (one byte below 255) and UTF-16 units.
    CacheBytes &String(const QString &text) {
        bytes_.append(char(0xFF));
        U16(0xFFFE);
        if (text.size() < 0xFF)
            bytes_.append(char(text.size()));
        else
            bytes_.append(char(0xFF)), U16(static_cast<uint16_t>(text.size()));
        return Raw(text.utf16(), 2 * text.size());
    }
    CacheBytes &NewClass(const char *name) {
        U16(0xFFFF).U16(1).U16(static_cast<uint16_t>(std::strlen(name)));
        bytes_.append(name);
        return *this;
    }
    CacheBytes &ClassRef(uint16_t index) { return U16(0x8000 | index); }
    CacheBytes &Raw(const void *data, qsizetype size) {
        bytes_.append(static_cast<const char *>(data), size);
        return *this;
    }
    CacheBytes &Append(const QByteArray &more) {
        bytes_.append(more);
        return *this;
    }
    const QByteArray &Bytes() const { return bytes_; }
    qsizetype Size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

// The DIB of a chart thumbnail of width x height pixels all in floss 0, zero-filled to the end.
inline QByteArray FlossDib(int width, int height) {
    CacheBytes dib;
    const uint32_t stride = (static_cast<uint32_t>(width) * 24 + 31) / 32 * 4;
    dib.U32(40).I32(width).I32(height).U16(1).U16(24).U32(0).U32(stride * height).U32(0).U32(0).U32(0).U32(0);
    QByteArray rows(static_cast<qsizetype>(stride) * height, '\0');
    char *pixels = rows.data(); // once: the checked accessor costs more than the write
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[y * stride + 3 * x + c] = static_cast<char>(kFlossBgr[c]);
    QByteArray all = dib.Bytes() + rows;
    all.append(QByteArray(kLibraryDibBytes - all.size(), '\0'));
    return all;
}

// A project item's record after its class tag.
inline void ProjectRecord(CacheBytes &out, const QString &path, int columns, int rows,
                          const QByteArray &dib) {
    out.String(path)
        .I32(1)
        .I32(0)
        .I32(0)
        .I32(columns)
        .I32(rows)
        .U32(static_cast<uint32_t>(dib.size()))
        .Append(dib);
    out.Count(0);
}

// Widgets, a profile and folders of their own, and a cache file in the test's folder.
class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() { platform::testing::EnsureApplication<QApplication>("library-test"); }

    QString Path(const QString &relative) const { return dir.filePath(relative); }
    QString CachePath() const { return dir.filePath(QStringLiteral("Lacewyn40.TMP")); }

    TestAppContext app{kStandardLook,
                       {{150, QStringLiteral("Select blackwork")},
                        {151, QStringLiteral("Select Motif")},
                        {160, QStringLiteral("Save Blackwork")},
                        {162, QStringLiteral("File %s already exist.\nOverwrite it?")}}};
    ScopedApp scoped{app};
    QTemporaryDir dir;
};

// Counts the loading box and the wait cursor.
struct CountingIndicator : LoadingIndicator {
    void ShowLoadingBox() override { ++boxes; }
    void CloseLoadingBox() override { ++closedBoxes; }
    void BeginWaitCursor() override { ++cursors; }
    void EndWaitCursor() override { ++endedCursors; }
    int boxes = 0, closedBoxes = 0, cursors = 0, endedCursors = 0;
};

} // namespace lacewyn::library_testing
