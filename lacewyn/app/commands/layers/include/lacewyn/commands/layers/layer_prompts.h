#pragma once
// The questions the layer commands ask: the new grid size of a layer and a rotation. The
// program asks them with the Resize and Rotate dialogs in their layer variants; tests answer
// them directly.
#include <QSize>

#include <memory>
#include <optional>

class QWidget;

namespace lacewyn {

struct LayerRotation {
    int angle = 0; // 0 to 360 degrees
    bool right = true;
};

class LayerPrompts {
public:
    virtual ~LayerPrompts() = default;
    // Nothing when cancelled.
    virtual std::optional<QSize> AskLayerSize(QSize current) = 0;
    virtual std::optional<LayerRotation> AskLayerRotation() = 0;
};

// The dialogs, parented to parent (may be null).
std::unique_ptr<LayerPrompts> MakeLayerDialogs(QWidget *parent);

} // namespace lacewyn
