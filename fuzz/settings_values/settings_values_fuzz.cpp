// The settings profile is a file the user can edit: any bytes as the profile are read into the
// options at start-up, early and late, and written back, without a fault.
#include "../support/fuzz_folder.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/services/options_io.h>

#include <QCoreApplication>
#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_settings_values";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static const fuzz_support::FuzzFolder folder("settings_values_fuzz");
    const auto file = folder.Write("profile.ini", data, size);
    lacewyn::Profile profile(
        std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat));
    lacewyn::AppOptions options;
    lacewyn::ReadEarlyOptions(profile, options);
    lacewyn::ReadLateOptions(profile, options);
    lacewyn::ChartSymbolTable symbols{};
    lacewyn::WriteOptions(profile, options, symbols);
    return 0;
}
