/*
 * Holds what the kit's controls share: look options, skin bitmaps, fonts, control ids and the
 * pacing of animation steps. Options, bitmaps and the default face come from App(), while the step
 * interval is one value for the process, read by StepPacer at each wait.
 */
#include <lacewyn/dialogkit/skin.h>

#include <lacewyn/appcontext.h>
#include <platform/win32/muldiv.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <thread>

namespace lacewyn {
namespace {

constexpr char kControlIdProperty[] = "lacewynControlId";
std::chrono::milliseconds g_stepInterval{50};

int LogicalDpiY() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

bool GraphicalLook() {
    return App().Options().winInterface == kSkinnedLook;
}

bool AnimationOn() {
    return App().Options().animation != 0;
}

QPixmap LoadSkin(int id) {
    return App().LoadSkinBitmap(id);
}

QString KitFontFace(const QString &face) {
    if (face.isEmpty() || face == QLatin1String("MS Shell Dlg") || face == QLatin1String("Small Fonts"))
        return App().DefaultGuiFontName();
    return face;
}

QFont KitFont(int tenths, const QString &face) {
    QFont font(KitFontFace(face));
    // Tenths of a point become pixels, with 720 tenths to the inch: 80 at 96 dpi is 10.67, rounded
    // to 11. Qt rejects a pixel size of 0, hence the minimum.
    font.setPixelSize(std::max(1, MulDiv(tenths, LogicalDpiY(), 720)));
    return font;
}

void SetControlId(QWidget *widget, int id) {
    widget->setProperty(kControlIdProperty, id);
}

int ControlId(const QObject *object) {
    // A null object or one without an id gives 0, so 0 cannot serve as a real id.
    return object ? object->property(kControlIdProperty).toInt() : 0;
}

void SetStepInterval(std::chrono::milliseconds interval) {
    g_stepInterval = interval;
}

std::chrono::milliseconds StepInterval() {
    return g_stepInterval;
}

void StepPacer::WaitForStep() {
    const auto now = std::chrono::steady_clock::now();
    if (started_ && now < last_ + g_stepInterval)
        std::this_thread::sleep_until(last_ + g_stepInterval);
    started_ = true;
    // Read again after the sleep, so a late wake-up is not made up by a shorter next step. The
    // first call does not wait.
    last_ = std::chrono::steady_clock::now();
}

} // namespace lacewyn
