#pragma once
// Pictures from scanners and cameras through the TWAIN source manager: a module of plain
// functions with one module-wide state, used on the main thread only. The owner window receives
// the manager's notifications; its event handler offers each event to TwainProcessEvent first.
#include <kvwa/kvwa.h>
#include <platform/twain/twain.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>

class QEvent;
class QObject;
class QWidget;

namespace lacewyn {

// Receives a native transfer's packed DIB (empty when no picture came) for receiver.
using TwainPictureDelivery = std::function<void(QObject *receiver, QByteArray dib)>;

// Receives a memory transfer's work area with its reference (null when no picture came) and
// its type code.
using TwainWorkAreaDelivery =
    std::function<void(QObject *receiver, KvWA2000::ReadWriteWA *picture, int type)>;
void TwainSetWorkAreaDelivery(TwainWorkAreaDelivery deliver);

// Copies the identity and keeps the window and the picture delivery; once at start-up.
void TwainSetIdentity(const TW_IDENTITY &identity, QObject *owner, TwainPictureDelivery deliver);
// The folder the manager plug-in is looked up in; the program's folder when empty.
void TwainSetManagerFolder(const QString &folder);

int TwainLoadManager();
int TwainOpenSource();
int TwainEnableSource();
void TwainDisableSource();
void TwainCloseSource();
// 0 when the manager is closed, 1 when it is still open.
int TwainCloseManager();
int TwainClose();

// Opens and enables the source of that product name (empty: the manager's default source).
void TwainAcquireFrom(QWidget *window, int native, int rgb, const std::string &product);
int TwainAcquire(QWidget *window, int native, int rgb);

// Product names of the source list into a 34-byte buffer; 0 at the end.
int TwainGetFirstSource(char *name);
int TwainGetNextSource(char *name);
// The default source's product name into a 33-byte buffer.
int TwainGetDefaultSource(char *name);
int TwainIsSourceEnabled();
// The product name of the source identity (the chosen or opened source).
std::string TwainSourceName();

// Non-zero when the event was the source's; answers 0 while a transfer runs.
int TwainProcessEvent(const QEvent *event, QObject *receiver);

// A box captioned "TWAIN Error": the text, or without one the manager's condition.
void TwainErrorBox(QWidget *window, const char *text);

int TwainSetCompressionNone();
int TwainNegotiatePixelType();
// wantNative: 0 asks for memory transfer; becomes 1 when the source has none.
int TwainNegotiateTransferMechanism(int &wantNative);
int TwainSetTransferCountAny();
int TwainGetPixelType();
int TwainSetPixelType(TW_UINT16 itemType, TW_UINT32 value);
int TwainSelectSource();
// The largest bit depth the open source reports; 0 when it answers none.
int TwainGetBitDepth();

} // namespace lacewyn
