#pragma once
// Picture acquisition in the program: the TWAIN settings dialog over the installed scanner
// sources.
#include <lacewyn/commands/files/acquisition_services.h>

namespace lacewyn {

class ProgramTwainSettings : public TwainSettingsService {
public:
    bool Run(QWidget *parent, int mode) override;
};

} // namespace lacewyn
