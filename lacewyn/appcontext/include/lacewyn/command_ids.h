/*
 * Keeps the command numbers in one macro table and turns that table into plain int constants in
 * namespace lacewyn. The table takes the name of another macro and applies it to each name and
 * number pair, so any code that needs something per command can expand the same table again with
 * its own macro and cannot drift from the constants. The table macro therefore stays defined for
 * whoever includes this header, while the helper that makes the constants is dropped straight
 * after use. The stitch-type bar is the exception to one entry per command: the table holds just
 * the two ends of its range, and a small function computes the ids between them from a stitch
 * kind.
 */
#pragma once
// Every command of the program, once: its name and its number. Menus, keys, bar buttons,
// pictures, state rules, handlers and tests name a command only by the name given here; the
// numbers are those the skin files, help pages and stored settings already use, so they never
// change. A bar's toggle command has the bar's own id.
//
//   X(name, number): LACEWYN_COMMANDS(X) expands X once for every command, grouped as the
//   menus group them.
#define LACEWYN_COMMANDS(X)                                                                                  \
    /* Project files and the picture sources. */                                                             \
    X(kNewProject, 57600)                                                                                    \
    X(kOpenProject, 57601)                                                                                   \
    X(kSaveProject, 57603)                                                                                   \
    X(kSaveProjectAs, 57604)                                                                                 \
    X(kPictureFromDisk, 32771)                                                                               \
    X(kPastePicture, 32784)                                                                                  \
    X(kPictureFromScanner, 32793)                                                                            \
    X(kTwainSettings, 32858)                                                                                 \
    X(kPictureFromCamera, 32859)                                                                             \
    X(kPictureFromOtherTwain, 32860)                                                                         \
    X(kWizard, 32883)                                                                                        \
    X(kRemovePicture, 33053)                                                                                 \
    X(kContinueWizard, 33109)                                                                                \
    X(kExit, 57665)                                                                                          \
    /* Printing and publishing. */                                                                           \
    X(kPrintColorKey, 32775)                                                                                 \
    X(kPrintStitchPattern, 32779)                                                                            \
    X(kPreviewStitchPattern, 32861)                                                                          \
    X(kPreviewSymbolChart, 32862)                                                                            \
    X(kPreviewColorKey, 32863)                                                                               \
    X(kPrintSymbolChart, 33049)                                                                              \
    X(kPreviewColorBlocksSymbols, 33057)                                                                     \
    X(kPreviewColorBlocks, 33058)                                                                            \
    X(kPrintToFile, 33062)                                                                                   \
    X(kPrintKeyToFile, 33063)                                                                                \
    X(kPrintPopup, 33105)                                                                                    \
    X(kPrintColorBlocks, 33106)                                                                              \
    X(kPrintColorBlocksSymbols, 33107)                                                                       \
    X(kPrintBrand, 33178)                                                                                    \
    X(kPublishPdf, 33190)                                                                                    \
    X(kPrintSetup, 57606)                                                                                    \
    X(kPrint, 57607)                                                                                         \
    X(kPrintPreview, 57609)                                                                                  \
    /* Clipboard, history and selection. */                                                                  \
    X(kSelect, 32773)                                                                                        \
    X(kSelectAll, 32781)                                                                                     \
    X(kSelectNone, 32782)                                                                                    \
    X(kSelectInvert, 32783)                                                                                  \
    X(kFillSelection, 32887)                                                                                 \
    X(kClearSelection, 32891)                                                                                \
    X(kLayerViaCopy, 33128)                                                                                  \
    X(kLayerViaCut, 33129)                                                                                   \
    X(kSelectionByBlackwork, 33132)                                                                          \
    X(kSaveAsBlackwork, 33176)                                                                               \
    X(kSaveAsMotif, 33177)                                                                                   \
    X(kSelectorBarItem, 33181)                                                                               \
    X(kCopy, 57634)                                                                                          \
    X(kCut, 57635)                                                                                           \
    X(kPaste, 57637)                                                                                         \
    X(kUndo, 57643)                                                                                          \
    X(kRedo, 57644)                                                                                          \
    /* Picture editing. */                                                                                   \
    X(kRotatePopup, 32800)                                                                                   \
    X(kRotateLeft90, 32801)                                                                                  \
    X(kRotateRight90, 32802)                                                                                 \
    X(kRotateByDegree, 32803)                                                                                \
    X(kFlipHorizontal, 32804)                                                                                \
    X(kFlipVertical, 32805)                                                                                  \
    X(kFlipBoth, 32806)                                                                                      \
    X(kLighter, 32807)                                                                                       \
    X(kDarker, 32808)                                                                                        \
    X(kMoreContrast, 32809)                                                                                  \
    X(kLessContrast, 32810)                                                                                  \
    X(kSharpen, 32811)                                                                                       \
    X(kSmooth, 32812)                                                                                        \
    X(kCrop, 32813)                                                                                          \
    X(kResizePicture, 32814)                                                                                 \
    X(kSmartTune, 32815)                                                                                     \
    X(kFilterPopup, 32816)                                                                                   \
    X(kSizePopup, 32817)                                                                                     \
    X(kResetPicture, 32818)                                                                                  \
    X(kSavePictureAs, 32844)                                                                                 \
    X(kStartEditing, 32855)                                                                                  \
    X(kFinishEditing, 32856)                                                                                 \
    X(kPosterize, 32884)                                                                                     \
    X(kReduceColors, 32885)                                                                                  \
    X(kEditInitialImage, 33098)                                                                              \
    /* Settings. */                                                                                          \
    X(kFlossColors, 32820)                                                                                   \
    X(kCanvasSettings, 32821)                                                                                \
    X(kChartSize, 32823)                                                                                     \
    X(kTypeOfStitch, 32837)                                                                                  \
    X(kSelectColor, 32838)                                                                                   \
    X(kPrepare, 32857)                                                                                       \
    X(kShowAsDigits, 32894)                                                                                  \
    X(kShowAsSymbols, 32895)                                                                                 \
    X(kCanvasBackground, 33054)                                                                              \
    X(kChangeSymbol, 33055)                                                                                  \
    X(kSortSymbols, 33060)                                                                                   \
    X(kConvertingOptions, 33126)                                                                             \
    /* The task bar's pop-ups. */                                                                            \
    X(kDisplayPopup, 32825)                                                                                  \
    X(kDrawPopup, 32830)                                                                                     \
    X(kClearPopup, 32831)                                                                                    \
    X(kFillPopup, 32832)                                                                                     \
    X(kViewPopup, 32851)                                                                                     \
    /* Stitching: the tools, the pen and the inserts. */                                                     \
    X(kAddText, 32828)                                                                                       \
    X(kInsertPicture, 32829)                                                                                 \
    X(kSelectType, 32839)                                                                                    \
    X(kPen, 32840)                                                                                           \
    X(kLine, 32841)                                                                                          \
    X(kRectangle, 32842)                                                                                     \
    X(kEllipse, 32843)                                                                                       \
    X(kPickColor, 32849)                                                                                     \
    X(kStitchInfo, 32850)                                                                                    \
    X(kPenWidth1, 32870)                                                                                     \
    X(kPenWidth2, 32871)                                                                                     \
    X(kPenWidth3, 32872)                                                                                     \
    X(kPenWidth4, 32873)                                                                                     \
    X(kPenWidth5, 32874)                                                                                     \
    X(kPenWidth6, 32875)                                                                                     \
    X(kPenWidth7, 32876)                                                                                     \
    X(kPenWidth8, 32877)                                                                                     \
    X(kPenWidth9, 32878)                                                                                     \
    X(kPenWidth10, 32879)                                                                                    \
    X(kPenRound, 32880)                                                                                      \
    X(kPenSquare, 32881)                                                                                     \
    X(kBackstitch, 32886)                                                                                    \
    X(kChangeThread, 32888)                                                                                  \
    X(kEraser, 32892)                                                                                        \
    X(kBackstitchEraser, 32893)                                                                              \
    X(kThread, 32897)                                                                                        \
    X(kInsertProject, 33059)                                                                                 \
    X(kPenSizeMenu, 33091)                                                                                   \
    X(kPenShapeMenu, 33092)                                                                                  \
    X(kFilledRectangle, 33112)                                                                               \
    X(kFilledEllipse, 33113)                                                                                 \
    X(kDoubleBackstitch, 33114)                                                                              \
    X(kShortBackstitch, 33115)                                                                               \
    X(kShortDoubleBackstitch, 33116)                                                                         \
    X(kFrenchKnot, 33118)                                                                                    \
    X(kFrenchKnotEraser, 33119)                                                                              \
    X(kMotifBrush, 33133)                                                                                    \
    X(kBorder, 33135)                                                                                        \
    X(kMoveLayers, 33138)                                                                                    \
    X(kEndTool, 33179)                                                                                       \
    /* The stitch-type bar: one command per stitch kind, kind 0 first. */                                    \
    X(kStitchBarFirst, 33141)                                                                                \
    X(kStitchBarLast, 33165)                                                                                 \
    /* Objects and layers. */                                                                                \
    X(kLayerDelete, 33121)                                                                                   \
    X(kLayerShowHide, 33122)                                                                                 \
    X(kLayerUp, 33123)                                                                                       \
    X(kLayerDown, 33124)                                                                                     \
    X(kLayerConvertText, 33125)                                                                              \
    X(kLayerNew, 33127)                                                                                      \
    X(kFlattenImage, 33130)                                                                                  \
    X(kLayerDuplicate, 33131)                                                                                \
    X(kLayerResize, 33136)                                                                                   \
    X(kLayerRotate, 33137)                                                                                   \
    /* The view: display modes, zoom, rulers and palettes. */                                                \
    X(kInitialPicture, 32834)                                                                                \
    X(kStitchPattern, 32835)                                                                                 \
    X(kSymbolChart, 32836)                                                                                   \
    X(kRulers, 32845)                                                                                        \
    X(kMeasureInCentimetres, 32846)                                                                              \
    X(kMeasureInInches, 32847)                                                                                   \
    X(kMeasureInStitches, 32848)                                                                                 \
    X(kActualSize, 32864)                                                                                    \
    X(kZoomOut, 32865)                                                                                       \
    X(kZoomIn, 32866)                                                                                        \
    X(kColorBlocks, 32869)                                                                                   \
    X(kViewColorPalette, 32889)                                                                              \
    X(kViewStitchTypePalette, 32890)                                                                         \
    X(kViewNavigator, 32896)                                                                                 \
    X(kColorBlocksSymbols, 33056)                                                                            \
    X(kViewToolsPalette, 33110)                                                                              \
    X(kViewLayersPalette, 33117)                                                                             \
    X(kFitInWindow, 33134)                                                                                   \
    X(kNextPane, 57680)                                                                                      \
    X(kPreviousPane, 57681)                                                                                  \
    /* The workflow steps, and the step bar's arrows. */                                                     \
    X(kStepStart, 32788)                                                                                     \
    X(kStepFinish, 32789)                                                                                    \
    X(kStepPicture, 32792)                                                                                   \
    X(kStepUp, 32794)                                                                                        \
    X(kStepDown, 32795)                                                                                      \
    X(kStepStitch, 32819)                                                                                    \
    X(kStepSettings, 32833)                                                                                  \
    /* The bars; each toggles the bar of its id (428 names no bar). */                                       \
    X(kColorsBar, 424)                                                                                       \
    X(kSelectorBar, 426)                                                                                     \
    X(kSpareBar, 428)                                                                                        \
    X(kTaskBar, 32785)                                                                                       \
    X(kStepBar, 32786)                                                                                       \
    X(kIconBar, 32787)                                                                                       \
    X(kMainToolBar, 33067)                                                                                   \
    X(kDrawToolBar, 33068)                                                                                   \
    X(kPictureToolBar, 33103)                                                                                \
    X(kStitchTypeToolBar, 33186)                                                                             \
    X(kStatusBar, 59393)                                                                                     \
    /* Options. */                                                                                           \
    X(kOptions, 32799)                                                                                       \
    X(kUseAnimations, 32852)                                                                                 \
    X(kShowMenu, 32853)                                                                                      \
    X(kShowGraphics, 32854)                                                                                  \
    X(kProperties, 32867)                                                                                    \
    X(kAutoSave, 32882)                                                                                      \
    X(kColorCorrection, 33061)                                                                               \
    X(kStandardWindows, 33066)                                                                               \
    X(kBrandsManager, 33180)                                                                                 \
    X(kFastMove, 33182)                                                                                      \
    X(kGraphicMode, 33183)                                                                                   \
    /* Help. */                                                                                              \
    X(kContextHelpButton, 32798)                                                                             \
    X(kCheckUpdates, 33187)                                                                                  \
    X(kAbout, 57664)                                                                                         \
    X(kHelpTopics, 57667)                                                                                    \
    X(kContextHelp, 57669)                                                                                   \
    X(kHelp, 57670)                                                                                          \
    X(kDefaultHelp, 57671)

namespace lacewyn {

// Turns one table entry into one definition: X(kUndo, 57643) becomes "inline constexpr int kUndo =
// 57643;". The semicolon has to be part of this macro because the table puts no separator between
// its entries. Being constexpr, the names can serve as case labels and template arguments; being
// inline, each is a single entity however many source files include the header. The type is int
// because many of the numbers, up to 59393, do not fit a signed 16-bit value: 57600 stored in one
// would typically come back as -7936 and match no command.
#define LACEWYN_COMMAND_CONSTANT(name, number) inline constexpr int name = number;
// Expands inside the namespace, so the names are lacewyn::kUndo and so on, and before
// StitchBarCommand, which needs kStitchBarFirst. A name entered twice in the table stops
// compilation here as a redefinition, but a number entered twice under two names compiles, so
// check a new number against the whole table. Compilers tend to report an error in any entry at
// this line, since the whole table expands here. Table lines are joined at their backslashes
// before comments are removed, so group headings must be block comments: a // heading would
// swallow every entry after it.
LACEWYN_COMMANDS(LACEWYN_COMMAND_CONSTANT)
#undef LACEWYN_COMMAND_CONSTANT

// The stitch-type bar's command of a stitch kind.
inline constexpr int StitchBarCommand(int kind) {
    // The bar's ids are consecutive, so the kind is simply an offset: kind 0 gives 33141, kind 10
    // gives 33151 and kind 24 gives 33165, which is kStitchBarLast. Kinds must stay within 0 to
    // 24, and the caller has to see to that, because the sum is returned as it is: kind 35 would
    // give 33176, the number of kSaveAsBlackwork. Subtracting kStitchBarFirst from an id in the
    // range gives the kind back. The ids between the two ends have no names of their own, so code
    // that expands the command table does not meet them and must loop over the kinds instead.
    return kStitchBarFirst + kind;
}

} // namespace lacewyn
