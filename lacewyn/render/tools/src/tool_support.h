#pragma once
// Helpers the tool families share: the brush's writable access to the current layer, the cell
// write of the pen and the prompt guard.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/stitch_cell.h>

namespace lacewyn {

// Opens the current layer's two grids for the brush (the document's m_pLayerPix pair that the
// stroke callback uses) and releases them on leaving the scope.
class BrushAccess {
public:
    BrushAccess(CLacewyn40Doc &doc, CLayer &layer) : m_doc(doc) {
        doc.m_pLayerPix = std::make_unique<WAPIX>(layer.first.get(), 1);
        doc.m_pLayerPix2 = std::make_unique<WAPIX>(layer.second.get(), 1);
    }
    ~BrushAccess() {
        m_doc.m_pLayerPix2.reset();
        m_doc.m_pLayerPix.reset();
    }
    BrushAccess(const BrushAccess &) = delete;
    BrushAccess &operator=(const BrushAccess &) = delete;

private:
    CLacewyn40Doc &m_doc;
};

// Sets a flag for the lifetime of the scope.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

inline QRect CellSpan(QPoint a, QPoint b) {
    return QRect(a, b).normalized();
}

} // namespace lacewyn
