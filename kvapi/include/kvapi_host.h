/*
 * Builds the binary contract between library and host out of preprocessor lists. A slot list is
 * only text until another macro is passed in as its F and S; here both become a function-pointer
 * member, and other expansions of the same list can turn each slot into a forwarding function
 * instead. KV_HOST_INTERFACES sits one level higher and hands every interface's list and count to
 * a macro of the caller's choice. A call therefore travels from the export, through the interface
 * object held in the site, to the callback at the slot's place in the table. That place is the
 * slot's whole identity, so moving a line in a list changes which host function gets called.
 */
#pragma once
// The nine host interfaces: each a table of callbacks in a fixed order, listed once here so the
// tables, the library's forwarding exports and their declarations come from the same list.
//
// A list names each slot with F (the export VX<name> forwards to it: site first, then the same
// arguments) or S (no forwarding export), giving name, result, parameters and arguments; X is
// passed through to each.
#include <cstdint>
#include <platform/win32/records.h>

// A declaration is enough because the slots only pass and return QWidget by pointer, which keeps
// the Qt widget headers out of everything that includes this header. Code that calls a member of
// such a window must include the widget header itself.
class QWidget;
// Needed by one slot, GetImageDrawContext of KV_HOSTIMAGEWND, which returns it by pointer. It has
// to be declared before the interfaces are expanded at the end of the header, since the names
// inside a slot list are looked up only where the list is expanded, not where it is defined.
class KV_DRAWCONTEXT;
// Appears only as the const pointer that CreateSelHandler takes, so its layout does not matter
// here. Because the slot's parameter is const, a host callback cannot write to the record through
// it without a cast.
struct KV_SELHANDLERREC;

// Strips one pair of parentheses: KV_UNPACK (a, b) becomes a, b and KV_UNPACK () becomes nothing.
// It works only when a parenthesised list follows; otherwise the word KV_UNPACK itself stays in
// the output and the compiler stumbles over it. This is why every slot writes its parameters and
// arguments in parentheses, which also lets a list with commas travel as a single macro argument.
#define KV_UNPACK(...) __VA_ARGS__
// The second step exists so that the list is already unpacked when __VA_OPT__ tests it. With Self
// *self in front, (char *buffer, int size) gives (Self *self, char *buffer, int size), while ()
// leaves nothing after the first item, so the comma is dropped and the result is (Self *self). An
// empty list must therefore be written as (); writing (void) would give (Self *self, void), which
// is not valid C++. __VA_OPT__ needs C++20 or a compiler that offers it as an extension.
#define KV_WITH_(first, ...) (first __VA_OPT__(, ) __VA_ARGS__)
// A parenthesised parameter or argument list with one more in front.
#define KV_WITH(first, list) KV_WITH_(first, KV_UNPACK list)

// The leading parameter differs between the two sides of a slot and is never written here: the
// table adds the interface object, the export adds the site. IsImageWnd is thus int (*)(KV_HOSTAPP
// *, QWidget *) in the table and VXIsImageWnd(site, window) as an export. Counting from 0,
// GetMainWnd is slot 2 and lies 16 bytes into the table where pointers take 8 bytes. A slot
// inserted above it would push it to 24, and a host with tables built for the old order would be
// called at the wrong function.
#define KV_HOSTAPP_SLOTS(F, S, X)                                                                            \
    F(X, GetHostName, int, (char *buffer, int size), (buffer, size))                                         \
    F(X, GetInstance, void *, (), ())                                                                        \
    F(X, GetMainWnd, QWidget *, (), ())                                                                      \
    F(X, GetActiveOLEFrameWnd, QWidget *, (), ())                                                            \
    F(X, GetClientWnd, QWidget *, (), ())                                                                    \
    F(X, GetActiveImageWnd, QWidget *, (), ())                                                               \
    F(X, IsImageWnd, int, (QWidget * window), (window))                                                      \
    F(X, IsBackupCreatingAllowed, int, (), ())                                                               \
    F(X, GetHelpPath, int, (char *buffer, int size), (buffer, size))                                         \
    F(X, CallStandardHelp, int, (void *module, int stringId), (module, stringId))                            \
    F(X, GetMonitorGamma, int, (intptr_t red, intptr_t green, intptr_t blue), (red, green, blue))            \
    F(X, WantMouseInput, int, (int flag), (flag))                                                            \
    F(X, GetCntHelpPath, int, (char *buffer, int size), (buffer, size))

// Nearly all parameters are plain intptr_t, so the compiler cannot notice two of them changing
// places. The argument list must repeat the parameter names in the same order: (a, c, b) in
// BindStyleDlg would compile and silently hand the host swapped values. The results are less
// uniform. PickUpColor answers a COLORREF and the two GetStyle slots answer a QWidget pointer, so
// a change of result type has to be made in the host's callback as well. OpenGadgetDialog takes
// eight values, and its entry runs over three lines but is still one slot.
#define KV_HOSTDIALOGS_SLOTS(F, S, X)                                                                        \
    F(X, OpenSelColorWindow, intptr_t, (intptr_t a, intptr_t b, intptr_t c), (a, b, c))                      \
    F(X, IsSelColorWindowOpened, intptr_t, (), ())                                                           \
    F(X, ShowSelColorWindow, intptr_t, (intptr_t a, intptr_t b), (a, b))                                     \
    F(X, CloseSelColorWindow, intptr_t, (), ())                                                              \
    F(X, OpenStyleDlg, intptr_t, (intptr_t a), (a))                                                          \
    F(X, BindStyleDlg, intptr_t, (intptr_t a, intptr_t b, intptr_t c, intptr_t d), (a, b, c, d))             \
    F(X, ShowStyleDlg, intptr_t, (intptr_t a), (a))                                                          \
    F(X, CloseStyleDlg, intptr_t, (intptr_t a), (a))                                                         \
    F(X, SaveStyleData, intptr_t, (intptr_t a, intptr_t b, intptr_t c), (a, b, c))                           \
    F(X, LoadStyleData, intptr_t, (intptr_t a, intptr_t b, intptr_t c), (a, b, c))                           \
    F(X, OpenPalEditor, intptr_t, (), ())                                                                    \
    F(X, BindPalEditor, intptr_t, (intptr_t a, intptr_t b), (a, b))                                          \
    F(X, ActivatePalEditor, intptr_t, (), ())                                                                \
    F(X, ShowPalEditor, intptr_t, (), ())                                                                    \
    F(X, ClosePalEditor, intptr_t, (), ())                                                                   \
    F(X, PickUpColor, COLORREF, (intptr_t a, intptr_t b, intptr_t c), (a, b, c))                             \
    F(X, OpenStyleManagerDlg, intptr_t, (), ())                                                              \
    F(X, IsStyleMngDlgOpen, intptr_t, (), ())                                                                \
    F(X, GetStyleManagerDlg, QWidget *, (), ())                                                              \
    F(X, ShowStyleManagerDlg, intptr_t, (intptr_t a), (a))                                                   \
    F(X, CloseStyleManagerDlg, intptr_t, (), ())                                                             \
    F(X, GetStyleMasterWnd, QWidget *, (intptr_t a), (a))                                                    \
    F(X, SetStyleOwnerTool, intptr_t, (intptr_t a, intptr_t b), (a, b))                                      \
    F(X, SetupICMSelColorWindow, intptr_t, (intptr_t a, intptr_t b, intptr_t c, intptr_t d), (a, b, c, d))   \
    F(X, SetSelColorWindowGamma, intptr_t, (intptr_t a, intptr_t b, intptr_t c), (a, b, c))                  \
    F(X, OpenGadgetDialog, intptr_t,                                                                         \
      (intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f, intptr_t g, intptr_t h),      \
      (a, b, c, d, e, f, g, h))                                                                              \
    F(X, IsSelColorWindowVisible, intptr_t, (), ())

// "handler" is what slot 0 answered for a handler record (VXCreateSelHandler).
#define KV_HOSTSELHANDLER_SLOTS(F, S, X)                                                                     \
    S(X, CreateSelHandler, void *, (const KV_SELHANDLERREC *record), (record))                               \
    F(X, SetStatusBarSources, intptr_t, (void *handler, intptr_t a, intptr_t b), (handler, a, b))            \
    F(X, GetSelHandlerWnd, QWidget *, (void *handler), (handler))                                            \
    F(X, GetSelHandlerFrg, void *, (void *handler), (handler))                                               \
    F(X, SetSelHandlerWnd, intptr_t, (void *handler, QWidget *window), (handler, window))                    \
    F(X, SetSelHandlerFrg, intptr_t, (void *handler, void *fragment, intptr_t a), (handler, fragment, a))    \
    F(X, GetFrgType, intptr_t, (void *handler), (handler))                                                   \
    F(X, GetFrgInversion, intptr_t, (void *handler), (handler))                                              \
    F(X, GetAspectMode, intptr_t, (void *handler), (handler))                                                \
    F(X, GetAspectValue, intptr_t, (void *handler), (handler))                                               \
    F(X, GetTextFrgFont, intptr_t, (void *handler, intptr_t a), (handler, a))                                \
    F(X, GetTextFrgTextLength, intptr_t, (void *handler), (handler))                                         \
    F(X, GetTextFrgText, intptr_t, (void *handler, intptr_t a, intptr_t b), (handler, a, b))                 \
    F(X, GetLineFrgWidth, intptr_t, (void *handler), (handler))                                              \
    F(X, GetLineFrgStyle, intptr_t, (void *handler), (handler))                                              \
    F(X, GetLineFrgHV, intptr_t, (void *handler), (handler))                                                 \
    F(X, GetPolygonFrgFillMode, intptr_t, (void *handler), (handler))                                        \
    F(X, SetDefFrgType, intptr_t, (void *handler, intptr_t value), (handler, value))                         \
    F(X, SetDefFrgInversion, intptr_t, (void *handler, intptr_t value), (handler, value))                    \
    F(X, SetAspect, intptr_t, (void *handler, intptr_t mode, intptr_t value), (handler, mode, value))        \
    F(X, SetDefTextFrgData, intptr_t, (void *handler, intptr_t a, intptr_t b), (handler, a, b))              \
    F(X, SetDefLineFrgData, intptr_t, (void *handler, intptr_t a, intptr_t b, intptr_t c),                   \
      (handler, a, b, c))                                                                                    \
    F(X, SetDefPolygonFrgData, intptr_t, (void *handler, intptr_t a), (handler, a))                          \
    F(X, BeginSelectFrg, intptr_t, (void *handler, intptr_t a, intptr_t b), (handler, a, b))                 \
    F(X, EndSelectFrg, intptr_t, (void *handler), (handler))                                                 \
    F(X, DeleteSelHandler, intptr_t, (void *handler), (handler))                                             \
    F(X, InitAutoScroll, intptr_t, (void *handler), (handler))                                               \
    F(X, TerminateAutoScroll, intptr_t, (), ())                                                              \
    F(X, DNotMoveFrg, intptr_t, (void *handler, intptr_t a), (handler, a))                                   \
    F(X, HideSelectionEdges, intptr_t, (void *handler, intptr_t a), (handler, a))

// The pair a and b given at registration is pointer-sized, whereas the other calls name a source
// by a plain int. For the error handler's own source, the pair comes from GetSBSourceValues in
// KV_HOSTERROROUT, whose two int32_t values widen to intptr_t without loss. FlushStatusBarBuffer
// takes no source, so it cannot be limited to one of them.
#define KV_HOSTSTATUSBAR_SLOTS(F, S, X)                                                                      \
    F(X, RegisterSBSource, int, (intptr_t a, intptr_t b, int flag), (a, b, flag))                            \
    F(X, SetSBMessage, int, (int source, const char *text), (source, text))                                  \
    F(X, DeleteSBMessage, int, (int source, int flag), (source, flag))                                       \
    F(X, UnregisterSBSource, int, (int source), (source))                                                    \
    F(X, FlushStatusBarBuffer, int, (), ())

// The window is not always the first argument: CreateNewImageExEx and SearchWAImageWnd start with
// a work area, SetImageFrg starts with the fragment and has the window second, and
// CopyActiveImageToClipboard takes nothing. Work areas, fragments and regions pass as void
// pointers, so any object pointer that is not const is accepted in their place without a warning,
// and the caller has to make sure it is the right kind. GetImageOrg returns a POINT by value, so
// host and library must agree on that struct's layout as well as on the slot's place.
#define KV_HOSTIMAGEWND_SLOTS(F, S, X)                                                                       \
    F(X, CreateNewImageExEx, QWidget *, (void *workArea, intptr_t a, intptr_t b, intptr_t c, intptr_t d),    \
      (workArea, a, b, c, d))                                                                                \
    F(X, RefreshImage, intptr_t, (QWidget * window, intptr_t a), (window, a))                                \
    F(X, CorrectVideoOption, intptr_t, (QWidget * window), (window))                                         \
    F(X, UpdateImageWindow, intptr_t, (QWidget * window), (window))                                          \
    F(X, GetImageDrawContext, KV_DRAWCONTEXT *, (QWidget * window), (window))                                \
    F(X, GetImageFragPaintStruct, intptr_t, (QWidget * window, intptr_t a), (window, a))                     \
    F(X, GetImageFrg, void *, (QWidget * window, intptr_t a, intptr_t b), (window, a, b))                    \
    F(X, SetImageFrg, intptr_t, (void *fragment, QWidget *window, intptr_t a, intptr_t b),                   \
      (fragment, window, a, b))                                                                              \
    F(X, FreeImageFrg, intptr_t, (QWidget * window, intptr_t a, intptr_t b), (window, a, b))                 \
    F(X, InvalidateFastRect, int, (QWidget * window, const RECT *rect), (window, rect))                      \
    F(X, InvalidateFastRgn, int, (QWidget * window, const void *region), (window, region))                   \
    F(X, SearchWAImageWnd, QWidget *, (void *workArea, intptr_t a, intptr_t b), (workArea, a, b))            \
    F(X, CopyActiveImageToClipboard, intptr_t, (), ())                                                       \
    F(X, GetImageOrg, POINT, (QWidget * window), (window))                                                   \
    F(X, ProcessImageFrg, intptr_t, (QWidget * window, intptr_t a, intptr_t b), (window, a, b))              \
    F(X, AlignToGridAndGuides, intptr_t, (QWidget * window, intptr_t a), (window, a))                        \
    F(X, AlignToGridAndGuidesRect, intptr_t, (QWidget * window, intptr_t a, intptr_t b, intptr_t c),         \
      (window, a, b, c))

// "object" is a document object as slot 0 answers it, with a reference the caller releases.
#define KV_HOSTDOCUMENT_SLOTS(F, S, X)                                                                       \
    F(X, GetImageObj, void *, (QWidget * window), (window))                                                  \
    F(X, AddRefObj, int, (void *object), (object))                                                           \
    F(X, ReleaseObj, int, (void *object), (object))                                                          \
    F(X, GetObjWA, void *, (void *object, int which), (object, which))                                       \
    F(X, GetObjSrcWA, void *, (void *object, void **maskSource), (object, maskSource))                       \
    F(X, SetObjWA, int, (void *object, void *workArea, int which), (object, workArea, which))                \
    F(X, SetObjSrcWA, int, (void *object, void *imageSource, void *maskSource),                              \
      (object, imageSource, maskSource))                                                                     \
    F(X, UpdateObjBackup, int, (void *object, const char *action), (object, action))                         \
    F(X, UndoObj, int, (void *object), (object))                                                             \
    F(X, RedoObj, int, (void *object), (object))                                                             \
    F(X, InvalidateObjRect, int, (void *object, const RECT *rect, intptr_t value, int fast),                 \
      (object, rect, value, fast))                                                                           \
    F(X, GetObjFileName, intptr_t, (void *object, intptr_t a, intptr_t b), (object, a, b))                   \
    F(X, GetObjSaveOptions, intptr_t, (void *object), (object))                                              \
    F(X, SetObjDirtyFlag, int, (void *object, int flag), (object, flag))                                     \
    F(X, IsFlattenedImage, int, (void *object), (object))                                                    \
    F(X, ConvertDocToRGB, intptr_t, (void *object, intptr_t a), (object, a))                                 \
    F(X, ConvertDocToGray, intptr_t, (void *object, intptr_t a), (object, a))                                \
    F(X, GetNumberOfLayers, int, (void *object), (object))                                                   \
    F(X, GetDocSize, SIZE, (void *object), (object))                                                         \
    F(X, SetDocSize, int, (void *object, int width, int height, int type), (object, width, height, type))    \
    F(X, DuplicateDocument, intptr_t, (void *object), (object))                                              \
    F(X, CloseDocument, intptr_t, (void *object), (object))                                                  \
    F(X, GetActiveLayer, int, (void *object), (object))                                                      \
    F(X, CanResizeLayer, int, (void *object, int layer), (object, layer))                                    \
    F(X, ResizeLayerTo, int, (void *object, intptr_t a, RECT rect), (object, a, rect))                       \
    F(X, GetLayerRect, int, (void *object, int layer, RECT *rect), (object, layer, rect))                    \
    F(X, GetLayerOffset, POINT, (void *object, int layer), (object, layer))                                  \
    F(X, GetLayerImageWA, void *, (void *object, int layer), (object, layer))                                \
    F(X, GetLayerMaskWA, void *, (void *object, int layer), (object, layer))                                 \
    F(X, SetLayerOffset, int, (void *object, int layer, intptr_t a, intptr_t b), (object, layer, a, b))      \
    F(X, SetLayerImageWA, int, (void *object, int layer, void *workArea), (object, layer, workArea))         \
    F(X, SetLayerMaskWA, int, (void *object, int layer, void *workArea), (object, layer, workArea))          \
    F(X, UpdateWindow, intptr_t, (void *object), (object))                                                   \
    F(X, CreateNewLayer, int, (void *object, RECT rect, intptr_t a, intptr_t b, intptr_t c),                 \
      (object, rect, a, b, c))                                                                               \
    F(X, GetLayerPSDFlags, int, (void *object, int layer, int32_t *flags), (object, layer, flags))           \
    F(X, GetDocBackground, intptr_t, (void *object, intptr_t a), (object, a))                                \
    F(X, CropDocument, int, (void *object, intptr_t a, intptr_t b, intptr_t c, intptr_t d),                  \
      (object, a, b, c, d))

// An S slot fills a place in the table just like an F slot; the letter only decides whether an
// export exists. GetSBSourceValues is therefore the second callback and counts towards the 2 given
// for this interface. It returns void and delivers through its two pointers. The remark inside the
// list has to be a block comment: lines ending in a backslash are joined before comments are
// removed, so a // comment would swallow the slot that follows it.
#define KV_HOSTERROROUT_SLOTS(F, S, X)                                                                       \
    F(X, ErrorMessageBox, int,                                                                               \
      (QWidget * owner, const char *text, const char *caption, const char *detail, uint32_t flags),          \
      (owner, text, caption, detail, flags))                                                                 \
    /* The two numbers the error handler registers its status-bar source with. */                            \
    S(X, GetSBSourceValues, void, (int32_t * first, int32_t * second), (first, second))

// Read once at start, in the order 2, 1, 0.
#define KV_HOSTWINMENU_SLOTS(F, S, X)                                                                        \
    S(X, Value0, intptr_t, (), ())                                                                           \
    S(X, Value1, intptr_t, (), ())                                                                           \
    S(X, Value2, intptr_t, (), ())

// Text results go into memory of the caller: GetProfileString gets a buffer with its size, plus a
// fallback text, while GetProfileInt takes its fallback as a number and returns its answer
// directly. The colour getters write through a COLORREF pointer and keep the int result separate,
// so that result must not be used as the colour; the setters take the colour by value. An entry
// such as GetProfileString stretches over three lines, and each line but the last of the list must
// end in a backslash, or the macro stops there.
#define KV_HOSTSERVICES_SLOTS(F, S, X)                                                                       \
    F(X, OpenProgressIndicator1, int, (const char *text), (text))                                            \
    F(X, ProcessAbortProc, int, (intptr_t value, intptr_t position, intptr_t range),                         \
      (value, position, range))                                                                              \
    F(X, CloseProgressIndicator, int, (intptr_t value), (value))                                             \
    F(X, UpdateToolBar, int, (intptr_t value), (value))                                                      \
    F(X, GetProfileInt, int, (const char *section, const char *key, int fallback), (section, key, fallback)) \
    F(X, GetProfileString, int,                                                                              \
      (const char *section, const char *key, const char *fallback, char *buffer, int size),                  \
      (section, key, fallback, buffer, size))                                                                \
    F(X, WriteProfileInt, int, (const char *section, const char *key, int value), (section, key, value))     \
    F(X, WriteProfileString, int, (const char *section, const char *key, const char *text),                  \
      (section, key, text))                                                                                  \
    F(X, UpdateSelectBar, int, (), ())                                                                       \
    F(X, Tablet_GetPressure, int, (intptr_t a, intptr_t b), (a, b))                                          \
    F(X, Tablet_EmptyPacketQueue, int, (), ())                                                               \
    F(X, GetBackgroundColor, int, (COLORREF * colour), (colour))                                             \
    F(X, GetForegroundColor, int, (COLORREF * colour), (colour))                                             \
    F(X, SetBackgroundColor, int, (COLORREF colour), (colour))                                               \
    F(X, SetForegroundColor, int, (COLORREF colour), (colour))                                               \
    F(X, UpdateDocViewerDialogs, int, (), ())

// Every interface: its name, the site's field that holds it, its slot list and callback count.
#define KV_HOST_INTERFACES(I)                                                                                \
    I(KV_HOSTAPP, app, KV_HOSTAPP_SLOTS, 13)                                                                 \
    I(KV_HOSTDIALOGS, dialogs, KV_HOSTDIALOGS_SLOTS, 27)                                                     \
    I(KV_HOSTSELHANDLER, selHandler, KV_HOSTSELHANDLER_SLOTS, 30)                                            \
    I(KV_HOSTSTATUSBAR, statusBar, KV_HOSTSTATUSBAR_SLOTS, 5)                                                \
    I(KV_HOSTIMAGEWND, imageWnd, KV_HOSTIMAGEWND_SLOTS, 17)                                                  \
    I(KV_HOSTDOCUMENT, document, KV_HOSTDOCUMENT_SLOTS, 37)                                                  \
    I(KV_HOSTERROROUT, errorOut, KV_HOSTERROROUT_SLOTS, 2)                                                   \
    I(KV_HOSTWINMENU, winMenu, KV_HOSTWINMENU_SLOTS, 3)                                                      \
    I(KV_HOSTSERVICES, services, KV_HOSTSERVICES_SLOTS, 16)

// Interface objects: a callback table and a version word (low 16 bits 1, high 16 bits the
// callback count) the library never reads. Every callback gets the interface object first.
#define KV_TABLE_SLOT(X, name, result, params, args) result(*name) KV_WITH(Self *self, params);
// The interface is declared first because the table's function pointers mention it before it is
// defined; the Self alias lets one slot macro serve all tables without knowing their names.
// KV_TABLE_SLOT is passed for both F and S, so exported and unexported slots each take a place,
// and ~ is a filler for the X it ignores. The assertion compares sizes only: 37 document slots
// make 296 bytes with 8-byte pointers. It catches a slot added without raising the count, but not
// two slots swapped or a changed signature.
#define KV_DECLARE_INTERFACE(iface, field, slots, count)                                                     \
    struct iface;                                                                                            \
    struct iface##_TABLE {                                                                                   \
        using Self = iface;                                                                                  \
        slots(KV_TABLE_SLOT, KV_TABLE_SLOT, ~)                                                               \
    };                                                                                                       \
    static_assert(sizeof(iface##_TABLE) == (count) * sizeof(void *));                                        \
    struct iface {                                                                                           \
        const iface##_TABLE *table;                                                                          \
        uint32_t version;                                                                                    \
    };
// This one line defines a table and an object struct for each of the nine interfaces, 150
// callbacks together, so a compile error in any slot list is reported here. The field name goes
// unused in this expansion. The two helper macros are removed afterwards, while the slot lists,
// KV_WITH and KV_HOST_INTERFACES stay defined for other expansions. A new slot needs its line in
// the list and a higher count in KV_HOST_INTERFACES. A new interface needs its own list, an entry
// there and a field in the site.
KV_HOST_INTERFACES(KV_DECLARE_INTERFACE)
#undef KV_DECLARE_INTERFACE
#undef KV_TABLE_SLOT
