#pragma once
// The base of every window: the life of a form as the windows were designed on it.
//
//  - Load runs once, before the form is first shown (or at LoadForm()).
//  - Activate runs each time the form becomes the program's active form: its first showing,
//    a click on it (real display), and whenever a modal form it opened closes (queued, so
//    the code after its ShowModal runs first). Qt does not raise the last one itself
//    (offscreen it raises none), so the forms keep their own stack of active forms.
//    Deactivate runs on the form that stops being active.
//  - QueryUnload(Cancel, UnloadMode) runs before a form unloads (close box, Unload(), the
//    program ending); a Cancel other than 0 keeps it. Then Unload(Cancel) runs and can keep
//    it too. An unloaded form is hidden; it can be loaded and shown again.
//  - ShowModal(owner) shows the form above its owner and returns when it is unloaded or
//    hidden; the owner gets Activate again.
//  - Left/Top/Width/Height are in twips (15 to a pixel), as the layouts give them.

#include <QAbstractButton>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace platform {

enum UnloadModeCode { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs Load unless it ran already.
    void LoadForm();
    bool IsLoaded() const { return loaded_; }
    // Shows the form modeless (owner: the form it stays above).
    void ShowForm(QWidget* owner = nullptr);
    // Shows the form modally above its owner; returns when it is unloaded or hidden.
    void ShowModal(QWidget* owner = nullptr);
    bool IsModal() const { return loop_ != nullptr; }
    // Unloads the form from code (UnloadMode vbFormCode); false when a handler kept it.
    bool Unload();
    // Hides the form without unloading it (a modal show returns).
    void HideForm();

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Geometry in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top, double width = -1, double height = -1);
    // Centres the form on its screen (StartUpPosition centre screen).
    void CenterOnScreen();

    // The button that Enter presses (unless the focus is on another button of the form,
    // which Enter presses instead) and the one that Esc presses; either may be none. A
    // hidden or disabled button is not pressed.
    void SetDefaultButton(QAbstractButton* button);
    void SetCancelButton(QAbstractButton* button);
    QAbstractButton* DefaultButton() const { return default_; }
    QAbstractButton* CancelButton() const { return cancel_; }
    // Presses the cancel button as Esc does; false when there is none to press.
    bool PressCancel();

    // The program's active form (nullptr when none).
    static Form* ActiveForm();
    // Raises Activate again when this is the active form: a window that is no Form (a
    // QDialog such as the find dialog) that the form showed modally has closed.
    void Reactivate();

signals:
    void Loaded();
    void Activated();
    void Deactivated();
    void Unloaded();

protected:
    // The event handlers of a form; the defaults do nothing.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { Q_UNUSED(Cancel); Q_UNUSED(UnloadMode); }
    virtual void Form_Unload(int& Cancel) { Q_UNUSED(Cancel); }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool TryUnload(int mode);
    void BecomeActive();
    void LeaveActive();
    void PrepareShow(QWidget* owner);

    bool loaded_ = false;
    bool unloading_ = false;
    QEventLoop* loop_ = nullptr;
    QPointer<QWidget> owner_;
    QPointer<QAbstractButton> default_;
    QPointer<QAbstractButton> cancel_;
};

} // namespace platform
