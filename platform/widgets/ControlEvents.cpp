/*
 * Turns Qt events into handler calls that carry the original platform's key, button and shift
 * codes. Focus, key and mouse events are caught by event filters; combo text and tab changes come
 * from Qt signals. Both kinds of hook are tied to the context object and end with it. A filter
 * normally lets the event go on to the widget; the key filters stop it when the handler cancels or
 * replaces the key.
 */
#include "ControlEvents.h"

#include "Screen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace platform {

namespace {

// One event filter per control and event, living as long as the handler's context.
class Filter : public QObject {
public:
    using Fn = std::function<bool(QObject*, QEvent*)>;
    // The context becomes the QObject parent and so owns the filter, which is why callers create
    // it with new and keep no pointer. Qt drops a destroyed filter from the watched object by
    // itself.
    Filter(QObject* watched, QObject* context, Fn fn) : QObject(context), fn_(std::move(fn)), watched_(watched) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override { return fn_(o, e); }

private:
    Fn fn_;
    QPointer<QObject> watched_;
};

// The widgets that get the keys of a control: an editable combo's line edit as well.
QList<QWidget*> KeyTargets(QWidget* w) {
    // The line edit is looked up at the time of the call, so a combo must be made editable before
    // its key or focus handlers are attached.
    QList<QWidget*> targets{w};
    if (auto* combo = qobject_cast<QComboBox*>(w))
        if (combo->lineEdit()) targets << combo->lineEdit();
    return targets;
}

// Gives the character code for KeyPress, or 0 for a key that raises none. Special keys are chosen
// by key code, the others by their text: "a" gives 97, while Ctrl+A, whose text is a control
// character, gives 0.
int AsciiOf(const QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    if (k->text().isEmpty()) return 0;
    const ushort u = k->text().at(0).unicode();
    return (u >= 32 && u != 127) ? u : 0;
}

// Scaling the twips of one pixel keeps fractional positions: at 15 twips a pixel, x = 10.5 gives
// 157.5.
QPointF TwipsOf(const QMouseEvent* m) {
    const QPointF p = m->position();
    return {PixelsToTwips(1) * p.x(), PixelsToTwips(1) * p.y()};
}

} // namespace

// The bits add up: left and right together give 1 + 2 = 3. Other buttons are ignored.
int VbMouseButton(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0)
         | (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

int VbShiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0)
         | (m & Qt::AltModifier ? vbAltMask : 0);
}

// The ranges work because Qt numbers letters, digits and function keys consecutively: F3 gives 112
// + 2 = 114. Keypad digits have the same Qt codes as the main row, so they give the same result.
int VbKeyCode(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

void OnGotFocus(QWidget* widget, QObject* context, std::function<void()> handler) {
    for (QWidget* t : KeyTargets(widget))
        new Filter(t, context, [handler](QObject*, QEvent* e) {
            if (e->type() == QEvent::FocusIn) handler();
            // The widget must still handle the focus change itself, to show its cursor for
            // instance.
            return false;
        });
}

// The handler gets a copy of the character code, and its value afterwards decides: unchanged lets
// the original event through, 0 swallows it, another code sends a new key press in its place. Qt
// runs the filter installed last first, so a KeyDown handler attached after this one can discard a
// key before KeyPress is raised.
void OnKeyPress(QWidget* widget, QObject* context, std::function<void(int&)> handler) {
    for (QWidget* t : KeyTargets(widget)) {
        // Shared by the copies of the lambda, with one flag for each target widget.
        auto replaying = std::make_shared<bool>(false);
        new Filter(t, context, [handler, replaying](QObject* o, QEvent* e) {
            // The replacement passes through this same filter. The flag lets it by; otherwise the
            // handler would be called again for its own result.
            if (e->type() != QEvent::KeyPress || *replaying) return false;
            auto* k = static_cast<QKeyEvent*>(e);
            const int ascii = AsciiOf(k);
            if (!ascii) return false;
            int key = ascii;
            handler(key);
            if (key == ascii) return false;
            if (key == 0) return true;  // discarded
            // Replaced: the control gets the new character instead.
            const QString text = QString(QChar(char16_t(key)));
            // Qt's key codes of the printable Latin-1 characters are their upper-case codes.
            const int code = key == 13 ? int(Qt::Key_Return) : key == 8 ? int(Qt::Key_Backspace)
                           : key == 27 ? int(Qt::Key_Escape) : int(text.at(0).toUpper().unicode());
            // For a handler that sets 98, the event carries the text "b" and the code 66, which is
            // Qt::Key_B. Text boxes insert the text; the code serves widgets that look at the key.
            QKeyEvent replacement(QEvent::KeyPress, code, k->modifiers(), text);
            *replaying = true;
            // sendEvent delivers before it returns, so the event can live on the stack and the
            // flag covers just this delivery.
            QCoreApplication::sendEvent(o, &replacement);
            *replaying = false;
            return true;
        });
    }
}

// Keys without an original code skip the handler and go on to the widget. Setting the code to 0
// discards the key; a change to another value has no effect, because the result is just compared
// with 0.
void OnKeyDown(QWidget* widget, QObject* context, std::function<void(int&, int)> handler) {
    for (QWidget* t : KeyTargets(widget))
        new Filter(t, context, [handler](QObject*, QEvent* e) {
            if (e->type() != QEvent::KeyPress) return false;
            auto* k = static_cast<QKeyEvent*>(e);
            int code = VbKeyCode(k->key());
            if (!code) return false;
            handler(code, VbShiftState(k->modifiers()));
            return code == 0;
        });
}

void OnDblClick(QWidget* widget, QObject* context, std::function<void()> handler) {
    QWidget* target = widget;
    // Lists and other scroll areas receive their mouse events on the viewport, so a filter on the
    // widget itself would miss them.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) target = area->viewport();
    new Filter(target, context, [handler](QObject*, QEvent* e) {
        if (e->type() == QEvent::MouseButtonDblClick) handler();
        return false;
    });
}

namespace {
void OnMouse(QWidget* widget, QObject* context, MouseHandler handler, QEvent::Type type) {
    QWidget* target = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) target = area->viewport();
    // Without tracking, Qt sends move events just while a button is held down.
    if (type == QEvent::MouseMove) target->setMouseTracking(true);
    new Filter(target, context, [handler, type](QObject*, QEvent* e) {
        if (e->type() != type) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        const QPointF p = TwipsOf(m);
        // A press reports the button that went down, a move those being held. Pressing right while
        // left is held gives 2; moving with both held gives 3.
        const int button = VbMouseButton(type == QEvent::MouseButtonPress ? Qt::MouseButtons(m->button()) : m->buttons());
        handler(button, VbShiftState(m->modifiers()), p.x(), p.y());
        return false;
    });
}
} // namespace

void OnMouseDown(QWidget* widget, QObject* context, MouseHandler handler) {
    OnMouse(widget, context, std::move(handler), QEvent::MouseButtonPress);
}

void OnMouseMove(QWidget* widget, QObject* context, MouseHandler handler) {
    OnMouse(widget, context, std::move(handler), QEvent::MouseMove);
}

void OnComboChange(QComboBox* combo, QObject* context, std::function<void()> handler) {
    QObject::connect(combo, &QComboBox::editTextChanged, context, [handler](const QString&) { handler(); });
}

void OnTabClick(QTabWidget* tabs, QObject* context, std::function<void(int)> handler) {
    // currentChanged tells just the new index, so the old one is remembered here, starting with
    // the tab shown when the handler is attached.
    auto previous = std::make_shared<int>(tabs->currentIndex());
    QObject::connect(tabs, &QTabWidget::currentChanged, context, [handler, previous](int now) {
        const int before = *previous;
        *previous = now;
        handler(before);
    });
}

} // namespace platform
