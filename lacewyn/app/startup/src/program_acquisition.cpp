/*
 * Connects the TWAIN module, the camera card search and the TWAIN options dialog to the program.
 * Identify gives the module its identity, owner window and delivery callbacks and routes the
 * owner's events to it, so listing sources and acquiring both call it first. A picture comes back
 * either as a DIB, which goes to the session, or as a work area, which is narrowed and goes to the
 * acceptor.
 */
#include <lacewyn/startup/program_acquisition.h>

#include <lacewyn/dialogs/twain_opt_dlg.h>
#include <lacewyn/input/camera_card.h>
#include <lacewyn/input/twain_acquisition.h>
#include <lacewyn/startup/twain_session.h>

#include <wahelpers/wa_helpers.h>

#include <QWidget>

namespace lacewyn {

// Offers every event of the owner window to the module before the window handles it.
class ProgramTwainAcquisition::EventRoute : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A nonzero result means the module consumed the event, and the owner window then never
        // sees it.
        return TwainProcessEvent(event, watched) != 0;
    }
};

ProgramTwainAcquisition::ProgramTwainAcquisition(TwainSession &session)
    : session_(session), route_(std::make_unique<EventRoute>()) {}

ProgramTwainAcquisition::~ProgramTwainAcquisition() {
    Close();
}

namespace {

// A 48-bit colour or 16-bit grey work area as 24-bit colour or 8-bit grey: the high byte of each
// little-endian sample. Other types come back as they are.
KvWA2000::Ptr<KvWA2000::WA> NarrowWorkArea(KvWA2000::ReadWriteWA *wide) {
    WAINFO info{};
    if (!wide || !WAGetInfo(wide, &info))
        return nullptr;
    // The returned pointer has to hold its own reference, because the delivery callback releases
    // the picture right after this call.
    if (info.type != WA_48RGB && info.type != WA_16GRAY)
        return KvWA2000::Ptr<KvWA2000::WA>(dynamic_cast<KvWA2000::WA *>(wide));
    KvWA2000::ReadWriteWA *narrow =
        WACreate(info.type == WA_48RGB ? WA_RGB : WA_GRAY, info.width, info.height, nullptr);
    if (!narrow)
        return nullptr;
    // Colour has three samples per pixel: a row 100 pixels wide gives 300 samples, read from 600
    // bytes and written to 300.
    const int samples = info.width * (info.type == WA_48RGB ? 3 : 1);
    WAPIX *from = WAPixCreate(wide, 0);
    WAPIX *to = WAPixCreate(narrow, 1);
    for (int y = 0; from && to && y < info.height; ++y) {
        const unsigned char *source = WAPixRowAddress(y, from);
        unsigned char *target = WAPixRowAddress(y, to);
        if (!source || !target)
            break;
        // A sample 0xABCD is stored as the bytes CD AB, so the odd index picks AB.
        for (int i = 0; i < samples; ++i)
            target[i] = source[i * 2 + 1];
    }
    WAPixDelete(from);
    WAPixDelete(to);
    KvWA2000::Ptr<KvWA2000::WA> picture(dynamic_cast<KvWA2000::WA *>(narrow));
    // Drops the reference from WACreate; the picture lives on through the one held by the smart
    // pointer.
    WARelease(narrow);
    return picture;
}

} // namespace

void ProgramTwainAcquisition::Identify() {
    QWidget *owner = session_.Owner();
    TwainSetIdentity(session_.Identity(), owner,
                     [this](QObject *, QByteArray dib) { session_.DeliverPicture(std::move(dib)); });
    TwainSetWorkAreaDelivery([this](QObject *, KvWA2000::ReadWriteWA *picture, int) {
        KvWA2000::Ptr<KvWA2000::WA> narrow = NarrowWorkArea(picture);
        // The delivered picture is released here whether or not an acceptor is set. The acceptor
        // must cope with null, which it gets when narrowing fails.
        if (picture)
            WARelease(picture);
        if (acceptWorkArea_)
            acceptWorkArea_(std::move(narrow));
    });
    // The filter moves only when the owner has changed, and it leaves the former window first so
    // that just one window is routed.
    if (owner && routed_ != owner) {
        if (routed_)
            routed_->removeEventFilter(route_.get());
        owner->installEventFilter(route_.get());
        routed_ = owner;
    }
}

std::vector<std::string> ProgramTwainAcquisition::Sources() {
    Identify();
    std::vector<std::string> names;
    char name[34];
    // The same buffer is reused for each source, so every name is copied out before the next call.
    for (int found = TwainGetFirstSource(name); found; found = TwainGetNextSource(name))
        names.emplace_back(name);
    return names;
}

void ProgramTwainAcquisition::AcquireFrom(const std::string &product) {
    Identify();
    TwainAcquireFrom(session_.Owner(), 1, 1, product);
}

bool ProgramTwainAcquisition::SourceEnabled() const {
    return TwainIsSourceEnabled() != 0;
}

// Can be called repeatedly: once routed_ is cleared there is no filter left to remove, and the
// next Identify installs it again.
void ProgramTwainAcquisition::Close() {
    TwainClose();
    if (routed_)
        routed_->removeEventFilter(route_.get());
    routed_.clear();
}

QString ProgramCameraCards::FindCameraCardFolder() {
    // The namespace qualifier selects the free function; without it the method would call itself.
    return lacewyn::FindCameraCardFolder();
}

bool ProgramTwainSettings::Run(QWidget *parent, int mode) {
    CTwainOptDlg dialog(parent, mode);
    if (sources_)
        dialog.SetSourceList([this] {
            // Runs when the dialog asks for the list, not when it is set up.
            std::vector<QString> names;
            for (const std::string &name : sources_->Sources())
                names.push_back(QString::fromStdString(name));
            return names;
        });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lacewyn
