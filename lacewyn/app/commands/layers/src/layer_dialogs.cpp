/*
 * Answers the layer commands' questions with modal dialogs, built anew for each question. A dialog
 * that is not accepted gives an empty optional, on which the commands stop before touching the
 * document.
 */
#include <lacewyn/commands/layers/layer_prompts.h>

#include <lacewyn/commands/service_registry.h>

#include <lacewyn/picture/dialogs/adjust_dialogs.h>

#include <QPointer>

namespace lacewyn {

namespace {

class LayerDialogs : public LayerPrompts {
public:
    explicit LayerDialogs(QWidget *parent) : m_parent(parent) {}

    std::optional<QSize> AskLayerSize(QSize current) override {
        CResizeDlg dialog(current.width(), current.height(), true, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return QSize(dialog.NewWidth(), dialog.NewHeight());
    }

    std::optional<LayerRotation> AskLayerRotation() override {
        CRotateDlg dialog(true, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return LayerRotation{dialog.Angle(), dialog.GetDirection() == CRotateDlg::Right};
    }

private:
    // Turns null when the parent widget is destroyed, so a later dialog opens without a parent
    // instead of using a dangling pointer.
    QPointer<QWidget> m_parent;
};

} // namespace

std::unique_ptr<LayerPrompts> MakeLayerDialogs(QWidget *parent) {
    return std::make_unique<LayerDialogs>(parent);
}

void ProvideLayerDialogs(ServiceRegistry &services, QWidget *parent) {
    services.Provide<LayerPrompts>(std::shared_ptr<LayerPrompts>(MakeLayerDialogs(parent)));
}

} // namespace lacewyn
