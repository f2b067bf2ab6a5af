#include "frmAtrasada.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "MsgBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

frmAtrasada::frmAtrasada(OverdueList* monitorList, std::function<void()> desativar, QWidget* owner)
    : platform::Form(owner), monitorList_(monitorList), desativar_(std::move(desativar)) {
    // Fixed border, no minimise or maximise button, no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString::fromUtf8("Programações Atrasadas do dia"));
    grdAtrasados = new platform::Grid(this);
    grdAtrasados->SetMaxCols(3);
    grdAtrasados->SetMaxRows(0);
    const char* headers[] = {"Código", "Hora", "OK"};
    for (int c = 1; c <= 3; ++c) grdAtrasados->SetCellText(c, 0, QString::fromUtf8(headers[c - 1]));
    grdAtrasados->SetOperationMode(platform::Grid::OperationModeReadOnly);
    cmdIniciar = new QPushButton(QStringLiteral("&Iniciar"), this);
    cmdDesativar = new QPushButton(QStringLiteral("&Desativar"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdIniciar);
    buttons->addWidget(cmdDesativar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdAtrasados);
    layout->addLayout(buttons);
    setFixedSize(360, 280);

    connect(grdAtrasados, &platform::Grid::Click, this, &frmAtrasada::grdAtrasados_Click);
    connect(cmdIniciar, &QPushButton::clicked, this, &frmAtrasada::cmdIniciar_Click);
    connect(cmdDesativar, &QPushButton::clicked, this, &frmAtrasada::cmdDesativar_Click);
}

void frmAtrasada::SetRows(const QList<OverdueRow>& rows) {
    grdAtrasados->SetMaxRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grdAtrasados->SetCellText(1, r + 1, rows[r].program);
        grdAtrasados->SetCellText(2, r + 1, rows[r].time);
        grdAtrasados->SetCellText(3, r + 1, rows[r].choice);
    }
}

QList<OverdueRow> frmAtrasada::Rows() const {
    QList<OverdueRow> rows;
    for (int r = 1; r <= grdAtrasados->MaxRows(); ++r)
        rows.append({grdAtrasados->CellText(1, r), grdAtrasados->CellText(2, r), grdAtrasados->CellText(3, r)});
    return rows;
}

void frmAtrasada::Form_Activate() {
    QCoreApplication::processEvents();
    platform::MsgBox(QString::fromUtf8("Essas programações estão atrasadas, você deve escolher quais serão executadas."),
                     platform::MsgButtons::OK, platform::MsgIcon::Information, QString::fromUtf8("ATENÇÃO"));
}

void frmAtrasada::grdAtrasados_Click(int Col, int Row) {
    Q_UNUSED(Col);
    if (Row < 1 || Row > grdAtrasados->MaxRows()) return;
    grdAtrasados->SetRow(Row);
    grdAtrasados->SetCol(3);
    grdAtrasados->SetText(grdAtrasados->Text() == "N" ? QStringLiteral("S") : QStringLiteral("N"));
}

void frmAtrasada::cmdIniciar_Click() {
    try {
        TakeOverdueChoices(MainConnection, Rows(), *monitorList_, platform::Now());
    } catch (const std::exception& e) {
        const QString description = platform::ErrorText(e);
        platform::MsgBox("ERRO: rotina Atrasados: " + description, platform::MsgButtons::OK);
        ReportError(description);
        return;
    }
    Unload();
}

void frmAtrasada::cmdDesativar_Click() {
    if (desativar_) desativar_();
}

void CheckOverdueProgrammes(QWidget* monitor, const ShownNextRun& shown, OverdueList& monitorList,
                            const std::function<void()>& desativar) {
    const QList<OverdueRow> rows =
        MissedRuns(shown, platform::Now(), [](const ShownNextRun& s) { return ProximoHorarioTR(s); });
    if (rows.isEmpty()) return;
    if (monitor) monitor->showNormal();
    frmAtrasada dialog(&monitorList, desativar);
    dialog.SetRows(rows);
    dialog.ShowModal(monitor);
}
