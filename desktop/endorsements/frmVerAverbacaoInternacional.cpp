/*
 * Shows one international record as captioned labels spread over bands and tabs, plus two grids
 * for its taxes and goods. The constructor builds everything through a callback to AddLabel, which
 * registers each value label by name. ShowInternationalRecord then turns the current row of the
 * shared BrowseRecordset into texts for those names, reads both lists from the database by the
 * row's avi_id, and only afterwards changes the controls. The navigation buttons hand that method
 * to MoveAndShowRecord, so every move repeats the full display, lists included.
 */
#include "frmVerAverbacaoInternacional.h"

#include "EndorsementBrowser.h"
#include "EndorsementRecordView.h"
#include "Globals.h"
#include "MsgBox.h"
#include "RecordViewButtons.h"
#include "Screen.h"
#include "TB.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace endorsements {

using platform::Grid;
using platform::MsgBox;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A row of captions and their labels, left to right.
QWidget* Band(frmVerAverbacaoInternacional* w, const std::function<QLabel*(const QString&)>& add,
              std::initializer_list<std::pair<const char*, const char*>> items, bool bold = false) {
    // The labels come from a callback because AddLabel is private to the form and out of reach for
    // this free function.
    auto* band = new QFrame(w);
    band->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(6, 3, 6, 3);
    for (const auto& [caption, name] : items) {
        row->addWidget(new QLabel(u(caption), band));
        QLabel* l = add(name);
        // AddLabel creates the label as a child of the form; moving it here makes the band its
        // owner, so it is positioned, hidden and destroyed with the band.
        l->setParent(band);
        // Replaces the whole style sheet from AddLabel, so labels in a bold band lose their gray
        // border as well as their black text.
        if (bold) l->setStyleSheet("color: red; font-weight: bold;");
        // The stretch of 1 gives spare width to the values, while the captions keep their natural
        // size.
        row->addWidget(l, 1);
    }
    return band;
}

// A frame of caption / label rows.
QGroupBox* Frame(QWidget* parent, const QString& title, const std::function<QLabel*(const QString&)>& add,
                 std::initializer_list<std::pair<const char*, const char*>> items, int columns = 1) {
    // Fills the box row by row, where columns counts caption and value pairs, not grid columns.
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    int i = 0;
    for (const auto& [caption, name] : items) {
        // Each pair takes two grid columns. With columns = 3, item 4 gets r = 4 / 3 = 1 and c = (4
        // % 3) * 2 = 2, so its caption is in column 2 and its value in column 3 of the second row.
        // columns must be at least 1, since it is a divisor.
        const int r = i / columns, c = (i % columns) * 2;
        grid->addWidget(new QLabel(u(caption), box), r, c);
        QLabel* l = add(name);
        l->setParent(box);
        grid->addWidget(l, r, c + 1);
        ++i;
    }
    // Only the odd columns, which hold the values, share the spare width: 1, 3 and 5 when columns
    // is 3.
    for (int c = 1; c < columns * 2; c += 2) grid->setColumnStretch(c, 1);
    return box;
}

// Runs once in the constructor and again on each fill, so it must remain repeatable. Widths and
// headers are collected in the same order as the column list, which is also the order of the cells
// in each row.
void SetUpList(Grid& grid, const QList<ListColumn>& columns) {
    grid.SetOperationMode(Grid::OperationModeReadOnly);
    // The column count comes first, so that the widths and headers set below apply to columns that
    // exist.
    grid.SetMaxCols(int(columns.size()));
    QList<double> widths;
    QStringList headers;
    for (const ListColumn& c : columns) {
        widths << c.width;
        headers << c.header;
    }
    TB::SetGridColumnWidths(grid, widths);
    TB::SetGridHeaders(grid, headers);
}

// Tests single bits because Qt alignments are combined flags: AlignRight | AlignVCenter still
// gives right. Anything without a right or horizontal center flag, including no flag at all,
// becomes left.
int Align(Qt::Alignment a) {
    if (a & Qt::AlignRight) return Grid::TypeHAlignRight;
    if (a & Qt::AlignHCenter) return Grid::TypeHAlignCenter;
    return Grid::TypeHAlignLeft;
}

// The rows read, one grid row each, every cell with its column's alignment; the row count
// then drops what the previous endorsement left.
void FillList(Grid& grid, const QList<ListColumn>& columns, const QList<QStringList>& rows) {
    SetUpList(grid, columns);
    // With no rows the count becomes 0 and the loops below do nothing, leaving just the headers.
    grid.SetMaxRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            // Lists count from 0 and grid cells from 1, so r = 0, c = 0 fills cell (1, 1). The
            // alignment applies to the current cell and needs SetCol and SetRow first, whereas
            // SetCellText is given its position.
            grid.SetCol(c + 1);
            grid.SetRow(r + 1);
            grid.SetTypeHAlign(Align(columns[c].alignment));
            // value() returns an empty text when a row has fewer entries than there are columns,
            // where plain indexing would go out of bounds.
            grid.SetCellText(c + 1, r + 1, rows[r].value(c));
        }
}

} // namespace

frmVerAverbacaoInternacional::frmVerAverbacaoInternacional(QWidget* parent) : Form(parent) {
    setObjectName("frmVerAverbacaoInternacional");
    SetCaption(u("Consulta Averbação Internacional"));
    // Adds the fixed-size dialog hint to the existing flags; assigning the hint alone would drop
    // the flags the base form has set.
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const auto add = [this](const QString& name) { return AddLabel(name); };
    auto* top = new QVBoxLayout(this);
    // Importer band, with the "Exportado" option that only shows a state.
    QWidget* importer = Band(this, add, {{"Importador :", "lblImportador"}, {"C.N.P.J.:", "lblCGCImp"}}, true);
    // This option is not in labels_, so the record state cannot reach it by name;
    // ShowInternationalRecord sets it from a separate flag.
    optExportado = new QRadioButton("Exportado", importer);
    optExportado->setObjectName("optExportado");
    optExportado->setAutoExclusive(false);
    // Disabled once here, since it only displays a state. Code can still check and uncheck it.
    optExportado->setEnabled(false);
    importer->layout()->addWidget(optExportado);
    top->addWidget(importer);
    top->addWidget(Band(this, add, {{"Despachante:", "lblDespachante"}, {"C.N.P.J.:", "lblCGCDesp"}}, true));
    top->addWidget(Band(this, add,
                        {{"Número DI:", "lblNumDI"}, {"Via transp.:", "lblViaTransp"},
                         {"Conhec. c/ VR declarado? :", "lblConhecVrDecl"}}));
    top->addWidget(Band(this, add,
                        {{"Dt. desembaraço:", "lblDtDesembaraco"}, {"Dt. chancela:", "lblDtChanc"},
                         {"Hr. chancela:", "lblHrChanc"}, {"Dt. saída:", "lblDtSaida"}, {"Dt. chegada:", "lblDtChegada"}}));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    // Origem/Destino
    auto* places = new QWidget;
    auto* placesLayout = new QHBoxLayout(places);
    placesLayout->addWidget(Frame(places, "Origem", add,
                                  {{"Cd. país:", "lblCdPaisOrig"}, {"País:", "lblPaisOrig"},
                                   {"Cd. local:", "lblCdLocalOrig"}, {"Local:", "lblLocalOrig"}}));
    placesLayout->addWidget(Frame(places, "Destino", add,
                                  {{"Cd. país:", "lblCdPaisDest"}, {"País:", "lblPaisDest"},
                                   {"Uf província:", "lblProvinciaEstDest"}, {"Cd. cidade:", "lblCdCidadeDest"},
                                   {"Cidade:", "lblCidadeDest"}, {"Cd. local:", "lblCdLocalDest"},
                                   {"Local:", "lblLocalDest"}}));
    // The page was created without a parent; addTab hands it over to the tab widget, which then
    // owns it and everything inside it.
    SSTab1->addTab(places, "Origem/Destino");
    // Valores
    auto* values = new QWidget;
    auto* valuesLayout = new QVBoxLayout(values);
    auto* negotiated = new QHBoxLayout;
    negotiated->addWidget(new QLabel(u("Valor mercadoria negociada:"), values));
    negotiated->addWidget(AddLabel("lblValMercNeg"), 1);
    // Until this call the row belongs to no widget and its value label is still a child of the
    // form. Attaching the row to the page's layout moves both labels onto the page.
    valuesLayout->addLayout(negotiated);
    valuesLayout->addWidget(Frame(values, "Frete:", add,
                                  {{"Cd. moeda:", "lblCdMoedaFrete"}, {"Moeda:", "lblMoedaFrete"}, {"Valor:", "lblValFrete"}}, 3));
    valuesLayout->addWidget(Frame(values, "Lucros esperados:", add,
                                  {{"Cd.moeda:", "lblCdMoedaLucEsp"}, {"Moeda:", "lblMoedaLucEsp"}, {"Valor:", "lblValLucEsp"}}, 3));
    valuesLayout->addWidget(Frame(values, "Despesas:", add,
                                  {{"Cd. moeda.:", "lblCdDesp"}, {"Moeda:", "lblMoedaDesp"}, {"Valor:", "lblValDesp"}}, 3));
    // Eight pairs in three columns give rows of three, three and two; a new pair would fill the
    // free place at the end of the last row.
    valuesLayout->addWidget(Frame(values, QString(), add,
                                  {{"Impostos:", "lblImpostos"}, {"Beneficio fiscal:", "lblBenefFisc"},
                                   {"Total tributo suspenso:", "lblTotTribSusp"}, {"Tot. ICMS rec.:", "lblICMSRec"},
                                   {"Total Imposto Importação Recolhido:", "lblTotIIRec"},
                                   {"Total Imposto Importação suspenço:", "lblTotIISusp"}, {"Tot. IPI rec.:", "lblIPIRec"},
                                   {"Total IPI suspenso:", "lbTotlIPISusp"}}, 3));
    SSTab1->addTab(values, "Valores");
    // Mercadorias, Impostos
    vaMercadorias = new Grid;
    vaMercadorias->setObjectName("vaMercadorias");
    // The grid itself is the tab page, with no surrounding widget or layout, so it fills the tab.
    SSTab1->addTab(vaMercadorias, "Mercadorias");
    vaImpostos = new Grid;
    vaImpostos->setObjectName("vaImpostos");
    SSTab1->addTab(vaImpostos, "Impostos");
    // Logistica
    auto* logistics = new QWidget;
    auto* logisticsLayout = new QVBoxLayout(logistics);
    logisticsLayout->addWidget(Frame(logistics, u("Veículo:"), add,
                                     {{"Cd.:", "lblCdVeic"}, {"Nome:", "lblNomeVeic"}, {"Placa:", "lblPlaca"},
                                      {"Veíc. próprio? :", "lblVeicProp"}}, 4));
    // The empty caption keeps the value in its usual second column, with the box title serving as
    // the description.
    logisticsLayout->addWidget(Frame(logistics, "Transportador:", add, {{"", "lblTransp"}}));
    logisticsLayout->addWidget(Frame(logistics, "Bandeira:", add, {{"Cd.:", "lblcdBandeira"}, {"Nome:", "lblBandeira"}}, 2));
    logisticsLayout->addWidget(Frame(logistics, "Documento:", add,
                                     {{"Tipo:", "lblTpDoc"}, {"Desc.:", "lblDocDesc"}, {"Nº doc.:", "lblNumDoc"},
                                      {"Nº doc. master:", "lblNumDocMaster"}}, 4));
    logisticsLayout->addWidget(Frame(logistics, u("Consignatário"), add,
                                     {{"Cd. tipo:", "lblCdConsignatario"}, {"Nome:", "lblConsignatario"}}, 2));
    logisticsLayout->addWidget(Frame(logistics, QString(), add,
                                     {{"Tipo manifesto:", "lblTpManifesto"}, {"Número manifesto:", "lblNumManifesto"},
                                      {"Oper. FUNDAP:", "lblOperFundap"}}, 3));
    SSTab1->addTab(logistics, "Logistica");
    // The tabs are the only part with a stretch factor, so they take the extra height when the
    // window has more than the bands and buttons need.
    top->addWidget(SSTab1, 1);
    const RecordViewButtons buttons = AddRecordViewButtons(this, top);
    Command2 = buttons.Command2;
    Command1 = buttons.Command1;
    cmdAnterior = buttons.cmdAnterior;
    cmdProximo = buttons.cmdProximo;
    cmdVoltar = buttons.cmdVoltar;
    connect(Command2, &QPushButton::clicked, this, &frmVerAverbacaoInternacional::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmVerAverbacaoInternacional::Command1_Click);
    connect(cmdAnterior, &QPushButton::clicked, this, &frmVerAverbacaoInternacional::cmdAnterior_Click);
    connect(cmdProximo, &QPushButton::clicked, this, &frmVerAverbacaoInternacional::cmdProximo_Click);
    connect(cmdVoltar, &QPushButton::clicked, this, &frmVerAverbacaoInternacional::cmdVoltar_Click);
    // Gives both grids their columns and headers at once, so they look right even if the first
    // record cannot be read.
    SetUpList(*vaImpostos, TaxColumns());
    SetUpList(*vaMercadorias, GoodsColumns());
    resize(900, 600);
}

// Creates the label empty and parented to the form; Band, Frame or a layout later moves it to its
// final place. The entry in labels_ stays valid because moving a widget does not change its
// address. A name must be used only once, or the earlier label stops being updated.
QLabel* frmVerAverbacaoInternacional::AddLabel(const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet("border: 1px solid gray; color: black;");
    // An explicit minimum replaces the one QLabel derives from its text: an empty value stays
    // visible as a 40 px box, and a long one does not force the window wider.
    l->setMinimumWidth(40);
    labels_[name] = l;
    return l;
}

void frmVerAverbacaoInternacional::Form_Load() {
    CenterOnScreen();
    // The window starts on the origin and destination tab, the first one added; moving between
    // records later leaves the user's chosen tab alone.
    SSTab1->setCurrentIndex(0);
    ShowInternationalRecord();
}

bool frmVerAverbacaoInternacional::ShowInternationalRecord() {
    platform::HourglassScope hourglass;
    try {
        // Having no recordset is treated like having no current record, so the user gets the same
        // kind of message.
        if (!BrowseRecordset) throw db::Error(db::kErrEof, u("Não há registro atual."));
        const db::ValueRow row = BrowseRecordset->CurrentRow();
        const QStringList names = BrowseRecordset->Rows().ColumnNames();
        const InternationalRecordState s = InternationalRecordView(row, names);
        // The lists first: a failing read leaves the shown record whole.
        QString id;
        // Finds the key by column name regardless of case, so the column order of the query does
        // not matter. The double bound protects against a row shorter than its list of names. If
        // the column is absent, id stays empty and is passed on that way.
        for (int i = 0; i < names.size() && i < row.size(); ++i)
            if (names[i].compare("avi_id", Qt::CaseInsensitive) == 0) id = row[i].ToString().trimmed();
        // Both lists are read before either is shown: if the goods read fails, the new taxes are
        // discarded too, and labels and grids still belong to the same earlier record.
        const QList<QStringList> taxes = TaxRows(MainConnection, id), goods = GoodsRows(MainConnection, id);
        // Labels missing from the state keep the text of the previous record, so the state has to
        // name each label that can change, with an empty text where there is no value.
        for (auto it = s.labels.cbegin(); it != s.labels.cend(); ++it)
            if (QLabel* l = labels_.value(it.key())) l->setText(it.value());
        optExportado->setChecked(s.exported);
        // From here the data is already in memory, so filling the grids needs no further database
        // access.
        FillList(*vaImpostos, TaxColumns(), taxes);
        FillList(*vaMercadorias, GoodsColumns(), goods);
        return true;
    } catch (const platform::NumberedError& e) {
        MsgBox(QueryErrorMessage(e.Number(), e.Text()));
        return false;
    }
}

// Reloads just the two lists for the given id, leaving the labels and the position in
// BrowseRecordset untouched. A numbered error is shown to the user and not reported to the caller,
// which gets no result to test.
void frmVerAverbacaoInternacional::FillTaxesAndGoods(const QString& aviId) {
    try {
        FillList(*vaImpostos, TaxColumns(), TaxRows(MainConnection, aviId));
        FillList(*vaMercadorias, GoodsColumns(), GoodsRows(MainConnection, aviId));
    } catch (const platform::NumberedError& e) {
        MsgBox(QueryErrorMessage(e.Number(), e.Text()));
    }
}

// Only the direction differs between the four handlers; the display method passed along returns
// false after a failed read, which lets the helper tell the two outcomes apart.
void frmVerAverbacaoInternacional::Command2_Click() {
    MoveAndShowRecord(RecordMove::First, [this] { return ShowInternationalRecord(); });
}
void frmVerAverbacaoInternacional::Command1_Click() {
    MoveAndShowRecord(RecordMove::Last, [this] { return ShowInternationalRecord(); });
}
void frmVerAverbacaoInternacional::cmdAnterior_Click() {
    MoveAndShowRecord(RecordMove::Previous, [this] { return ShowInternationalRecord(); });
}
void frmVerAverbacaoInternacional::cmdProximo_Click() {
    MoveAndShowRecord(RecordMove::Next, [this] { return ShowInternationalRecord(); });
}

// The form is a local object, so it exists only while ShowModal runs, and each opening starts with
// fresh controls. The record shown comes from BrowseRecordset, not from an argument, so the caller
// must have positioned it beforehand.
void ShowInternationalRecordView(QWidget* owner) {
    frmVerAverbacaoInternacional view;
    view.ShowModal(owner);
}

} // namespace endorsements
