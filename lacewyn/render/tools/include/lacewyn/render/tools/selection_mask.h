#pragma once
// A selection fragment as the layer operations take it: an 8-bit mask over the selection's bound
// (the whole chart when the selection is inverted) and the inverted flag. Without a selection it
// stands for everything: an empty fragment with inversion set, made and deleted here.
#include <lacewyn/document/model/layer.h>

#include <kvfrg/kvfrg.h>

#include <QSize>

namespace lacewyn {

class SelectionMask {
public:
    SelectionMask(FRAGMENT selection, QSize chart);
    ~SelectionMask();
    SelectionMask(const SelectionMask &) = delete;
    SelectionMask &operator=(const SelectionMask &) = delete;

    // False when the selection has no area or its mask could not be made.
    bool IsValid() const { return m_mask != nullptr; }
    const ChartSelection &Selection() const { return m_selection; }

private:
    FRAGMENT m_owned = nullptr;
    FRAGMENT m_mask = nullptr;
    ChartSelection m_selection;
};

} // namespace lacewyn
