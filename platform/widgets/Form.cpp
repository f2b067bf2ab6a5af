#include "Form.h"

#include "Screen.h"
#include "TypedCombos.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace platform {

namespace {
// The forms in the order they became active; the last one is the active form.
std::vector<QPointer<Form>>& ActiveStack() {
    static std::vector<QPointer<Form>> stack;
    return stack;
}
void Prune() {
    auto& s = ActiveStack();
    s.erase(std::remove_if(s.begin(), s.end(), [](const QPointer<Form>& f) { return f.isNull() || !f->isVisible(); }), s.end());
}
} // namespace

Form::Form(QWidget* parent) : QWidget(parent, parent ? Qt::Window : Qt::WindowFlags()) {
    // Every editable combo box of the program keeps exactly what is typed.
    KeepTypedComboText();
}

Form::~Form() {
    auto& s = ActiveStack();
    s.erase(std::remove(s.begin(), s.end(), QPointer<Form>(this)), s.end());
    if (loop_) loop_->quit();
}

Form* Form::ActiveForm() {
    auto& s = ActiveStack();
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (*it && (*it)->isVisible()) return *it;
    return nullptr;
}

void Form::LoadForm() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
    emit Loaded();
}

void Form::PrepareShow(QWidget* owner) {
    if (owner && owner != parentWidget()) {
        owner_ = owner;
        setParent(owner, windowFlags() | Qt::Window);
    }
    LoadForm();
}

void Form::ShowForm(QWidget* owner) {
    PrepareShow(owner);
    if (!loaded_) return;  // Load unloaded it
    show();
    BecomeActive();
}

void Form::ShowModal(QWidget* owner) {
    PrepareShow(owner);
    if (!loaded_ || loop_) return;
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    show();
    BecomeActive();
    QEventLoop loop;
    loop_ = &loop;
    QPointer<Form> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self) return;
    loop_ = nullptr;
    setWindowModality(Qt::NonModal);
}

void Form::BecomeActive() {
    Prune();
    Form* previous = ActiveForm();
    if (previous == this) return;
    if (previous) previous->LeaveActive();
    ActiveStack().push_back(this);
    Form_Activate();
    emit Activated();
}

void Form::Reactivate() {
    if (ActiveForm() != this) return;
    Form_Activate();
    emit Activated();
}

void Form::LeaveActive() {
    Form_Deactivate();
    emit Deactivated();
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // This form no longer counts as visible here: look at the top of the stack itself.
    bool wasActive = false;
    for (auto it = ActiveStack().rbegin(); it != ActiveStack().rend(); ++it) {
        if (!*it || (*it != this && !(*it)->isVisible())) continue;
        wasActive = *it == this;
        break;
    }
    auto& s = ActiveStack();
    s.erase(std::remove(s.begin(), s.end(), QPointer<Form>(this)), s.end());
    if (loop_) loop_->quit();
    if (wasActive) {
        LeaveActive();
        // The form under it (its owner, for a modal form) is active again.
        // The form under it (its owner, for a modal form) is active again, once the code
        // that showed the closed form has gone on (after its ShowModal returned).
        Prune();
        if (Form* next = ActiveForm())
            QTimer::singleShot(0, next, [next] { next->Reactivate(); });
    }
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // On a real display a click on another form of the program makes it the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !unloading_) {
        Form* current = ActiveForm();
        if (current != this && !(current && current->IsModal())) BecomeActive();
    }
}

bool Form::TryUnload(int mode) {
    if (unloading_) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    unloading_ = true;
    hide();
    loaded_ = false;
    unloading_ = false;
    emit Unloaded();
    return true;
}

bool Form::Unload() { return TryUnload(vbFormCode); }

void Form::HideForm() { hide(); }

void Form::SetDefaultButton(QAbstractButton* button) {
    if (auto* old = qobject_cast<QPushButton*>(default_.data())) old->setDefault(false);
    default_ = button;
    // Drawn as the default button.
    if (auto* b = qobject_cast<QPushButton*>(button)) b->setDefault(true);
}

namespace {
bool Pressable(const QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); }
} // namespace

namespace {
// Esc in any control of a form presses the form's cancel button before the control sees the
// key (a list box would take it for its search); an open list or completer is a window
// of its own and keeps its Esc.
class EscapeFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier)) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* form = widget ? qobject_cast<Form*>(widget->window()) : nullptr;
        return form && form->PressCancel();
    }
};
} // namespace

void Form::SetCancelButton(QAbstractButton* button) {
    cancel_ = button;
    static EscapeFilter* filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new EscapeFilter;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

bool Form::PressCancel() {
    if (!Pressable(cancel_)) return false;
    cancel_->click();
    return true;
}

// Enter reaches the form when the control with the focus leaves it (a text box does; a
// multi-line box or a grid keeps it for itself).
void Form::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused && focused->window() == this && Pressable(focused)) {
            focused->click();
            return;
        }
        if (Pressable(default_)) {
            default_->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event) {
    if (unloading_) { event->accept(); return; }
    if (TryUnload(vbFormControlMenu)) event->accept();
    else event->ignore();
}

double Form::Left() const { return PixelsToTwips(x()); }
double Form::Top() const { return PixelsToTwips(y()); }
double Form::Width() const { return PixelsToTwips(width()); }
double Form::Height() const { return PixelsToTwips(height()); }
void Form::SetLeft(double twips) { move(TwipsToPixels(twips), y()); }
void Form::SetTop(double twips) { move(x(), TwipsToPixels(twips)); }
void Form::SetWidth(double twips) { resize(TwipsToPixels(twips), height()); }
void Form::SetHeight(double twips) { resize(width(), TwipsToPixels(twips)); }

void Form::Move(double left, double top, double width, double height) {
    move(TwipsToPixels(left), TwipsToPixels(top));
    if (width >= 0) resize(TwipsToPixels(width), height >= 0 ? TwipsToPixels(height) : this->height());
}

void Form::CenterOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace platform
