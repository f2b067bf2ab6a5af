#pragma once
// The main window of MervanWin: the toolbar Toolbar1 and the menus of the entries table
// (Entries.h), the wait label lblAguarde, the status bar Stb_geral (user, server and kind,
// mailbox, a panel for work texts, date, time). At its first activation it shows the
// log-on window; Cancel there ends the program, as does closing this window. Other windows
// reach it through MainWindow().

#include "Form.h"
#include "Progress.h"
#include "Toolbar.h"

#include <QHash>
#include <QLabel>
#include <QMenuBar>

namespace mainwin {

class frmPrincipal : public platform::Form {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget* parent = nullptr);
    ~frmPrincipal() override;

    platform::Toolbar* Toolbar1 = nullptr;
    QMenuBar* MenuBar = nullptr;
    QLabel* lblAguarde = nullptr;
    platform::StatusBar* Stb_geral = nullptr;

    // The menu entry of a key of the entries table (mn_cadSeg ...).
    QAction* MenuEntry(const QString& key) const { return menus_.value(key); }
    // lblAguarde as a long run's status: a non-empty text shows it with that caption, an
    // empty one hides it.
    platform::Progress& WaitLabel() { return waitLabel_; }

    // Writes a work text into the status bar's fourth panel and refreshes the bar.
    void SetWorkText(const QString& text);

    // Shows and enables the entries and fills the status bar for the logged-on user.
    void ApplyLogonState();
    // The log-on window at the first activation; tests replace it (true: logged on).
    void SetLogonHandler(std::function<bool(frmPrincipal&)> handler) { logon_ = std::move(handler); }
    bool LoggedOn() const { return loggedOn_; }
    // The program's own main window ends the program when it unloads (tests keep it off).
    void SetEndsProgram(bool on) { endsProgram_ = on; }

    void Toolbar1_ButtonClick(platform::ToolbarButton* Button);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    class LabelProgress final : public platform::Progress {
    public:
        explicit LabelProgress(frmPrincipal& w) : w_(w) {}
        void Status(const QString& text) override;
        void Step(long long, long long) override {}
    private:
        frmPrincipal& w_;
    };

    void BuildMenus();
    LabelProgress waitLabel_{*this};
    QHash<QString, QAction*> menus_;
    std::function<bool(frmPrincipal&)> logon_;
    bool activatedOnce_ = false;
    bool loggedOn_ = false;
    bool endsProgram_ = false;
};

// The program's main window (nullptr before it is made and after it is gone).
frmPrincipal* MainWindow();

// The program's title, on the main window and on every box shown without one.
QString ProgramTitle();

} // namespace mainwin
