/*
 * Holds the identity the program shows to TWAIN and the window that receives scanned pictures.
 * SetIdentity() must name an owner before DeliverPicture() can hand over anything.
 */
#include <lacewyn/startup/twain_session.h>

#include <lacewyn/frame/twain_picture_event.h>

#include <QCoreApplication>

#include <algorithm>
#include <string_view>

namespace lacewyn {
namespace {

template <size_t N> void CopyText(char (&field)[N], std::string_view text) {
    // Zeroes the whole field and copies at most N - 2 characters, so a field of 10 takes 8 and
    // ends in two zeros. N must be at least 2, as the subtraction is unsigned.
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 2), field);
}

} // namespace

TwainIdentity ProgramTwainIdentity() {
    TwainIdentity identity{};
    identity.Id = 0;
    identity.Version.MajorNum = 1;
    identity.Version.MinorNum = 0;
    identity.Version.Language = kTwainLanguageEnglishUsa;
    identity.Version.Country = kTwainCountryUsa;
    CopyText(identity.Version.Info, "TMK 4.0");
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 5;
    identity.SupportedGroups = kTwainGroupsControlAndImage;
    CopyText(identity.Manufacturer, "Korvane Imaging");
    CopyText(identity.ProductFamily, "Vellix");
    CopyText(identity.ProductName, "TMK 4.0");
    return identity;
}

void TwainSession::SetIdentity(const TwainIdentity &identity, QWidget *owner) {
    identity_ = identity;
    owner_ = owner;
    identified_ = true;
}

bool TwainSession::DeliverPicture(QByteArray dib) const {
    if (!owner_)
        return false;
    TwainPictureEvent event(std::move(dib), {});
    // Sent directly, not queued: the event lives on the stack, and the owner has handled it before
    // this returns. True means sent, not accepted.
    QCoreApplication::sendEvent(owner_, &event);
    return true;
}

// From here on DeliverPicture() returns false until SetIdentity() names an owner again.
void TwainSession::Close() {
    // The acquisition service closes any open source and the manager as it goes with the
    // frame; the session has only the owner to forget.
    owner_.clear();
    identified_ = false;
}

} // namespace lacewyn
