/*
 * Turns a selection fragment into a mask over its bounding rectangle, and on destruction deletes
 * the fragments it created but not the caller's.
 */
#include <lacewyn/render/tools/selection_mask.h>

namespace lacewyn {

SelectionMask::SelectionMask(FRAGMENT selection, QSize chart) {
    if (!selection)
        selection = m_owned = CreateEmptyFrg(1);
    if (!selection)
        return;
    const bool inverted = IsFrgInverted(selection) != 0;
    // An inverted selection takes the whole chart as its bound; any other must yield a non-empty
    // rectangle, or m_selection stays unset.
    VXRect bound{0, 0, chart.width(), chart.height()};
    if (!inverted && (!GetFragmentBoundRect(selection, &bound) || bound.width <= 0 || bound.height <= 0))
        return;
    m_mask = CreateMaskIndirect(selection, &bound);
    if (!m_mask)
        return;
    m_selection.rect = QRect(bound.x, bound.y, bound.width, bound.height);
    m_selection.mask = GetMaskWA(m_mask);
    m_selection.inverted = inverted;
}

SelectionMask::~SelectionMask() {
    if (m_mask)
        DeleteFragment(m_mask);
    if (m_owned)
        DeleteFragment(m_owned);
}

} // namespace lacewyn
