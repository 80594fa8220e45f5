/*
 * Turns a window class name and style into a Qt widget whose signals return to the parent as
 * Win32-style messages. CreateControl upper-cases the name, and MakeWidget tries the registry
 * before the built-in classes. The Make functions connect signals to NotifyParent or NotifyScroll,
 * which send synchronously, so a parent's handler runs inside the widget's signal. The id is
 * attached only after the widget is built, so a notification sent during construction would carry
 * id 0. The registry is one map without a lock and must not be changed while another thread uses
 * it.
 */
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <map>

namespace platform::win32 {
namespace {

enum : uint32_t {
    kCheckBox = 2,
    kAutoCheckBox = 3,
    kRadio = 4,
    kThreeState = 5,
    kAutoThreeState = 6,
    kAutoRadio = 9,
};

// A local static is built on first use, so classes can be registered even from static initialisers
// of other sources.
std::map<QString, ControlFactory> &RegisteredClasses() {
    static std::map<QString, ControlFactory> classes;
    return classes;
}

QWidget *MakeButton(uint32_t style, const QString &text, QWidget *parent) {
    QAbstractButton *button = nullptr;
    // Only the low four bits choose the kind: style 0x50010009 gives 9, an automatic radio button.
    // Kinds without a case become push buttons.
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        // Returns early because a group box is no QAbstractButton; it gets no click notification.
        return new QGroupBox(text, parent);
    case kCheckBox:
    case kAutoCheckBox:
    case kThreeState:
    case kAutoThreeState:
        button = new QCheckBox(text, parent);
        break;
    case kRadio:
    case kAutoRadio:
        button = new QRadioButton(text, parent);
        break;
    default:
        button = new QPushButton(text, parent);
        break;
    }
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button] { NotifyParent(button, BN_CLICKED); });
    return button;
}

QWidget *MakeEdit(const QString &text, QWidget *parent) {
    // The initial text is set before the connection exists, so it sends no EN_CHANGE.
    auto *edit = new QLineEdit(text, parent);
    // Programmatic changes notify too, as clamped values written back expect.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { NotifyParent(edit, EN_CHANGE); });
    return edit;
}

QWidget *MakeList(QWidget *parent) {
    auto *list = new QListWidget(parent);
    // Follows the current row, so a selection made by code is reported as well as the user's.
    QObject::connect(list, &QListWidget::currentRowChanged, list,
                     [list] { NotifyParent(list, LBN_SELCHANGE); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] { NotifyParent(list, LBN_DBLCLK); });
    return list;
}

QWidget *MakeCombo(QWidget *parent) {
    auto *combo = new QComboBox(parent);
    // Also fires for changes made by code, including the move from -1 to 0 when the first item
    // enters an empty box.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                     [combo] { NotifyParent(combo, CBN_SELCHANGE); });
    return combo;
}

// Tells the parent what the user did to a trackbar, with the position the action reached.
void NotifyScroll(QSlider *slider, uint16_t code) {
    // The code is the low word and the position the high one: TB_THUMBTRACK at 40 gives
    // 0x00280005. Only 16 bits of the position survive.
    SendMessage(slider->parentWidget(), WM_HSCROLL, MakeWParam(code, uint16_t(slider->sliderPosition())),
                reinterpret_cast<intptr_t>(slider));
}

// A trackbar tells only what the user does, as a Win32 trackbar does: a drag sends thumb tracking
// for every move and, at the release, thumb position then end-of-tracking; a key, a click beside
// the handle or the wheel sends its step code then end-of-tracking. Positions set by the program
// are not told.
QWidget *MakeTrackbar(QWidget *parent) {
    auto *slider = new QSlider(Qt::Horizontal, parent);
    QObject::connect(slider, &QSlider::actionTriggered, slider, [slider](int action) {
        // Moves during a drag raise this signal too; the valueChanged handler below reports those,
        // so handling them here would send them twice.
        if (slider->isSliderDown())
            return;
        uint16_t code = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            code = TB_LINEUP;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            code = TB_LINEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = TB_PAGEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = TB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = TB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = TB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            // Qt emits the action after moving sliderPosition but before updating value, so
            // comparing them gives the direction: value 10 with position 13 is TB_LINEDOWN.
            code = slider->sliderPosition() < slider->value() ? TB_LINEUP : TB_LINEDOWN;
            break;
        default:
            return;
        }
        // The action's position becomes the value before the parent hears of it.
        slider->setValue(slider->sliderPosition());
        NotifyScroll(slider, code);
        NotifyScroll(slider, TB_ENDTRACK);
    });
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider] {
        // With the handle not held, the change comes from code or from the action handler above,
        // which sends its own messages.
        if (slider->isSliderDown())
            NotifyScroll(slider, TB_THUMBTRACK);
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [slider] {
        NotifyScroll(slider, TB_THUMBPOSITION);
        NotifyScroll(slider, TB_ENDTRACK);
    });
    return slider;
}

// Expects name in upper case. Since the registry is searched first, a registered class can replace
// a built-in one such as EDIT.
QWidget *MakeWidget(const QString &name, uint32_t style, const QString &text, QWidget *parent) {
    if (auto found = RegisteredClasses().find(name); found != RegisteredClasses().end())
        return found->second(style, text, parent);
    if (name == QLatin1String("BUTTON"))
        return MakeButton(style, text, parent);
    if (name == QLatin1String("STATIC"))
        return new QLabel(text, parent);
    if (name == QLatin1String("EDIT"))
        return MakeEdit(text, parent);
    if (name == QLatin1String("LISTBOX"))
        return MakeList(parent);
    if (name == QLatin1String("SCROLLBAR"))
        return new QScrollBar(Qt::Horizontal, parent);
    if (name == QLatin1String("COMBOBOX"))
        return MakeCombo(parent);
    if (name == QLatin1String("MSCTLS_TRACKBAR32"))
        return MakeTrackbar(parent);
    return nullptr;
}

} // namespace

void RegisterControlClass(const QString &className, ControlFactory factory) {
    // Upper case here matches the upper-cased name CreateControl looks up. The factory is later
    // called without a null check, so it must be valid.
    RegisteredClasses()[className.toUpper()] = factory;
}

void NotifyParent(QWidget *control, uint16_t code) {
    // The id is cut to the low 16 bits with the code above it: id 1001 with EN_CHANGE gives
    // 0x030003E9. A control without a parent notifies nobody, as SendMessage accepts null.
    SendMessage(control->parentWidget(), WM_COMMAND, MakeWParam(uint16_t(ControlIdOf(control)), code),
                reinterpret_cast<intptr_t>(control));
}

QWidget *CreateControl(const QString &className, uint32_t style, const QString &text, int id, QWidget *parent,
                       const QRect &geometry) {
    // Class names are matched without regard to case, as the system matches them.
    QWidget *control = MakeWidget(className.toUpper(), style, text, parent);
    if (!control)
        return nullptr;
    control->setProperty(kControlIdProperty, id);
    // Keeps the caller's spelling, not the upper-cased form used for the lookup.
    control->setProperty(kControlClassProperty, className);
    control->setGeometry(geometry);
    return control;
}

} // namespace platform::win32
