/*
 * Builds the scheduler's monitor window, its fatal error window and its tray icon, and ties them
 * to the tick through callbacks. The state shown lives in MonitorModel: the windows copy from it
 * when the modelChanged hook or a button asks for a refresh. SchedulerWindows owns the monitor and
 * the tray icon, and Window() hands out lambdas that point back to it, so it has to outlive the
 * SchedulerWindow it returns. A fatal error opens frmErro modally on top of the monitor, and the
 * button handlers stop the scheduler or recompute the next run.
 */
#include "SchedulerWindows.h"

#include "Clock.h"
#include "IniFile.h"
#include "RunRecord.h"
#include "SchedulerState.h"
#include "Tick.h"
#include "Tray.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Draws the icon at run time, so no image file is needed: red for Error, amber for Busy, green for
// any other state.
QIcon Picture(TrayPicture p) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(p == TrayPicture::Error ? QColor(200, 30, 30) : p == TrayPicture::Busy ? QColor(230, 170, 0) : QColor(30, 140, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 28, 28);
    painter.setPen(Qt::white);
    painter.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return QIcon(pm);
}
} // namespace

// Turns Qt's activation reasons into the mouse messages that TrayMouseMessage works with. Reasons
// without a counterpart, such as a middle click, become 0.
int TrayMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger: return kTrayLeftDown;
    case QSystemTrayIcon::DoubleClick: return kTrayLeftDoubleClick;
    case QSystemTrayIcon::Context: return kTrayRightDown;
    default: return 0;
    }
}

frmMonitora::frmMonitora(MonitorModel& model) : model_(model) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(this);
    lblHora = new QLabel(this);
    lblProx = new QLabel(this);
    lblCod = new QLabel(this);
    lblCd_Operacao = new QLabel(this);
    for (QLabel* l : {Label1, lblHora, lblProx, lblCod, lblCd_Operacao}) top->addWidget(l);
    v->addLayout(top);
    auto* current = new QHBoxLayout;
    lbHorarioAtual = new QLabel(this);
    lbDescAtual = new QLabel(this);
    current->addWidget(lbHorarioAtual);
    current->addWidget(lbDescAtual, 1);
    v->addLayout(current);
    list = new QListView(this);
    list->setModel(&mirror_);
    v->addWidget(list);
    Frame1 = new QGroupBox(this);
    auto* f = new QVBoxLayout(Frame1);
    f->addWidget(new QLabel(QString::fromUtf8("Informe o nome do computador ou o IP do computador que esta executando o Banco "
                                              "de Dados do Mervan. Se não souber, pergunte ao seu administrador de rede."),
                            Frame1));
    optMeuComp = new QRadioButton(QString::fromUtf8("O meu computador é o servidor do Banco de Dados"), Frame1);
    optOutroComp = new QRadioButton(QStringLiteral("Outro computador da rede :"), Frame1);
    txtServer = new QLineEdit(Frame1);
    // Starts disabled because neither option is chosen yet; the toggled signal of optOutroComp
    // connected below switches it on and off.
    txtServer->setEnabled(false);
    cmdServer = new QPushButton(QStringLiteral("OK"), Frame1);
    // The element type is spelled out because the pointers have different classes and a plain
    // braced list could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{optMeuComp, optOutroComp, txtServer, cmdServer}) f->addWidget(w);
    Frame1->hide();
    v->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    cmdMinimizar = new QPushButton(QStringLiteral("Minimizar"), this);
    cmdDesativar = new QPushButton(QStringLiteral("Desativar"), this);
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    for (QPushButton* b : {cmdMinimizar, cmdDesativar, cmdRefresh}) {
        b->setToolTip(b->text());
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    Sb1Panel2 = new QLabel(this);
    v->addWidget(Sb1Panel2);
    // Choosing another computer lets its name be typed.
    connect(optOutroComp, &QRadioButton::toggled, txtServer, &QLineEdit::setEnabled);
    connect(cmdServer, &QPushButton::clicked, this, &frmMonitora::cmdServer_Click);
    // Hides instead of closing, so the question asked on closing does not come up.
    connect(cmdMinimizar, &QPushButton::clicked, this, [this] { hide(); });
    AttachLogMirror(&mirror_);
    setWindowIcon(Picture(TrayPicture::Idle));
}

frmMonitora::~frmMonitora() {
    // The log must not keep a pointer to a mirror that is about to be destroyed. The comparison
    // leaves alone a mirror that another window has attached since.
    if (AttachedLogMirror() == &mirror_) AttachLogMirror(nullptr);
}

void frmMonitora::Refresh() {
    Label1->setText(model_.Label1);
    lblHora->setText(model_.lblHora);
    lblProx->setText(model_.lblProx);
    lblCod->setText(model_.lblCod);
    lblCd_Operacao->setText(model_.lblCd_Operacao);
    lbHorarioAtual->setText(model_.lbHorarioAtual);
    lbDescAtual->setText(model_.lbDescAtual);
    Sb1Panel2->setText(model_.statusPanel2);
    // An empty caption in the model means none has been set, and the window keeps the title it
    // has.
    if (!model_.caption.isEmpty()) SetCaption(model_.caption);
    Frame1->setVisible(model_.frame1Visible);
    setWindowIcon(Picture(model_.picture));
}

void frmMonitora::TrayActivated(QSystemTrayIcon::ActivationReason reason) {
    const int msg = TrayMouseMessage(TrayMessageOf(reason) * 15.0);
    // Results 1 and 2 bring the window back, also from its minimized state; any other result is
    // ignored.
    if (msg == 1 || msg == 2) showNormal();
}

// Setting Cancel to 1 keeps the window alive: a refused close only hides it, and the tray icon can
// show it again. With no closeRequest installed the close goes ahead.
void frmMonitora::Form_QueryUnload(int& Cancel, int UnloadMode) {
    Q_UNUSED(UnloadMode);
    if (closeRequest && !closeRequest()) {
        hide();
        Cancel = 1;
    }
}

void frmMonitora::cmdServer_Click() {
    ChooseServer(optMeuComp->isChecked(), optOutroComp->isChecked(), txtServer->text(), DatabaseServerName);
    // The model's flag has to be cleared along with the frame, otherwise the next Refresh would
    // show the frame again.
    model_.frame1Visible = false;
    Frame1->hide();
}

frmErro::frmErro(MonitorModel& model, const QString& error, std::function<void()> errorPicture)
    : model_(model), errorPicture_(std::move(errorPicture)) {
    SetCaption(QStringLiteral("Erro do Sistema."));
    auto* v = new QVBoxLayout(this);
    lblHora = new QLabel(this);
    lblErro = new QLabel(error, this);
    lblErro->setStyleSheet(QStringLiteral("background:#c00000;color:white;font-weight:bold;font-size:14pt"));
    lblErro->setWordWrap(true);
    lblInstrucao = new QLabel(this);
    lblInstrucao->setWordWrap(true);
    lblSaida = new QLabel(QStringLiteral("E"), this);
    lblSaida->hide();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setStyleSheet(QStringLiteral("background:#20a040"));
    v->addWidget(new QLabel(QStringLiteral("HORARIO ATUAL"), this));
    v->addWidget(lblHora);
    v->addWidget(new QLabel(QStringLiteral("MENSAGEM"), this));
    v->addWidget(lblErro);
    v->addWidget(new QLabel(QString::fromUtf8("INSTRUÇÃO"), this));
    v->addWidget(lblInstrucao);
    v->addWidget(cmdOk);
    Timer1 = new QTimer(this);
    // Drives nothing but the clock label, once a second, and does not run until Form_Activate
    // starts it.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this,
            [this] { lblHora->setText(platform::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Unload(); });
    setWindowIcon(Picture(TrayPicture::Error));
}

void frmErro::Form_Activate() {
    // Set before the callback, because TrayAdd draws the tray icon from model_.picture and would
    // otherwise show the old colour.
    model_.picture = TrayPicture::Error;
    if (errorPicture_) errorPicture_();
    SetCaption("ERRO DO SISTEMA. " + platform::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The default goes into the shared InstructionText itself, so it remains there after this
    // window has closed.
    if (InstructionText.isEmpty()) InstructionText = QString::fromUtf8("Contatar analista responsável.");
    lblInstrucao->setText(CurrentRoutineName + "-" + InstructionText + " SQL : " + LastSqlText);
    // Filled by hand once, since the timer's first timeout comes a second later.
    lblHora->setText(platform::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    Timer1->start();
    CenterOnScreen();
}

SchedulerWindows::SchedulerWindows(MonitorModel& model) : model_(model), monitor_(model) {
    QObject::connect(&tray_, &QSystemTrayIcon::activated, &monitor_, &frmMonitora::TrayActivated);
}

SchedulerWindows::~SchedulerWindows() = default;

// Takes the picture the model holds at this moment. A later change of model_.picture reaches the
// tray icon with the next call, not by itself. Tips longer than 63 characters are cut.
void SchedulerWindows::TrayAdd(const QString& tip) {
    tray_.setIcon(Picture(model_.picture));
    tray_.setToolTip(tip.left(63));
    tray_.show();
}

SchedulerWindow SchedulerWindows::Window() {
    SchedulerWindow w;
    w.windowed = true;
    w.hooks.trayAdd = [this](const QString& tip) { TrayAdd(tip); };
    w.hooks.trayRemove = [this] { tray_.hide(); };
    w.hooks.modelChanged = [this] { monitor_.Refresh(); };
    w.showMonitor = [this] {
        monitor_.Refresh();
        monitor_.LoadForm();
        // In the notification area the window stays hidden until the icon is clicked.
        if (!QSystemTrayIcon::isSystemTrayAvailable()) monitor_.ShowForm();
    };
    w.showFatal = [this](const QString& error) {
        // The callback runs when the box is activated: it turns the monitor's icon red, then hides
        // the tray icon and puts it up again with the error picture.
        frmErro box(model_, error, [this] {
            monitor_.setWindowIcon(Picture(TrayPicture::Error));
            tray_.hide();
            TrayAdd(QStringLiteral("Scheduler Mervan"));
        });
        // Blocks until the box is closed, so the tray icon stays for as long as the error is on
        // screen.
        box.ShowModal(&monitor_);
        tray_.hide();
    };
    // Comes after the hooks and showFatal are filled in, because the handlers keep copies of them:
    // a member set later would not reach the buttons.
    WireButtons(w);
    return w;
}

void SchedulerWindows::WireButtons(const SchedulerWindow& window) {
    // Drops the handlers of an earlier Window() call, which would otherwise run a second time on
    // each click. The Minimizar and server buttons keep their connections.
    QObject::disconnect(monitor_.cmdDesativar, nullptr, &monitor_, nullptr);
    QObject::disconnect(monitor_.cmdRefresh, nullptr, &monitor_, nullptr);
    // Copies the hooks, since the window passed in may be gone by the time of the click.
    QObject::connect(monitor_.cmdDesativar, &QPushButton::clicked, &monitor_, [hooks = window.hooks] {
        // Clicked in a programme run's pauses: the step in progress ends, the run closes and
        // the tick shuts down, as at a termination signal.
        if (TickInProgress()) {
            RequestStop();
            return;
        }
        DesativarClick(hooks);
        EndScheduler(0);
    });
    QObject::connect(monitor_.cmdRefresh, &QPushButton::clicked, &monitor_, [this, window] {
        const QString error = cmdRefresh_Click(model_);
        monitor_.Refresh();
        if (!error.isEmpty()) {
            if (window.showFatal) window.showFatal(error);
            EndScheduler(1);
        }
        // cmdRefresh_Click sets timerOn in the model; this carries the flag over to the real
        // timer.
        SyncMonitorTimer();
    });
    // Answering false makes Form_QueryUnload hide the window and cancel the close; consent ends
    // the scheduler with code 0.
    monitor_.closeRequest = [hooks = window.hooks] {
        if (!AnswerCloseRequest(hooks)) return false;
        EndScheduler(0);
    };
}
