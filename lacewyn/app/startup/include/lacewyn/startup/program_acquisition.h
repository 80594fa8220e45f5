#pragma once
// Picture acquisition in the program: the TWAIN module over the source manager beside the
// program, camera cards, and the TWAIN settings dialog over the manager's source names.
#include <lacewyn/commands/files/acquisition_services.h>

#include <kvwa/kvwa.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace lacewyn {

class TwainSession;

class ProgramTwainAcquisition : public TwainAcquisitionService {
public:
    explicit ProgramTwainAcquisition(TwainSession &session);
    // Closes any open source and the manager.
    ~ProgramTwainAcquisition() override;

    std::vector<std::string> Sources() override;
    void AcquireFrom(const std::string &product) override;
    bool SourceEnabled() const override;
    void Close();

    // Receives the pictures of memory transfers, narrowed to 24-bit colour or 8-bit grey.
    using WorkAreaAcceptor = std::function<void(KvWA2000::Ptr<KvWA2000::WA> picture)>;
    void SetWorkAreaAcceptor(WorkAreaAcceptor acceptor) { acceptWorkArea_ = std::move(acceptor); }

private:
    class EventRoute;
    // The module learns the session's identity and owner, whose events it then sees first.
    void Identify();

    TwainSession &session_;
    QPointer<QObject> routed_;
    std::unique_ptr<EventRoute> route_;
    WorkAreaAcceptor acceptWorkArea_;
};

class ProgramCameraCards : public CameraCardService {
public:
    QString FindCameraCardFolder() override;
};

class ProgramTwainSettings : public TwainSettingsService {
public:
    explicit ProgramTwainSettings(TwainAcquisitionService *sources = nullptr) : sources_(sources) {}
    bool Run(QWidget *parent, int mode) override;

private:
    TwainAcquisitionService *sources_;
};

} // namespace lacewyn
