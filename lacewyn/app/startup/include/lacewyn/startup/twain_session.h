#pragma once
// What the program tells the TWAIN source manager about itself: the application identity record
// of the TWAIN 1.x standard and the window that receives the scanned pictures. Start-up hands
// both over once the main window is up; shut-down closes the session.
#include <QPointer>
#include <QWidget>

#include <platform/twain/twain.h>

#include <cstdint>

namespace lacewyn {

// The identity record of the TWAIN standard, as the manager receives it.
using TwainVersion = TW_VERSION;
using TwainIdentity = TW_IDENTITY;

inline constexpr uint16_t kTwainLanguageEnglishUsa = 13;
inline constexpr uint16_t kTwainCountryUsa = 1;
inline constexpr uint32_t kTwainGroupsControlAndImage = 3;

// The program's identity: version 1.0 "TMK 4.0", protocol 1.5, control and image groups.
TwainIdentity ProgramTwainIdentity();

class TwainSession {
public:
    // Keeps the identity and the owner window for every later call; a second call replaces both.
    void SetIdentity(const TwainIdentity &identity, QWidget *owner);
    bool Identified() const { return identified_; }
    const TwainIdentity &Identity() const { return identity_; }
    // The window the pictures go to; null before the identity or once it is gone.
    QWidget *Owner() const { return owner_; }

    // Hands a transferred picture (a packed device-independent bitmap; empty after a failed
    // transfer) to the owner window as the picture event. False when there is no owner.
    bool DeliverPicture(QByteArray dib) const;

    // Ends the session: no source or manager stays open, and pictures go nowhere.
    void Close();

private:
    TwainIdentity identity_{};
    QPointer<QWidget> owner_;
    bool identified_ = false;
};

} // namespace lacewyn
