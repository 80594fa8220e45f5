/*
 * Builds a small chart, turns it into project bytes and back without a file, and compares grids
 * and element lists. The usual path is SmallProject, ProjectBytes, ReadProjectBytes, then
 * SamePixels and SameElements on both documents. The comparisons return a bool and report nothing
 * themselves, so the caller has to wrap them in an EXPECT.
 */
#pragma once
// Documents with every kind of stored content, and project bytes in memory.
#include "../doc/doc_fixtures.h"

#include <lacewyn/document/project/project_file.h>

#include <QBuffer>
#include <QByteArray>

namespace lacewyn::testing_support {

inline QByteArray ProjectBytes(CLacewyn40Doc &doc) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteProject(doc, buffer);
    return bytes;
}

inline std::unique_ptr<CLacewyn40Doc> ReadProjectBytes(const QByteArray &bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return LoadDetachedProject(buffer, QStringLiteral("memory.cse"));
}

inline WAPtr NewGrid(int type, int width, int height, uint8_t seed) {
    WAPtr grid(new KvWA2000::WA(type, width, height, nullptr, false));
    auto access = grid->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        // x counts bytes, not pixels, and the cast wraps at 256: seed 10, x 3, y 2 gives 10 + 21 +
        // 26 = 57, while seed 200, x 10, y 0 gives 270, stored as 14.
        for (int x = 0; x < grid->GetBPLine(); ++x)
            row[x] = static_cast<uint8_t>(seed + x * 7 + y * 13);
    }
    return grid;
}

class ProjectTest : public DocTest {
protected:
    // A chart of width x height with five flosses, a few stitches of several kinds (split ones
    // among them), back stitches and knots, composed into the document's grids.
    std::unique_ptr<CLacewyn40Doc> SmallProject(int width = 6, int height = 4) {
        auto doc = NewChart(width, height);
        doc->m_params.flosses.resize(5);
        for (int i = 0; i < 5; ++i) {
            doc->m_params.flosses[static_cast<size_t>(i)].name = QStringLiteral("F%1").arg(i);
            doc->m_params.flosses[static_cast<size_t>(i)].red = static_cast<uint8_t>(40 * i);
        }
        CLayer &base = *doc->m_layers[0];
        SetCell(base.first, 0, 0, {1, 0 << 1, 0});
        SetCell(base.first, 1, 0, {2, 5 << 1, 0});
        // Needs at least 3 columns and 2 rows. Cell (2, 1) is the split one: floss 3 here and
        // floss 4 in the second plane.
        SetCell(base.first, 2, 1, {3, 25 << 1, 0});
        SetCell(base.second, 2, 1, {4, 1, 0});
        base.backStitches.Append(std::make_unique<CBackStitch>(0, 0, 1, 1, 2, 1, nullptr));
        base.knots.Append(std::make_unique<CFrenchKnot>(1, 3, 4, 1, nullptr));
        // With a single layer the composed chart equals that layer, so its grids and lists are
        // taken over once the layer is filled.
        doc->m_pStitchImage = WAPtr(new KvWA2000::WA(*base.first, false));
        doc->m_pSecondPlane = WAPtr(new KvWA2000::WA(*base.second, false));
        doc->m_backStitches = base.backStitches;
        doc->m_frenchKnots = base.knots;
        doc->m_strPicturePath = QStringLiteral("/pictures/rose.jpg");
        doc->m_nPictureOrigin = PICTURE_FROM_TWAIN;
        return doc;
    }
};

inline bool SamePixels(const KvWA2000::ReadWA *a, const KvWA2000::ReadWA *b) {
    if (!a || !b)
        return a == b;
    if (a->GetType() != b->GetType() || a->GetW() != b->GetW() || a->GetH() != b->GetH())
        return false;
    const auto ra = a->GetReadAccess();
    const auto rb = b->GetReadAccess();
    // Rounds the row's bits up to whole bytes and leaves out any padding after them: 13 pixels of
    // 4 bits are 52 bits, so 7 bytes are compared.
    const size_t used = (static_cast<size_t>(a->GetW()) * a->GetBPP() + 7) / 8;
    for (int y = 0; y < a->GetH(); ++y)
        if (std::memcmp(ra->GetReadRow(y), rb->GetReadRow(y), used) != 0)
            return false;
    return true;
}

template <typename Array> bool SameElements(const Array &a, const Array &b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (int i = 0; i < a.GetSize(); ++i) {
        const auto &x = a.At(i);
        const auto &y = b.At(i);
        // Has to be if constexpr: the two element types have different members, so a plain if
        // would not compile. The flosses pointer is not compared, as each document has its own
        // list.
        if constexpr (std::is_same_v<Array, CBSObArray>) {
            if (x.x1 != y.x1 || x.y1 != y.y1 || x.x2 != y.x2 || x.y2 != y.y2 || x.floss != y.floss ||
                x.thickness != y.thickness)
                return false;
        } else {
            if (x.x != y.x || x.y != y.y || x.floss != y.floss || x.value != y.value)
                return false;
        }
    }
    return true;
}

} // namespace lacewyn::testing_support
