#pragma once
// The "Converting settings" dialog: brightness, contrast, hand drawing and a fresh choice of
// threads for the picture's conversion. Apply tries them on the chart; Cancel gives back the
// chart and settings from before the dialog; after OK one undo step returns to that chart.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QSpinBox;

namespace lacewyn {

class CLacewyn40Doc;

inline constexpr int kConvertOptDlgTemplate = 383;

// The four "PREPROCESS" settings.
struct ConvertSettings {
    int brightness = 0;
    int contrast = 0;
    int handDraw = 0;
    int optimizePalette = 1;

    bool operator==(const ConvertSettings &) const = default;
};

ConvertSettings CurrentConvertSettings();
void SetConvertSettings(const ConvertSettings &settings);

class [[gnu::visibility("default")]] CConvertOptDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    // Converts the document's picture again; tests count the calls.
    using Converter = std::function<void(CLacewyn40Doc & doc)>;

    // Takes a snapshot of the document, sharing its work areas.
    explicit CConvertOptDlg(CLacewyn40Doc & doc, QWidget *parent = nullptr);
    ~CConvertOptDlg() override;

    void SetConverter(Converter converter) {
        convert_ = std::move(converter);
    }

    void OnInitDialog() override;
    void OnApply();
    void accept() override;
    void reject() override;

    QSpinBox &Brightness() {
        return *spins_[0];
    }
    QSpinBox &Contrast() {
        return *spins_[1];
    }
    CDlgCheckBtn &HandDraw() {
        return *handDraw_;
    }
    CDlgCheckBtn &RebuildThreads() {
        return *rebuild_;
    }

private:
    // The shown values, or nothing after a refused field.
    std::optional<ConvertSettings> Exchange();
    void ApplySettings(const ConvertSettings &settings);
    // Cell bitmaps, palettes, colours and views after the chart changed.
    void RefreshAfterChange();

    CLacewyn40Doc &doc_;
    std::unique_ptr<CLacewyn40Doc> before_;
    ConvertSettings remembered_;
    bool initialised_ = false;
    Converter convert_;
    std::array<QSpinBox *, 2> spins_;
    CDlgCheckBtn *handDraw_;
    CDlgCheckBtn *rebuild_;
    CDlgButton *apply_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
