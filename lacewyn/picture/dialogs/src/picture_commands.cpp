/*
 * Runs each picture adjustment from question to result: check the picture, show the dialog, read
 * its values after OK and hand them to the routine that builds a new work area. The caller's
 * picture is passed as const, and the result is owned by the caller. A null answer can mean no
 * picture, Cancel or failure, so ReportedResult shows a message for the failures passed to it.
 * Rotate and crop may ask a second question, for a fill colour, and cancelling that one cancels
 * the whole command.
 */
#include "lacewyn/picture/dialogs/picture_commands.h"

#include <optional>

#include <QColorDialog>

#include <lacewyn/appcontext.h>
#include <lacewyn/picture/channel_tables.h>
#include <lacewyn/picture/colour_reduction.h>
#include <lacewyn/picture/picture_adjust.h>
#include <lacewyn/picture/resample.h>
#include <lacewyn/picture/transform.h>
#include <lacewyn/picture/wa_create.h>
#include <platform/waitcursor/wait_cursor.h>

#include "lacewyn/picture/dialogs/adjust_dialogs.h"

namespace lacewyn {

namespace {

constexpr int kSelectRegionFirst = 110;

// The colour the user picks, or nothing on Cancel.
std::optional<COLORREF> AskColour(const QString &title, COLORREF initial, QWidget *parent) {
    const QColor chosen =
        QColorDialog::getColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), parent,
                               title, QColorDialog::DontUseNativeDialog);
    // QColorDialog answers Cancel with an invalid colour. The empty optional keeps that apart from
    // black, which is a valid choice.
    if (!chosen.isValid())
        return std::nullopt;
    return RGB(chosen.red(), chosen.green(), chosen.blue());
}

// A failure after OK must not look like Cancel.
OwnedWorkArea ReportedResult(OwnedWorkArea result, const KvWA2000::WA *picture) {
    // A null picture stays silent, since nothing was attempted.
    if (!result && picture)
        App().StandardMessageBox(QStringLiteral("Not enough memory to complete the operation."),
                                 MB_OK | MB_ICONHAND);
    return result;
}

} // namespace

OwnedWorkArea RotateByDegreeWA(const KvWA2000::WA *picture, QWidget *parent) {
    if (!picture)
        return nullptr;
    CRotateDlg dialog(false, parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const int angle = dialog.ClockwiseAngle();
    // Quarter turns fill their new rectangle completely, so no background colour is needed. Left
    // 90 arrives as 270 and skips the question; Right 30 asks.
    if (angle % 90 != 0) {
        const auto colour =
            AskColour(QStringLiteral("Background color for Rotate"), RotationBackground(), parent);
        if (!colour)
            return nullptr;
        // The choice is stored as the rotation background, the same value the prompt above offers
        // as its initial colour.
        SetRotationBackground(*colour);
    }
    // The transform gets a copy as its source because the caller's picture is const and must stay
    // as it is.
    OwnedWorkArea copy(NewWorkArea(*picture));
    if (!copy)
        return ReportedResult(nullptr, picture);
    Transform transform;
    transform.SetSource(copy.get(), 0, 0, 0, 0, picture->GetW(), picture->GetH(), false, false);
    // The dialog's angle is clockwise, and it is negated for Rotate.
    if (!transform.Rotate(-angle, false))
        return ReportedResult(nullptr, picture);
    KvWA2000::WA *result = transform.Result();
    // The transform is a local that ends with this function, so the result needs a reference of
    // its own for the OwnedWorkArea that is returned.
    result->AddRef();
    return OwnedWorkArea(result);
}

OwnedWorkArea ResizeWA(const KvWA2000::WA *picture, QWidget *parent) {
    if (!picture)
        return nullptr;
    CResizeDlg dialog(picture->GetW(), picture->GetH(), false, parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return ReportedResult(ResampleWA(picture, dialog.NewWidth(), dialog.NewHeight(), RESAMPLE_BILINEAR, 0, {},
                                     nullptr, nullptr),
                          picture);
}

OwnedWorkArea CropWA(const KvWA2000::WA *picture, SelectionShape *selection, QWidget *parent) {
    if (!picture)
        return nullptr;
    if (!selection) {
        App().StandardMessageBoxId(kSelectRegionFirst, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    COLORREF fill = RGB(0, 0, 0);
    // A rectangular selection covers the whole cropped area, so black is passed without asking.
    // Other shapes leave pixels outside the selection that need a colour.
    if (!selection->IsRectangle()) {
        const auto colour = AskColour(QStringLiteral("Background color for Crop"), fill, parent);
        if (!colour)
            return nullptr;
        fill = *colour;
    }
    return ApplyCrop(picture, selection, fill);
}

OwnedWorkArea PosterizeWA(const KvWA2000::WA *picture, const SelectionShape *selection, QWidget *preview,
                          QWidget *parent) {
    if (!picture)
        return nullptr;
    CPosterizeDlg dialog(preview, parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // The dialog is closed but still alive, and closing only clears the published slot. Its tables
    // are still the last ones previewed, so the result uses what the user saw.
    return ReportedResult(ApplyChannelTables(picture, selection, dialog.Tables()), picture);
}

OwnedWorkArea SmartTuneWA(const KvWA2000::WA *picture, const SelectionShape *selection, QWidget *preview,
                          QWidget *parent) {
    if (!picture)
        return nullptr;
    CSmTune dialog(picture, preview, parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return ReportedResult(ApplyChannelTables(picture, selection, dialog.Tables()), picture);
}

OwnedWorkArea ReduceColorsWA(const KvWA2000::WA *picture, const SelectionShape *selection, QWidget *parent) {
    if (!picture)
        return nullptr;
    const QString section = QStringLiteral("REDUCECOLORS");
    const QString key = QStringLiteral("NUMCOLORS");
    // Without a stored count the dialog starts at 32.
    CReduceColDlg dialog(App().Settings().GetProfileInt(section, key, 32), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // The count is stored before the work starts, so it is remembered even if the reduction fails.
    App().Settings().WriteProfileInt(section, key, dialog.Colours());
    OwnedWorkArea result;
    {
        // The inner block ends the wait cursor before ReportedResult can open a message box.
        platform::WaitCursor wait;
        result = ApplyColourReduction(picture, selection, dialog.Colours());
    }
    return ReportedResult(std::move(result), picture);
}

} // namespace lacewyn
