#pragma once
// What every kit control asks of the application at the moment it runs: the chosen look, the
// slide setting, skin bitmaps and the kit's fonts. Nothing here caches a setting.
#include <QFont>
#include <QPixmap>
#include <QString>

#include <chrono>

class QObject;
class QWidget;

namespace lacewyn {

// The graphical (skinned) look is WININTERFACE 0; every other value is the standard look.
bool GraphicalLook();
// INTERFACE/ANIMATION: the bars slide their buttons in and out when it is not 0.
bool AnimationOn();
// A skin bitmap through the application's lookup (skin library first, then our own
// resources); a null pixmap when none holds the id.
QPixmap LoadSkin(int id);

// The face of the default GUI font; "MS Shell Dlg" and "Small Fonts" stand for it.
QString KitFontFace(const QString &face = {});
// A point-size font (size in tenths of a point) at the screen's logical resolution.
QFont KitFont(int tenths, const QString &face = {});

// Controls keep the numeric ids of their templates: help, prompts and commands look them up.
void SetControlId(QWidget *widget, int id);
int ControlId(const QObject *object); // 0 when the object has none

// Slides and enable animations advance one step per interval. Tests set it to zero.
void SetStepInterval(std::chrono::milliseconds interval);
std::chrono::milliseconds StepInterval();

// Paces the steps of one slide: the first step starts at once, every later one sleeps out the
// rest of the interval since the previous step.
class StepPacer {
public:
    void WaitForStep();

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

} // namespace lacewyn
