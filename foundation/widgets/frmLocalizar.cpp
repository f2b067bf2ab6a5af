/*
 * Searches a grid's cells for a text and runs the dialog that collects the search settings. A
 * click turns the controls into a LocalizarOptions and hands it to LocalizarNext, which runs
 * LocalizarScan once and, after an earlier match, a second time from row 1. The scan asks the
 * database callback first, where one is given, and reads the grid's cells where that has no
 * answer. The next start row links one click to the next: the dialog holds it, a match moves it
 * on, and 0 means the top.
 */
#include "frmLocalizar.h"

#include "ListHelpers.h"
#include "MsgBox.h"
#include "Screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::Grid;

namespace {

// Fetches rows first.. (count rows) of a virtual grid through its QueryData handler.
void FetchRows(Grid& grid, qint64 first, qint64 count) {
    const auto& handler = grid.QueryData();
    if (!handler || count <= 0) return;
    // The handler's signature needs these outputs, but the scan does not use them: it reads on to
    // MaxRows whatever was loaded.
    int loaded = 0;
    bool atTop = false, atBottom = false;
    handler(int(first), int(count), loaded, 1, atTop, atBottom);
}

} // namespace

QString LocalizarSought(const LocalizarOptions& o) { return o.matchCase ? o.text : o.text.toUpper(); }

bool LocalizarMatches(const LocalizarOptions& o, const QString& sought, const QString& cell) {
    // The sought text must come from LocalizarSought with the same options, so that both sides
    // have the same case: with matchCase off, "sp" is sought as "SP" and a cell "Sp" equals it. An
    // empty text is contained in every cell, but as a whole cell it equals only an empty one.
    const QString text = o.matchCase ? cell : cell.toUpper();
    return o.wholeCells ? text == sought : text.contains(sought);
}

bool LocalizarScan(Grid& grid, const LocalizarOptions& o, qint64& nextStartRow, bool pageVirtualRows,
                   const LocalizarInDatabase& inDatabase, bool* cancelled) {
    const QString sought = LocalizarSought(o);
    // With thisColumnOnly and column 0 the loop below would run from 1 to 0, so nothing is read
    // and nothing matches.
    const int firstCol = o.thisColumnOnly ? o.column : 1;
    const int lastCol = o.thisColumnOnly ? o.column : grid.MaxCols();
    // Fixed for the whole pass: a match changes nextStartRow, yet the columns after it must still
    // begin at the same row.
    const qint64 start = nextStartRow == 0 ? 1 : nextStartRow;
    const qint64 virtualRows = grid.VirtualMaxRows();
    // At least 1, because the block size is a divisor below.
    const qint64 block = std::max(1, grid.VirtualRows());
    bool found = false;
    // The match of a column found in the database: the active cell and the next start row.
    const auto take = [&](const LocalizarHit& hit, int c) {
        // A false return means cancelled and nothing else; row 0, a column without a match,
        // returns true and leaves the grid alone.
        if (hit.row < 0) {
            if (cancelled) *cancelled = true;
            return false;
        }
        if (hit.row > 0) {
            grid.SetCol(c);
            grid.SetRow(int(hit.row));
            grid.SetAction(Grid::ActionActiveCell);
            nextStartRow = hit.row + 1;
            found = true;
        }
        return true;
    };
    if (inDatabase && !o.thisColumnOnly) {
        // Every column at once: the pass ends where its last column with a match put it.
        if (const std::optional<LocalizarHit> hit = inDatabase(o, 0, start)) {
            if (!take(*hit, hit->column)) return false;
            // An answer of row 0 also settles the pass; only std::nullopt goes on to the column
            // loop.
            return found;
        }
    }
    for (int c = std::max(1, firstCol); c <= lastCol && c <= grid.MaxCols(); ++c) {
        if (inDatabase) {
            if (const std::optional<LocalizarHit> hit = inDatabase(o, c, start)) {
                if (!take(*hit, c)) return false;
                continue;
            }
        }
        grid.SetCol(c);
        if (pageVirtualRows && start <= virtualRows) {
            // The block that holds the start row, so that every row the pass reads is held.
            const qint64 blockStart = (start - 1) / block * block + 1;
            // With blocks of 100 and 250 virtual rows, start 151 gives blockStart 101 and a full
            // block, while start 230 gives 201 and only the 50 rows left.
            FetchRows(grid, blockStart, std::min(block, virtualRows - blockStart + 1));
            // The handler may move the grid's current column while it fills cells, so the column
            // is set again before any text is read.
            grid.SetCol(c);
        }
        for (qint64 i = start; i <= grid.MaxRows(); ++i) {
            grid.SetRow(int(i));
            if (LocalizarMatches(o, sought, grid.Text())) {
                grid.SetCol(c);
                grid.SetAction(Grid::ActionActiveCell);
                nextStartRow = i + 1;
                found = true;
                // Ends this column only. Later columns are still searched, and the last one with a
                // match decides the active cell and the next start row.
                break;
            }
            // Row i closes its block without a match, so the next block is fetched before the loop
            // reaches it: with blocks of 100 and 250 rows, row 200 brings in 201 to 250.
            if (pageVirtualRows && i < virtualRows && i % block == 0) {
                FetchRows(grid, i + 1, std::min(block, virtualRows - i));
                grid.SetCol(c);
            }
        }
    }
    return found;
}

bool LocalizarNext(Grid& grid, const LocalizarOptions& options, qint64& nextStartRow, bool pageVirtualRows,
                   const LocalizarInDatabase& inDatabase, bool* cancelled) {
    platform::HourglassScope hourglass;
    bool stopped = false;
    if (LocalizarScan(grid, options, nextStartRow, pageVirtualRows, inDatabase, &stopped)) return true;
    // A start row of 0 means that the first pass already began at row 1, so repeating it would
    // find nothing new. A cancelled search does not wrap around either.
    if (!stopped && nextStartRow != 0) {
        nextStartRow = 0;
        if (LocalizarScan(grid, options, nextStartRow, pageVirtualRows, inDatabase, &stopped)) return true;
    }
    // Written only when nothing was found, so the caller sets its flag beforehand.
    if (cancelled) *cancelled = stopped;
    return false;
}

frmLocalizar::frmLocalizar(Grid* VS, QComboBox* cboFields, QWidget* owner)
    : frmLocalizar(VS, cboFields, owner, false) {
    // A fixed dialog border, no minimise or maximise button; centred on its owner.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The size hint depends on the finished layout, which the delegated constructor has built by
    // now.
    setFixedSize(sizeHint());
}

frmLocalizar::frmLocalizar(Grid* VS, QComboBox* cboFields, QWidget* owner, bool pageVirtualRows,
                           LocalizarInDatabase inDatabase)
    : QDialog(owner), VS_(VS), pageVirtualRows_(pageVirtualRows), inDatabase_(std::move(inDatabase)) {
    // The controls must exist before Form_Load fills and ticks them.
    BuildLayout();
    Form_Load(cboFields);
}

void frmLocalizar::BuildLayout() {
    setWindowTitle("Localizar");
    setModal(true);
    Label2 = new QLabel("Coluna:", this);
    CboColunas = new QComboBox(this);
    Label1 = new QLabel("Localizar:", this);
    tLocalizar = new QLineEdit(this);
    Frame1 = new QGroupBox("Seleção", this);
    // Sharing Frame1 as parent makes the two radio buttons exclude each other.
    opCol[0] = new QRadioButton("Esta coluna", Frame1);
    opCol[1] = new QRadioButton("Todas as colunas", Frame1);
    ChLetras = new QCheckBox("Coincidir maiúsc/minúsc.", this);
    ChCelulas = new QCheckBox("Somente células interias", this);
    cmdLocP = new QPushButton("Localizar &primeira", this);
    cmdLocalizar = new QPushButton("Locali&zar próxima", this);
    cmdFechar = new QPushButton("&Fechar", this);
    const std::pair<QWidget*, const char*> names[] = {
        {Label2, "Label2"}, {CboColunas, "CboColunas"}, {Label1, "Label1"}, {tLocalizar, "tLocalizar"},
        {Frame1, "Frame1"}, {opCol[0], "opCol0"}, {opCol[1], "opCol1"}, {ChLetras, "ChLetras"},
        {ChCelulas, "ChCelulas"}, {cmdLocP, "cmdLocP"}, {cmdLocalizar, "cmdLocalizar"}, {cmdFechar, "cmdFechar"}};
    for (const auto& [w, name] : names) w->setObjectName(name);

    auto* frame = new QVBoxLayout(Frame1);
    frame->addWidget(opCol[0]);
    frame->addWidget(opCol[1]);

    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(CboColunas, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(tLocalizar, 1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(Frame1);
    auto* checks = new QVBoxLayout;
    checks->addWidget(ChLetras);
    checks->addWidget(ChCelulas);
    checks->addStretch();
    options->addLayout(checks);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdLocalizar);
    buttons->addWidget(cmdLocP);
    buttons->addWidget(cmdFechar);
    buttons->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    // Enter runs "Localizar próxima", Esc closes.
    cmdLocalizar->setDefault(true);
    // Without this, a focused button would take over as the default and Enter would no longer
    // search for the next match.
    cmdLocP->setAutoDefault(false);
    cmdFechar->setAutoDefault(false);
    connect(cmdLocP, &QPushButton::clicked, this, &frmLocalizar::cmdLocP_Click);
    connect(cmdLocalizar, &QPushButton::clicked, this, &frmLocalizar::cmdLocalizar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmLocalizar::cmdFechar_Click);
}

void frmLocalizar::Form_Load(QComboBox* cboFields) {
    platform::SetScreenMousePointer(platform::vbDefault);
    opCol[0]->setChecked(true);
    // The item data i + 1 is the grid column that Options reads back, so cboFields must list the
    // columns in grid order without gaps.
    if (cboFields)
        for (int i = 0; i < cboFields->count(); ++i) platform::AddItem(CboColunas, cboFields->itemText(i), i + 1);
    // Column 2 selects index 1. Without a grid, or with an active column past the end of the list,
    // nothing is selected.
    CboColunas->setCurrentIndex(VS_ && VS_->ActiveCol() <= CboColunas->count() ? VS_->ActiveCol() - 1 : -1);
    nextStartRow_ = 0;
    ChLetras->setChecked(true);
}

LocalizarOptions frmLocalizar::Options() const {
    LocalizarOptions o;
    o.text = tLocalizar->text();
    o.thisColumnOnly = opCol[0]->isChecked();
    o.column = platform::ItemData(CboColunas, CboColunas->currentIndex());
    o.matchCase = ChLetras->isChecked();
    o.wholeCells = ChCelulas->isChecked();
    return o;
}

void frmLocalizar::cmdLocP_Click() {
    // From 0 the search makes a single pass, as there is nothing to wrap around to.
    nextStartRow_ = 0;
    cmdLocalizar_Click();
}

void frmLocalizar::cmdLocalizar_Click() {
    if (!VS_) return;
    bool cancelled = false;
    // A search the user cancelled ends without the message, since it does not show that the text
    // is missing.
    if (!LocalizarNext(*VS_, Options(), nextStartRow_, pageVirtualRows_, inDatabase_, &cancelled) && !cancelled)
        platform::MsgBox("Não é possivel localizar os dados correspondentes.", platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, "Localizar");
}

void frmLocalizar::cmdFechar_Click() { reject(); }
