// The settings profile is a file the user can edit: any bytes as the profile are read into the
// options at start-up, early and late, and written back, without a fault.
#include <lacewyn/appcontext.h>
#include <lacewyn/services/options_io.h>

#include <QCoreApplication>
#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct SettingsValuesPlace {
    ~SettingsValuesPlace() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    fs::path profile;
};

std::unique_ptr<SettingsValuesPlace> MakeSettingsValuesPlace() {
    static int argc = 1;
    static char name[] = "fuzz_settings_values";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    std::error_code error;
    std::string dir = (fs::temp_directory_path(error) / "settings_valuesXXXXXX").string();
    if (error || !::mkdtemp(dir.data()))
        std::abort();
    auto place = std::make_unique<SettingsValuesPlace>();
    place->folder = dir;
    place->profile = place->folder / "profile.ini";
    return place;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::unique_ptr<SettingsValuesPlace> place = MakeSettingsValuesPlace();
    std::ofstream(place->profile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    lacewyn::Profile profile(
        std::make_unique<QSettings>(QString::fromStdString(place->profile.string()), QSettings::IniFormat));
    lacewyn::AppOptions options;
    lacewyn::ReadEarlyOptions(profile, options);
    lacewyn::ReadLateOptions(profile, options);
    lacewyn::ChartSymbolTable symbols;
    lacewyn::WriteOptions(profile, options, symbols);
    return 0;
}
