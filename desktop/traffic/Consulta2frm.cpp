#include "Consulta2frm.h"

#include "Globals.h"
#include "GridTools.h"
#include "Logviewfrm.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "Paths.h"
#include "ProgramState.h"
#include "Screen.h"
#include "TB.h"
#include "frmCopiar.h"
#include "frmPrincipal.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

using mainwin::AdminUserFlag;
using mainwin::MainWindow;
using mainwin::ReceivedFolderPath;
using mainwin::ShowLogView;
using mainwin::frmPrincipal;

namespace traffic {

using platform::Grid;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString LoadError(const platform::NumberedError& e) { return "Erro: " + QString::number(e.Number()) + ":" + e.Text(); }

} // namespace

Consulta2frm::Consulta2frm(QWidget* parent) : Form(parent) {
    setObjectName("Consulta2frm");
    SetCaption("Consultas");
    auto* top = new QVBoxLayout(this);
    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName("SSPanel1");
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    auto* panel = new QHBoxLayout(SSPanel1);
    panel->addWidget(new QLabel(u(" Parâmetros de seleção"), SSPanel1));
    Frame1 = new QGroupBox(" Status ", SSPanel1);
    Frame1->setObjectName("Frame1");
    auto* options = new QHBoxLayout(Frame1);
    const auto option = [&](const char* name, const char* caption) {
        auto* o = new QRadioButton(u(caption), Frame1);
        o->setObjectName(name);
        options->addWidget(o);
        return o;
    };
    optProntos = option("optProntos", "&Prontos");
    OptEnviados = option("OptEnviados", "&Enviados");
    optRecebidos = option("optRecebidos", "&Recebidos");
    optLog = option("optLog", "Log. Del.");
    // The status options keep their own width; the panel's room is left after them.
    panel->addWidget(Frame1);
    panel->addStretch(1);
    top->addWidget(SSPanel1);
    VS = new Grid(this);
    VS->setObjectName("VS");
    auto* grid = new QHBoxLayout;
    grid->addWidget(VS, 1);
    top->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* tip, QStyle::StandardPixmap icon, const char* caption = "") {
        auto* b = new QPushButton(style()->standardIcon(icon), u(caption), this);
        b->setObjectName(name);
        b->setToolTip(u(tip));
        buttons->addWidget(b);
        return b;
    };
    cmdReEnvia = button("cmdReEnvia", "Reenviar", QStyle::SP_BrowserReload);
    cmdCopiar = button("cmdCopiar", "Copiar", QStyle::SP_DialogSaveButton);
    cmdEliminar = button("cmdEliminar", "Deletar", QStyle::SP_TrashIcon);
    cmdView = button("cmdView", "", QStyle::SP_FileDialogContentsView, "Ver Admin");
    buttons->addStretch(1);
    cmdFechar = button("cmdFechar", "", QStyle::SP_DialogCloseButton, "Fechar");
    top->addLayout(buttons);
    // The destinations of a "Diversos" row, beside the grid (the grid narrows while they
    // show, so they cover none of its columns).
    pnlDestinos = new QFrame(this);
    pnlDestinos->setObjectName("pnlDestinos");
    pnlDestinos->setFrameShape(QFrame::Panel);
    pnlDestinos->setFrameShadow(QFrame::Raised);
    pnlDestinos->setAutoFillBackground(true);
    auto* dest = new QVBoxLayout(pnlDestinos);
    auto* head = new QHBoxLayout;
    Label1 = new QLabel("DESTINOS", pnlDestinos);
    Label1->setObjectName("Label1");
    Command1 = new QPushButton("X", pnlDestinos);
    Command1->setObjectName("Command1");
    Command1->setStyleSheet("color: white; background: red; font-weight: bold;");
    Command1->setFixedWidth(24);
    head->addWidget(Label1, 1);
    head->addWidget(Command1);
    dest->addLayout(head);
    lstDestinos = new QListWidget(pnlDestinos);
    lstDestinos->setObjectName("lstDestinos");
    dest->addWidget(lstDestinos);
    pnlDestinos->setFixedWidth(260);
    grid->addWidget(pnlDestinos);
    pnlDestinos->hide();
    cmdReEnvia->hide();
    cmdCopiar->hide();
    VS->hide();
    resize(900, 520);
    const auto choose = [this](QRadioButton* o, TrafficList list) {
        connect(o, &QRadioButton::toggled, this, [this, list](bool on) {
            if (!on) return;
            if (skipFirstClick_) {
                skipFirstClick_ = false;
                return;
            }
            ChooseList(list);
        });
    };
    choose(optProntos, TrafficList::Prontos);
    choose(OptEnviados, TrafficList::Enviados);
    choose(optRecebidos, TrafficList::Recebidos);
    choose(optLog, TrafficList::LogDel);
    connect(VS, &Grid::Click, this, &Consulta2frm::VS_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &Consulta2frm::cmdEliminar_Click);
    connect(cmdReEnvia, &QPushButton::clicked, this, &Consulta2frm::cmdReEnvia_Click);
    connect(cmdView, &QPushButton::clicked, this, &Consulta2frm::cmdView_Click);
    connect(cmdCopiar, &QPushButton::clicked, this, &Consulta2frm::cmdCopiar_Click);
    connect(Command1, &QPushButton::clicked, this, &Consulta2frm::Command1_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &Consulta2frm::cmdFechar_Click);
}

void Consulta2frm::resizeEvent(QResizeEvent* e) { Form::resizeEvent(e); }

void Consulta2frm::Form_Load() {
    VS->SetMaxRows(0);
    VS->SetDisplayColHeaders(true);
    VS->SetDisplayRowHeaders(true);
    VS->SetRowHeaderDisplay(Grid::DispNumbers);
    VS->SetScrollBars(Grid::ScrollBarsBoth);
    platform::SetScreenMousePointer(platform::vbDefault);
    cmdView->setVisible(AdminUserFlag);
    // Marking the first option loads nothing: the user chooses a list.
    skipFirstClick_ = true;
    optProntos->setChecked(true);
    skipFirstClick_ = false;
    if (frmPrincipal* main = MainWindow()) main->repaint();
    CenterOnScreen();
}

void Consulta2frm::ChooseList(TrafficList list) {
    VS->hide();
    pnlDestinos->hide();
    list_ = list;
    const TrafficButtons b = TrafficButtonsFor(list);
    cmdEliminar->setVisible(b.eliminar);
    cmdCopiar->setVisible(b.copiar);
    cmdReEnvia->setVisible(b.reenvia);
    LoadList();
    VS->show();
}

void Consulta2frm::LoadList() {
    platform::HourglassScope hourglass;
    VS->SetMaxRows(0);
    const QList<TrafficColumn> columns = TrafficColumns(list_);
    VS->SetMaxCols(int(columns.size()));
    QList<double> widths;
    QStringList titles, kinds;
    for (const TrafficColumn& c : columns) {
        widths << c.width;
        titles << c.title;
        kinds << "TE";
    }
    TB::SetGridColumnWidths(*VS, widths);
    TB::SetGridHeaders(*VS, titles);
    TB::SetGridColumnTypes(*VS, kinds);
    db::Recordset rs;
    try {
        rs = MainConnection.Execute(TrafficListSql(list_), {}, db::CursorKind::Static);
    } catch (const platform::NumberedError& e) {
        MsgBox(LoadError(e));
        return;
    }
    if (rs.Eof()) {
        MsgBox(u("Nenhum registro encontrado."));
        return;
    }
    try {
        VS->SetMaxRows(int(rs.RecordCount()));
    } catch (const platform::NumberedError& e) {
        MsgBox(LoadError(e));
    }
    VS->SetReDraw(false);
    const TrafficRowReader reader(list_, rs.FieldNames());
    int row = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++row;
        if (row > VS->MaxRows()) VS->SetMaxRows(row);
        const QStringList cells = reader.Cells(rs);
        for (int c = 0; c < cells.size(); ++c) VS->SetCellText(c + 1, row, cells[c]);
    }
    if (VS->MaxRows() > 0) platform::LockRows(*VS, 1, VS->MaxRows());
    VS->SetReDraw(true);
    VS->WidenColumnsToContents();
}

void Consulta2frm::VS_Click(int Col, int Row) {
    Q_UNUSED(Col);
    if (Row < 1) return;
    if (list_ != TrafficList::Prontos && list_ != TrafficList::Enviados) return;
    if (VS->CellText(DestinationColumn(list_), Row) != "Diversos") {
        pnlDestinos->hide();
        return;
    }
    QStringList names;
    try {
        names = DestinationNames(MainConnection, list_, VS->CellText(ReferenceColumn(list_), Row));
    } catch (const platform::NumberedError& e) {
        pnlDestinos->hide();
        MsgBox(LoadError(e));
        return;
    }
    lstDestinos->clear();
    lstDestinos->addItems(names);
    pnlDestinos->setVisible(!names.isEmpty());
    if (!names.isEmpty()) pnlDestinos->raise();
}

void Consulta2frm::cmdEliminar_Click() {
    if (MsgBox("Deseja realmente apagar este(s) registro(s). Digite sim para confirmar ou não para cancelar.",
               MsgButtons::YesNo, MsgIcon::Question, "Confirme...") == platform::vbNo) {
        platform::SetScreenMousePointer(platform::vbDefault);
        return;
    }
    if (VS->MaxRows() < 1 || list_ == TrafficList::None) {
        MsgBox(u("Não existem registros para serem eliminados!"), MsgButtons::OK, MsgIcon::Information, "Aviso");
        return;
    }
    if (list_ == TrafficList::LogDel) {
        pnlDestinos->hide();
        return;
    }
    const platform::GridSelection sel = platform::Selection(*VS);
    // A whole-sheet (or whole-column) selection deletes nothing on any list; "Prontos"
    // takes whole rows only.
    if (sel.row < 1 || sel.IsWholeGrid() || (list_ == TrafficList::Prontos && !sel.IsWholeRows())) {
        platform::SetScreenMousePointer(platform::vbDefault);
        return;
    }
    const int column = VS->ActiveCol();
    QList<TrafficRow> rows;
    for (int r = sel.row; r <= sel.row2; ++r) {
        TrafficRow row;
        row.reference = VS->CellText(ReferenceColumn(list_), r);
        if (list_ == TrafficList::Recebidos) row.fileName = VS->CellText(kReceivedFileColumn, r);
        if (list_ == TrafficList::Prontos) row.fileName = VS->CellText(kEnvelopeColumn, r);
        rows << row;
    }
    const DeleteOutcome out = DeleteTrafficRows(MainConnection, list_, rows, CurrentUser, ReceivedFolderPath,
                                                platform::AppPath("OUTBOX"));
    if (!out.ok) {
        MsgBox(out.message, MsgButtons::OK, MsgIcon::Critical, "Erro");
        return;
    }
    platform::DeleteRows(*VS, sel.row, sel.row2);
    VS->ClearBlockSelection();
    VS->setFocus();
    VS->repaint();
    VS->SetCol(column);
    pnlDestinos->hide();
}

void Consulta2frm::cmdReEnvia_Click() {
    const platform::GridSelection sel = platform::Selection(*VS);
    QStringList refs;
    if (sel.row >= 1)
        for (int r = sel.row; r <= sel.row2; ++r) refs << VS->CellText(ReferenceColumn(TrafficList::Enviados), r);
    const ResendOutcome out = ResendTrafficRows(MainConnection, refs);
    if (out.failed) {
        platform::SetScreenMousePointer(platform::vbDefault);
        setEnabled(true);
    }
    MsgBox(out.message);
    pnlDestinos->hide();
}

void Consulta2frm::cmdView_Click() {
    const platform::GridSelection sel = platform::Selection(*VS);
    const int row = std::max(1, sel.row);
    const QString name = VS->MaxRows() >= row ? VS->CellText(kReceivedNameColumn, row) : QString();
    const QString reference = VS->MaxRows() >= row ? VS->CellText(ReferenceColumn(list_), row) : QString();
    const ViewOutcome out = ViewReceivedFile(MainConnection, list_, name, reference, ReceivedFolderPath);
    if (!out.path.isEmpty()) {
        setEnabled(false);
        ShowLogView(out.path, this, 2500, 1030);
        setEnabled(true);
        return;
    }
    if (out.title == "Erro") MsgBox(out.message, MsgButtons::OK, MsgIcon::Critical, out.title);
    else MsgBox(out.message, MsgButtons::OK, MsgIcon::None, out.title);
}

void Consulta2frm::cmdCopiar_Click() {
    setEnabled(false);
    const platform::GridSelection sel = platform::Selection(*VS);
    const int row = std::max(1, sel.row);
    if (VS->MaxRows() >= row) {
        VS->SetActiveCell(kReceivedNameColumn, row);
        frmCopiar copy(VS->CellText(kReceivedNameColumn, row), VS->CellText(kProducedPathColumn, row));
        copy.ShowModal(this);
    }
    platform::SetScreenMousePointer(platform::vbDefault);
    setEnabled(true);
}

} // namespace traffic
