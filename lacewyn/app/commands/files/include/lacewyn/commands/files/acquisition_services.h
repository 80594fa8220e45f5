#pragma once
// Acquiring pictures from devices: TWAIN data sources, camera memory cards and the TWAIN
// settings dialog. Start-up provides each only where the program has it; a command whose
// service is absent stays disabled.
#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace lacewyn {

// The data sources of the source manager. A started acquisition delivers its picture later, as
// the main frame's picture event.
class TwainAcquisitionService {
public:
    static constexpr const char *kServiceName = "twain-acquisition";
    virtual ~TwainAcquisitionService() = default;

    // The 8-bit product names of the installed sources.
    virtual std::vector<std::string> Sources() = 0;
    virtual void AcquireFrom(const std::string &product) = 0;
    // Whether a source is enabled (an acquisition is running).
    virtual bool SourceEnabled() const = 0;
};

class CameraCardService {
public:
    static constexpr const char *kServiceName = "camera-cards";
    virtual ~CameraCardService() = default;

    // The picture folder of a camera card; empty when there is none (the user was told).
    virtual QString FindCameraCardFolder() = 0;
};

class TwainSettingsService {
public:
    static constexpr const char *kServiceName = "twain-settings";
    virtual ~TwainSettingsService() = default;

    // The settings dialog in a mode (-1 all settings, 0 scanner, 1 camera, 2 other source);
    // true after OK, when the chosen names are in the profile's "TWAIN" section.
    virtual bool Run(QWidget *parent, int mode) = 0;
};

} // namespace lacewyn
