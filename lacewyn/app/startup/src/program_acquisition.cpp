#include <lacewyn/startup/program_acquisition.h>

#include <lacewyn/dialogs/twain_opt_dlg.h>
#include <lacewyn/input/camera_card.h>
#include <lacewyn/input/twain_acquisition.h>
#include <lacewyn/startup/twain_session.h>

#include <QWidget>

namespace lacewyn {

// Offers every event of the owner window to the module before the window handles it.
class ProgramTwainAcquisition::EventRoute : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        return TwainProcessEvent(event, watched) != 0;
    }
};

ProgramTwainAcquisition::ProgramTwainAcquisition(TwainSession &session)
    : session_(session), route_(std::make_unique<EventRoute>()) {}

ProgramTwainAcquisition::~ProgramTwainAcquisition() {
    Close();
}

void ProgramTwainAcquisition::Identify() {
    QWidget *owner = session_.Owner();
    TwainSetIdentity(session_.Identity(), owner,
                     [this](QObject *, QByteArray dib) { session_.DeliverPicture(std::move(dib)); });
    if (owner && routed_ != owner) {
        if (routed_)
            routed_->removeEventFilter(route_.get());
        owner->installEventFilter(route_.get());
        routed_ = owner;
    }
}

std::vector<std::string> ProgramTwainAcquisition::Sources() {
    Identify();
    std::vector<std::string> names;
    char name[34];
    for (int found = TwainGetFirstSource(name); found; found = TwainGetNextSource(name))
        names.emplace_back(name);
    return names;
}

void ProgramTwainAcquisition::AcquireFrom(const std::string &product) {
    Identify();
    TwainAcquireFrom(session_.Owner(), 1, 1, product);
}

bool ProgramTwainAcquisition::SourceEnabled() const {
    return TwainIsSourceEnabled() != 0;
}

void ProgramTwainAcquisition::Close() {
    TwainClose();
    if (routed_)
        routed_->removeEventFilter(route_.get());
    routed_.clear();
}

QString ProgramCameraCards::FindCameraCardFolder() {
    return lacewyn::FindCameraCardFolder();
}

bool ProgramTwainSettings::Run(QWidget *parent, int mode) {
    CTwainOptDlg dialog(parent, mode);
    if (sources_)
        dialog.SetSourceList([this] {
            std::vector<QString> names;
            for (const std::string &name : sources_->Sources())
                names.push_back(QString::fromStdString(name));
            return names;
        });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lacewyn
