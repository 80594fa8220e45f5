// Loading the manager plug-in, opening, enabling and closing sources, and the source list.
#include "twain_state.h"

#include <lacewyn/appcontext.h>

#include <platform/waitcursor/wait_cursor.h>

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace lacewyn {
namespace twain {

// The one state is built on first use and shared by the functions here, so a flag set by one call
// steers the next.
State &Module() {
    static State state;
    return state;
}

// Before a manager is loaded, and again after Unload, entry is null and the answer is
// TWRC_FAILURE, so callers need no test of their own. The state's app identity goes along as the
// origin of the request.
TW_UINT16 Call(TW_IDENTITY *dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    State &state = Module();
    return state.entry ? state.entry(&state.app, dest, dg, dat, msg, data) : TWRC_FAILURE;
}

// The QPointer turns null when the owner is destroyed, and the cast gives null for an owner that
// is not a widget, so callers can get null here.
QWidget *OwnerWidget() {
    return qobject_cast<QWidget *>(Module().owner.data());
}

namespace {

// The manager's file: string 892 with the Linux suffix, matched without regard to case.
QString ManagerPath() {
    QString name = App().LoadString(892).left(34);
    // A resource text of "ABC.DLL" becomes "ABC.so"; a name with another ending is used as it is.
    if (name.endsWith(QStringLiteral(".DLL"), Qt::CaseInsensitive))
        name = name.left(name.size() - 4) + QStringLiteral(".so");
    const QString folder =
        Module().managerFolder.isEmpty() ? QCoreApplication::applicationDirPath() : Module().managerFolder;
    const QDir dir(folder);
    // Linux file names are case-sensitive, so the folder is listed and compared instead of opening
    // the name directly. An empty name matches no entry and the result is an empty path.
    for (const QString &entry : dir.entryList(QDir::Files))
        if (!name.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The entry point is cleared before the library is let go, so that Call fails cleanly instead of
// jumping through a stale pointer.
void Unload() {
    State &state = Module();
    state.entry = nullptr;
    platform::FreeModule(state.library);
    state.library = nullptr;
}

// A product name as the records hold it: at most 33 bytes, cut on a character boundary.
void CopyProductName(TW_STR32 &field, const std::string &name) {
    // With a two-byte character in bytes 32 and 33 of a longer name, size starts at 33, finds a
    // continuation byte there and drops to 32, so the whole character is left out. A name of 33
    // bytes or fewer is kept entire.
    size_t size = std::min<size_t>(name.size(), 33);
    while (size > 0 && size < name.size() && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
        --size;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), size);
}

// Loads the manager if need be, asks it for one identity and copies out the product name. The
// buffer must hold limit + 1 bytes; when 0 is returned it has not been touched.
int ListEntry(TW_UINT16 msg, char *name, size_t limit) {
    if (!TwainLoadManager())
        return 0;
    State &state = Module();
    state.list = {};
    if (Call(nullptr, DG_CONTROL, DAT_IDENTITY, msg, &state.list) != TWRC_SUCCESS)
        return 0;
    std::memset(name, 0, limit + 1);
    std::memcpy(name, state.list.ProductName, strnlen(state.list.ProductName, limit));
    return 1;
}

} // namespace
} // namespace twain

using twain::Call;
using twain::CallSource;
using twain::Module;

// Call this before TwainLoadManager: the identity is handed to the manager by pointer when it is
// opened, and setting it again later replaces whatever the manager wrote into it.
void TwainSetIdentity(const TW_IDENTITY &identity, QObject *owner, TwainPictureDelivery deliver) {
    Module().app = identity;
    Module().owner = owner;
    Module().deliver = std::move(deliver);
}

void TwainSetWorkAreaDelivery(TwainWorkAreaDelivery deliver) {
    Module().deliverWorkArea = std::move(deliver);
}

void TwainSetManagerFolder(const QString &folder) {
    Module().managerFolder = folder;
}

// Does nothing when the manager is already open, so entry points can call it freely. Otherwise the
// library must load, export DSM_Entry and accept MSG_OPENDSM; failing at one of these leads to the
// common tail, which leaves nothing loaded.
int TwainLoadManager() {
    twain::State &state = Module();
    if (state.managerOpen)
        return 1;
    const QString path = twain::ManagerPath();
    if (!path.isEmpty()) {
        // libsane backends start threads and the sources post events: the code stays mapped.
        state.library = platform::LoadModule(path.toStdString(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (state.library)
            state.entry = reinterpret_cast<DSMENTRYPROC>(platform::ModuleSymbol(state.library, "DSM_Entry"));
    }
    if (state.entry) {
        // MSG_OPENDSM wants the address of the parent handle, so the guarded pointer is first
        // copied to a plain one.
        QObject *owner = state.owner.data();
        if (Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &owner) == TWRC_SUCCESS) {
            state.managerOpen = true;
            return 1;
        }
    }
    state.managerOpen = false;
    TwainErrorBox(twain::OwnerWidget(), nullptr);
    twain::Unload();
    return 0;
}

// The manager picks the source by the product name in state.source, an empty one meaning the
// default source, and completes the identity. CallSource later uses that same record as its
// destination.
int TwainOpenSource() {
    twain::State &state = Module();
    if (Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &state.source) != TWRC_SUCCESS) {
        TwainErrorBox(twain::OwnerWidget(), nullptr);
        return 0;
    }
    state.sourceOpen = true;
    return 1;
}

int TwainEnableSource() {
    twain::State &state = Module();
    if (!state.sourceOpen)
        return 0;
    // Raised before the call, so that code running inside MSG_ENABLEDS already sees the source as
    // enabled; TwainCloseSource lowers it again.
    state.sourceEnabled = true;
    // Asks for the source's own window, not modal. The source may write ModalUI back, which is why
    // it is read after the call.
    TW_USERINTERFACE ui{1, 0, state.owner.data()};
    if (CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) != TWRC_SUCCESS) {
        TwainErrorBox(twain::OwnerWidget(), "Error Enabling DS.  ");
        return 0;
    }
    state.modal = ui.ModalUI != 0;
    return 1;
}

void TwainDisableSource() {
    twain::State &state = Module();
    if (!state.sourceOpen)
        return;
    TW_USERINTERFACE ui{0, 0, state.owner.data()};
    if (CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) != TWRC_SUCCESS)
        TwainErrorBox(twain::OwnerWidget(), "Error Disabling DS.  ");
}

void TwainCloseSource() {
    twain::State &state = Module();
    if (!state.sourceOpen)
        return;
    // If the source refuses to close, both flags stay up and a later call tries again.
    if (Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &state.source) != TWRC_SUCCESS) {
        TwainErrorBox(twain::OwnerWidget(), "Error Closing DS.  ");
        return;
    }
    state.sourceOpen = false;
    state.sourceEnabled = false;
}

// Returns 0 once the manager is closed and 1 when it refused, in which case the library stays
// loaded because it is still in use.
int TwainCloseManager() {
    twain::State &state = Module();
    if (!state.managerOpen) {
        twain::Unload();
        return 0;
    }
    QObject *owner = state.owner.data();
    if (Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &owner) != TWRC_SUCCESS) {
        TwainErrorBox(twain::OwnerWidget(), "Error Closing DSM.  ");
        return 1;
    }
    state.managerOpen = false;
    twain::Unload();
    return 0;
}

// Takes TWAIN's states down in order: disable the source, close it, then close the manager.
int TwainClose() {
    if (Module().sourceEnabled)
        TwainDisableSource();
    TwainCloseSource();
    return TwainCloseManager();
}

// On success this returns with the source enabled and the manager open; TwainClose takes both down
// again. An empty product leaves the name blank and so selects the default source.
void TwainAcquireFrom(QWidget *, int native, int rgb, const std::string &product) {
    if (!TwainLoadManager())
        return;
    twain::State &state = Module();
    state.source = {};
    twain::CopyProductName(state.source.ProductName, product);
    state.native = native;
    state.rgb = rgb;
    if (!TwainOpenSource()) {
        TwainCloseManager();
        return;
    }
    // Uncompressed pictures of a type the program reads, as many as the user scans; memory
    // transfer for samples wider than 8 bits.
    int wantNative = TwainGetBitDepth() > 8 ? 0 : 1;
    // Capabilities are settled between opening and enabling the source, as TWAIN requires. The
    // chain stops at the first refusal, and the source is then never enabled.
    const bool negotiated = TwainSetCompressionNone() && TwainSetTransferCountAny() &&
                            TwainNegotiatePixelType() && TwainNegotiateTransferMechanism(wantNative) &&
                            TwainSetPixelType(TWTY_UINT16, TW_UINT32(TwainGetPixelType())) == TWRC_SUCCESS;
    if (!negotiated || !TwainEnableSource()) {
        TwainCloseSource();
        TwainCloseManager();
    }
}

int TwainAcquire(QWidget *window, int native, int rgb) {
    TwainAcquireFrom(window, native, rgb, {});
    return Module().sourceEnabled ? 1 : TwainCloseManager();
}

// Starts the enumeration that TwainGetNextSource continues; name needs 34 bytes.
int TwainGetFirstSource(char *name) {
    return twain::ListEntry(MSG_GETFIRST, name, 33);
}

int TwainGetNextSource(char *name) {
    return twain::ListEntry(MSG_GETNEXT, name, 33);
}

// The limit is 32 here, so 33 bytes are enough for name.
int TwainGetDefaultSource(char *name) {
    return twain::ListEntry(MSG_GETDEFAULT, name, 32);
}

int TwainIsSourceEnabled() {
    return Module().sourceEnabled ? 1 : 0;
}

std::string TwainSourceName() {
    const TW_STR32 &name = Module().source.ProductName;
    return std::string(name, strnlen(name, 33));
}

int TwainSelectSource() {
    if (!TwainLoadManager())
        return TWRC_FAILURE;
    // The choice is made in a scratch record, so cancelling leaves the current source as it was.
    // The default is put in first as the starting point, and a failure to get it is ignored.
    TW_IDENTITY scratch{};
    Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &scratch);
    const TW_UINT16 answer = Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &scratch);
    if (answer == TWRC_SUCCESS)
        Module().source = scratch;
    else if (answer != TWRC_CANCEL)
        TwainErrorBox(twain::OwnerWidget(), "Error Accessing DS.  ");
    return answer;
}

} // namespace lacewyn
