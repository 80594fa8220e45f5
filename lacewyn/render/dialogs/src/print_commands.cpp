/*
 * Runs the print dialogs for a document and carries their values to and from storage. Each command
 * fills a dialog, runs it through host_ and stops on cancel; after OK it saves the values or
 * passes the result on. Page settings live in the application options, except actualSize, which
 * belongs to the document, while picture settings live in the PRINTTOFILE profile section. Both
 * picture commands end in WritePicture, which separates a failed image from one worth saving.
 */
#include <lacewyn/render/dialogs/print_commands.h>

#include <lacewyn/render/dialogs/print_dialogs.h>
#include <lacewyn/render/print/picture_export.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

namespace {

const QString kToFile = QStringLiteral("PRINTTOFILE");

} // namespace

void PrintCommands::OnPrintSetup() {
    AppOptions &o = App().Options();
    // A document without a stitch image gives 0 by 0, which the dialog answers with an empty grid
    // step text.
    const int width = doc_.StitchImage() ? doc_.StitchImage()->GetW() : 0;
    const int height = doc_.StitchImage() ? doc_.StitchImage()->GetH() : 0;
    CNumPagesDlg dialog(width, height, o.prefUnits, doc_.Params().fabricDown, doc_.Params().fabricAcross);
    // printFit counts pages per side from 1 and the dialog counts from 0, so 3 becomes 2; a stored
    // 0 or less selects the first row.
    dialog.pagesIndex = std::max(1, o.printFit) - 1;
    dialog.markStep = static_cast<unsigned>(o.printMarkEach > 0 ? o.printMarkEach : 10);
    dialog.printNumbers = o.printMarksDigits;
    dialog.actualSize = doc_.Print().actualSize;
    dialog.centralMark = o.printCentral;
    dialog.grid = o.printGrid;
    // These fields must be filled even though only the Advanced dialog edits them: they are
    // written back after OK, so unset ones would wipe the stored options.
    dialog.originInfo = o.printOriginalImgInfo;
    dialog.positionMark = o.printPosMark;
    dialog.pageNumber = o.printPageNum;
    dialog.copyrights = o.printCopyrights;
    dialog.name = o.printName;
    dialog.copyrightsText = o.strPrintCopyrights;
    dialog.nameText = o.strPrintName;
    // Cancel skips the writes below, but options confirmed in the Advanced dialog were already
    // stored by OnAdvanced.
    if (!host_.RunDialog(dialog))
        return;
    o.printFit = dialog.pagesIndex + 1;
    o.printMarkEach = static_cast<int>(dialog.markStep);
    o.printMarksDigits = dialog.printNumbers;
    doc_.m_print.actualSize = dialog.actualSize;
    o.printCentral = dialog.centralMark;
    o.printGrid = dialog.grid;
    o.printOriginalImgInfo = dialog.originInfo;
    o.printPosMark = dialog.positionMark;
    o.printPageNum = dialog.pageNumber;
    o.printCopyrights = dialog.copyrights;
    o.printName = dialog.name;
    o.strPrintCopyrights = dialog.copyrightsText;
    o.strPrintName = dialog.nameText;
}

void PrintCommands::OnPrintBrand() {
    CPrintBrandDlg dialog;
    // OK with no brand selected leaves chosenPath empty, and then nothing is printed.
    if (host_.RunDialog(dialog) && !dialog.chosenPath.isEmpty())
        host_.PrintBrand(dialog.chosenPath);
}

void PrintCommands::WritePicture(const QImage &image) {
    // A QImage whose pixel buffer could not be allocated is null, so this catches sizes too large
    // for memory.
    if (image.isNull()) {
        App().StandardMessageBox(QStringLiteral("There is not enough memory for a picture of this size."),
                                 MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    host_.WriteImageFile(image);
}

void PrintCommands::OnPrintToFile() {
    Profile &profile = App().Settings();
    CPrintToFile dialog;
    if (doc_.StitchImage()) {
        dialog.chartWidth = doc_.StitchImage()->GetW();
        dialog.chartHeight = doc_.StitchImage()->GetH();
    }
    dialog.correctProportions = profile.GetProfileInt(kToFile, QStringLiteral("CORRECTPROP"), 1);
    dialog.horizontalSize = profile.GetProfileInt(kToFile, QStringLiteral("XSIZE"), 600);
    dialog.verticalSize = profile.GetProfileInt(kToFile, QStringLiteral("YSIZE"), 800);
    dialog.resolution = profile.GetProfileInt(kToFile, QStringLiteral("RES"), 300);
    if (!host_.RunDialog(dialog))
        return;
    profile.WriteProfileInt(kToFile, QStringLiteral("CORRECTPROP"), dialog.correctProportions);
    profile.WriteProfileInt(kToFile, QStringLiteral("XSIZE"), dialog.horizontalSize);
    profile.WriteProfileInt(kToFile, QStringLiteral("YSIZE"), dialog.verticalSize);
    profile.WriteProfileInt(kToFile, QStringLiteral("RES"), dialog.resolution);
    WritePicture(print::RenderChartPicture(doc_, QSize(dialog.horizontalSize, dialog.verticalSize)));
}

void PrintCommands::OnPrintColorKeyToFile() {
    Profile &profile = App().Settings();
    // The row count has to be known before the dialog opens, because the height of the key picture
    // follows from it.
    const int rows = print::PrepareColorKeyPicture(doc_);
    CPrintToFile dialog;
    dialog.resolution = profile.GetProfileInt(kToFile, QStringLiteral("RES"), 300);
    dialog.keyMode = 1;
    dialog.keyRows = rows;
    if (!host_.RunDialog(dialog))
        return;
    // Only the resolution is stored. The key's sizes are derived from it, and the chart's XSIZE
    // and YSIZE stay untouched.
    profile.WriteProfileInt(kToFile, QStringLiteral("RES"), dialog.resolution);
    WritePicture(print::RenderColorKeyPicture(doc_, QSize(dialog.horizontalSize, dialog.verticalSize)));
}

} // namespace lacewyn
