/*
 * Builds the request window and runs its two jobs, loading and searching. Opening the window or
 * clicking a filter button reloads the grid from the database; the rows go into rows_ and from
 * there cell by cell into the grid. The search runs over rows_ and uses the grid only to show a
 * hit or to supply a column, so rows_ and the grid must hold the same rows in the same order.
 * lastFoundRow_ carries the search position from one click to the next.
 */
#include "frmConsultaExportacao.h"

#include "ExportWidgets.h"
#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "ProgramState.h"
#include "TB.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using mainwin::InsuredRestriction;

namespace reports {

using platform::MsgBox;

frmConsultaExportacao::frmConsultaExportacao(QWidget* parent) : platform::Form(parent) {
    setObjectName("frmConsultaExportacao");
    SetCaption(QString::fromUtf8("Consulta Exportação Solicitadas - Bramo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // The system date stands only until SetToday replaces it, which has to happen before the load
    // that uses it.
    today_ = QDate::currentDate();

    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QString::fromUtf8("Consulta Exportações Solicitadas - Bramo"), this);
    QFont f("MS Sans Serif", 13);
    f.setBold(true);
    heading->setFont(f);
    root->addWidget(heading);
    // Created without a parent; root takes ownership in addLayout below.
    auto* row = new QHBoxLayout;
    cmbFind = new QComboBox(this);
    cmbFind->setObjectName("cmbFind");
    cmbFind->setEditable(true);
    cmbFind->setMinimumWidth(140);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName("txtFind");
    btnPrimeira = new QPushButton("Primeira", this);
    btnPrimeira->setObjectName("btnPrimeira");
    btnProximo = new QPushButton(QString::fromUtf8("Próximo"), this);
    btnProximo->setObjectName("btnProximo");
    auto* frame1 = new QGroupBox("Processados", this);
    frame1->setObjectName("frame1");
    auto* fl = new QHBoxLayout(frame1);
    optSim = MakeOption(frame1, "optSim", "Sim");
    optNao = MakeOption(frame1, "optNao", QString::fromUtf8("Não"));
    optTodos = MakeOption(frame1, "optTodos", "Todos");
    fl->addWidget(optSim);
    fl->addWidget(optNao);
    fl->addWidget(optTodos);
    cFechar = new QPushButton("Fechar", this);
    cFechar->setObjectName("cFechar");
    cFechar->setToolTip("Fechar");
    row->addWidget(cmbFind);
    row->addWidget(txtFind);
    row->addWidget(btnPrimeira);
    row->addWidget(btnProximo);
    row->addWidget(frame1);
    row->addStretch();
    row->addWidget(cFechar);
    root->addLayout(row);
    vaSegurado = new platform::Grid(this);
    vaSegurado->setObjectName("vaSegurado");
    vaSegurado->setMinimumSize(1100, 360);
    root->addWidget(vaSegurado);

    // One slot serves the three buttons and reads for itself which is checked. The clicked signal
    // comes from a user's click, not from setChecked, so checking a button in code does not reload
    // the grid.
    for (QRadioButton* o : {optSim, optNao, optTodos})
        connect(o, &QRadioButton::clicked, this, &frmConsultaExportacao::LoadExportRequests);
    connect(btnPrimeira, &QPushButton::clicked, this, &frmConsultaExportacao::btnPrimeira_Click);
    connect(btnProximo, &QPushButton::clicked, this, &frmConsultaExportacao::btnProximo_Click);
    connect(cFechar, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmConsultaExportacao::Form_Load() {
    // The size has to be settled first, because centring depends on it.
    adjustSize();
    CenterOnScreen();
    LoadExportRequests();
}

void frmConsultaExportacao::LoadExportRequests() {
    cmbFind->clear();
    QStringList kinds;
    // i counts from 0, so the fifth column and those from the tenth on get "TC", the rest "TE".
    for (int i = 0; i < RequestHeaders().size(); ++i) kinds << (i == 4 || i >= 9 ? "TC" : "TE");
    TB::SetupGrid(*vaSegurado, RequestWidths(), RequestHeaders(), kinds);
    vaSegurado->SetOperationMode(platform::Grid::OperationModeReadOnly);
    cmbFind->addItems(SearchColumns());
    // Filling an empty combo box selects its first entry; -1 undoes that, so the user has to name
    // a column before searching. A reload therefore also drops the column chosen earlier.
    cmbFind->setCurrentIndex(-1);
    // All is the fallback, so it also applies when no button is checked.
    const RequestFilter filter = optSim->isChecked()   ? RequestFilter::Processed
                                 : optNao->isChecked() ? RequestFilter::NotProcessed
                                                       : RequestFilter::All;
    // Emptied before the query, so a failed load leaves an empty grid and nothing to search
    // instead of the previous filter's rows.
    rows_.clear();
    try {
        // The reports:: prefix is required: the bare name would find this method, which takes no
        // arguments.
        const RequestsOutcome out = reports::LoadExportRequests(MainConnection, filter, today_, CurrentUser, InsuredRestriction);
        if (!out.message.isEmpty()) MsgBox(out.message);
        rows_ = out.rows;
    } catch (const std::exception& e) {
        MsgBox("Erro: " + platform::ErrorDetail(e));
    }
    vaSegurado->SetMaxRows(static_cast<int>(rows_.size()));
    // rows_ counts from 0 and the grid from 1, column first: rows_[0][2] lands in column 3 of row
    // 1.
    for (int r = 0; r < rows_.size(); ++r)
        for (int c = 0; c < rows_[r].size(); ++c) vaSegurado->SetCellText(c + 1, r + 1, rows_[r][c]);
    vaSegurado->WidenColumnsToContents();
}

void frmConsultaExportacao::btnPrimeira_Click() {
    lastFoundRow_ = 0;
    btnProximo_Click();
}

void frmConsultaExportacao::btnProximo_Click() {
    if (txtFind->text().isEmpty() || cmbFind->currentText().isEmpty()) {
        MsgBox("Os campos de pesquisa devem ser preenchidos.", platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The combo box is editable, so its text need not be one of the listed names. A result of 0
    // makes the grid's active column the one searched.
    int column = SearchColumnOf(cmbFind->currentText());
    if (column == 0) column = vaSegurado->ActiveCol();
    txtFind->setText(txtFind->text().toUpper());
    // Rows count from 1 here, which leaves 0 free to mean "no hit" in the result and "from the
    // top" in lastFoundRow_.
    const int found = FindRequest(rows_, column, txtFind->text(), lastFoundRow_);
    if (found > 0) {
        lastFoundRow_ = found;
        vaSegurado->SetActiveCell(1, found);
        vaSegurado->SetTopRow(found);
    } else {
        lastFoundRow_ = 0;  // the next search starts again at row 1
    }
    // Restored before the message box, so that it does not open under the wait cursor. The early
    // return above comes before the cursor is set, which keeps the two calls paired.
    QApplication::restoreOverrideCursor();
    if (found == 0) MsgBox(QString::fromUtf8("Registro não encontrado."));
}

} // namespace reports
