/*
 * Builds the main window from the table MainEntries(): toolbar entries become buttons, and those
 * neither toolbar nor inner become menu actions, both under the entry's key. A click on a button
 * or an action ends in OpenEntry with that key, and ApplyLogonState uses the same keys to show and
 * enable them. That method runs at the end of the constructor, while nobody is logged on and
 * everything is disabled, and again from Form_Activate after a successful log-on. The status bar
 * panels are filled there from the global user, server and mailbox values.
 */
#include "frmPrincipal.h"

#include "Database.h"
#include "Entries.h"
#include "FirstActivation.h"
#include "ProgramState.h"
#include "Screen.h"
#include "frmLogon.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

namespace mainwin {

namespace {

// A QPointer goes null by itself when the window is destroyed, so MainWindow() then gives nullptr
// without the destructor having to reset it.
QPointer<frmPrincipal> theMainWindow;

QStyle::StandardPixmap IconOf(const QString& key)
{
    using namespace entrykey;
    if (key == kConnection) return QStyle::SP_DriveNetIcon;
    if (key == kSelect) return QStyle::SP_FileDialogNewFolder;
    if (key == kQuery) return QStyle::SP_FileDialogContentsView;
    if (key == kLog) return QStyle::SP_FileDialogDetailedView;
    if (key == kRemoteConfig) return QStyle::SP_BrowserReload;
    if (key == kConnectionConfig) return QStyle::SP_ComputerIcon;
    if (key == kUsers) return QStyle::SP_DirHomeIcon;
    return QStyle::SP_FileIcon;
}

// Gives an empty string for a value outside the listed kinds. ApplyLogonState puts the name in
// brackets after the server, as in "Servidor: local (Access)".
QString KindName()
{
    switch (CurrentDbKind()) {
    case DbKind::PostgreSql: return QStringLiteral("PostgreSQL");
    case DbKind::Oracle: return QStringLiteral("Oracle");
    case DbKind::Access: return QStringLiteral("Access");
    case DbKind::SqlServer: return QStringLiteral("SQL Server");
    case DbKind::SqlServer2005: return QStringLiteral("SQL Server 2005");
    case DbKind::SqlServer2008: return QStringLiteral("SQL Server 2008");
    }
    return {};
}

} // namespace

frmPrincipal* MainWindow() { return theMainWindow.data(); }

QString ProgramTitle() { return QStringLiteral("MervanWin"); }

// The label is changed before DoEvents, so events handled there already meet it in its new state.
// raise() puts it above its siblings in the body, which could otherwise cover it.
void frmPrincipal::LabelProgress::Status(const QString& text)
{
    if (text.isEmpty()) {
        w_.lblAguarde->hide();
    } else {
        w_.lblAguarde->setText(text);
        w_.lblAguarde->show();
        w_.lblAguarde->raise();
    }
    platform::DoEvents();
}

frmPrincipal::frmPrincipal(QWidget* parent) : platform::Form(parent)
{
    // Set first, so code called further down the constructor already gets this window from
    // MainWindow(). The control pointers are still null at this point.
    theMainWindow = this;
    setObjectName("frmPrincipal");
    SetCaption(ProgramTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    Toolbar1 = new platform::Toolbar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const MainEntry& e : MainEntries())
        if (e.toolbar) Toolbar1->Add(e.key, e.tip, platform::tbrDefault, style()->standardIcon(IconOf(e.key)), e.tip);
    layout->addWidget(Toolbar1);

    auto* body = new QWidget(this);
    body->setObjectName("fraCorpo");
    body->setMinimumSize(600, 300);
    // The label is a child of the body but in no layout, hence the fixed geometry below. It ends
    // at 200 + 260 = 460 across and 130 + 28 = 158 down, inside the body's minimum of 600 by 300.
    lblAguarde = new QLabel(QString::fromUtf8("Aguarde. Processando..."), body);
    lblAguarde->setObjectName("lblAguarde");
    lblAguarde->setStyleSheet("QLabel { background: red; color: yellow; font-weight: bold; padding: 4px; }");
    lblAguarde->setGeometry(200, 130, 260, 28);
    lblAguarde->setAlignment(Qt::AlignCenter);
    lblAguarde->hide();
    layout->addWidget(body, 1);

    Stb_geral = new platform::StatusBar(this);
    Stb_geral->setObjectName("Stb_geral");
    // The order of these calls fixes the panel numbers, which count from 1: the user is Panel(1),
    // the work text Panel(4). A panel inserted in between shifts the numbers used in SetWorkText
    // and ApplyLogonState.
    Stb_geral->AddPanel("usuario", QString(), platform::sbrText, 2200);
    Stb_geral->AddPanel("servidor", QString(), platform::sbrText, 3400);
    Stb_geral->AddPanel("caixa", QString(), platform::sbrText, 2400);
    Stb_geral->AddPanel("trabalho", QString(), platform::sbrText, 3000, true);
    Stb_geral->AddPanel("data", QString(), platform::sbrDate, 1300);
    Stb_geral->AddPanel("hora", QString(), platform::sbrTime, 900);
    layout->addWidget(Stb_geral);

    // The toolbar, the status bar and the menus must exist before ApplyLogonState below, which
    // looks up its buttons, panels and actions.
    BuildMenus();
    connect(Toolbar1, &platform::Toolbar::ButtonClick, this, &frmPrincipal::Toolbar1_ButtonClick);
    resize(900, 520);
    ApplyLogonState();
}

frmPrincipal::~frmPrincipal() = default;

void frmPrincipal::BuildMenus()
{
    using namespace entrykey;
    QMenu* registries = MenuBar->addMenu("&Cadastros");
    QMenu* queries = MenuBar->addMenu("C&onsultas");
    QMenu* reports = MenuBar->addMenu(QString::fromUtf8("&Relatórios"));
    QMenu* system = MenuBar->addMenu("&Sistema");
    // Holds the submenus made so far. A parent must therefore come before its children in
    // MainEntries(); a child met earlier lands in the top-level menu chosen from its own key.
    QHash<QString, QMenu*> subMenus;
    for (const MainEntry& e : MainEntries()) {
        // Skipped entries get no action in menus_, so MenuEntry() returns nullptr for their keys
        // and ApplyLogonState passes over the inner ones.
        if (e.toolbar || e.inner) continue;
        QMenu* menu = e.key == kPartyConnections ? queries
                      : e.key == kReports        ? reports
                      : (e.key == kProperties || e.key == kAbout) ? system
                                                                  : registries;
        if (!e.parent.isEmpty()) menu = subMenus.value(e.parent, menu);
        QAction* action = nullptr;
        if (HasSubEntries(e.key)) {
            QMenu* sub = menu->addMenu(e.tip);
            sub->setObjectName(e.key);
            subMenus.insert(e.key, sub);
            // The submenu's own action stands for the entry, so hiding or disabling it in
            // ApplyLogonState takes the whole submenu with it.
            action = sub->menuAction();
        } else {
            action = menu->addAction(e.tip);
        }
        action->setObjectName(e.key);
        menus_.insert(e.key, action);
        const QString key = e.key;
        connect(action, &QAction::triggered, this, [this, key] { OpenEntry(key, this); });
    }
}

void frmPrincipal::Toolbar1_ButtonClick(platform::ToolbarButton* Button)
{
    if (Button) OpenEntry(Button->Key(), this);
}

void frmPrincipal::SetWorkText(const QString& text)
{
    Stb_geral->Panel(4)->SetText(text);
    Stb_geral->Refresh();
}

void frmPrincipal::ApplyLogonState()
{
    for (const MainEntry& e : MainEntries()) {
        // Visibility does not depend on the log-on, but enabling does: before it, entries can be
        // seen and not used.
        const bool visible = EntryVisible(e);
        const bool enabled = loggedOn_ && EntryEnabled(e);
        if (e.toolbar) {
            platform::ToolbarButton* b = Toolbar1->Button(e.key);
            b->SetVisible(visible);
            b->SetEnabled(enabled);
        } else if (QAction* a = menus_.value(e.key)) {
            a->setVisible(visible);
            a->setEnabled(enabled);
        }
    }
    Stb_geral->Panel(1)->SetText(CurrentUser.isEmpty() ? QString() : QString::fromUtf8("Usuário: ") + CurrentUser);
    // Empty only while there is neither a server name nor a log-on. Once logged on without a name,
    // the server is shown as "local".
    Stb_geral->Panel(2)->SetText(ServerName.isEmpty() && !loggedOn_ ? QString()
                                 : "Servidor: " + (ServerName.isEmpty() ? QStringLiteral("local") : ServerName) +
                                       " (" + KindName() + ")");
    Stb_geral->Panel(3)->SetText(MailboxId.isEmpty() ? QString() : "Caixa Postal: " + MailboxId);
    Stb_geral->Refresh();
}

void frmPrincipal::Form_Load() {}

void frmPrincipal::Form_Activate()
{
    // The flag is set before the log-on window opens, so an activation that arrives during or
    // after it returns here and cannot ask a second time.
    if (activatedOnce_) return;
    activatedOnce_ = true;
    const bool ok = logon_ ? logon_(*this) : ShowLogonWindow(this);
    if (!ok) {
        Unload();
        return;
    }
    loggedOn_ = true;
    // Runs before ApplyLogonState, which then shows the user, server and mailbox as these steps
    // leave them.
    RunFirstActivation();
    ApplyLogonState();
}

// Cancel is left as it came, so this window never refuses to unload. The quit is queued, so it
// takes effect from the event loop after the current unload has returned.
void frmPrincipal::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    // Unloading the main window ends the program.
    if (endsProgram_ && qApp) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace mainwin
