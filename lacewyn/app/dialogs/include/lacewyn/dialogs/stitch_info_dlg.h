#pragma once
// "Stitch Info": the position of a cell, counted from the chart's top-left corner, in stitches
// and in the preferred unit, and the floss or flosses stitched in it.
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/document/model/stitch_params.h>

#include <array>
#include <cstdint>
#include <map>

class QLabel;

namespace lacewyn {

class CDlgButton;

class [[gnu::visibility("default")]] CStitchInfoDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 158;

    explicit CStitchInfoDlg(QWidget *parent = nullptr);
    ~CStitchInfoDlg() override;

    // Takes the cell and a copy of the parameters as the document hands them over.
    void SetCell(const StitchInfo &info, const CStitchParams &params);
    void OnInitDialog() override;

    // Filled before the run: the cell's three bytes, the second plane's three bytes there, the
    // cell's column and row (rows counted from the bottom).
    CStitchParams params{BrandSearch::Optional};
    std::array<uint8_t, 3> cell{0, 1, 0};
    std::array<uint8_t, 3> second{};
    int column = 0;
    int row = 0;

    // The texts of controls 1146, 1148, 1151, 1154, 1158, 1161 and 1166.
    QString Text(int id) const;

private:
    QString FlossText(int flossIndex) const;
    QString QuarterLines(int kind) const;

    std::map<int, QLabel *> labels_;
    CDlgButton *ok_;
};

} // namespace lacewyn
