#pragma once
// The questions the layer commands ask: the new grid size of a layer and a rotation. The
// program provides them as a service of its registry, asked with the Resize and Rotate dialogs
// in their layer variants; tests provide answers of their own.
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
    static constexpr const char *kServiceName = "layer-dialogs";
    virtual ~LayerPrompts() = default;
    // Nothing when cancelled.
    virtual std::optional<QSize> AskLayerSize(QSize current) = 0;
    virtual std::optional<LayerRotation> AskLayerRotation() = 0;
};

class ServiceRegistry;

// The dialogs, parented to parent (may be null).
std::unique_ptr<LayerPrompts> MakeLayerDialogs(QWidget *parent);
// Provides the dialogs to the registry: the Resize and Rotate commands are served by them.
void ProvideLayerDialogs(ServiceRegistry &services, QWidget *parent);

} // namespace lacewyn
