#pragma once
// The find dialog "Localizar" of the grid browsers: searches the cells of the owner's grid
// for a text, in one column or in all, and makes the match the grid's active cell. The
// owner passes its grid VS and its field-choice list cboFields (column headers in column
// order, the column number as item data) and shows the dialog modally.

#include "Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>

// What one search looks for.
struct LocalizarOptions {
    QString text;
    bool thisColumnOnly = true;  // "Esta coluna"; else "Todas as colunas"
    int column = 0;              // the column of "Esta coluna" (0: none chosen)
    bool matchCase = true;       // "Coincidir maiúsc/minúsc.": ticked, letter case counts
    bool wholeCells = false;     // "Somente células interias": the cell must equal the text
};

// The text sought as the search compares it (upper-cased where letter case is not to
// count), and whether a cell's text matches it so.
QString LocalizarSought(const LocalizarOptions& options);
bool LocalizarMatches(const LocalizarOptions& options, const QString& sought, const QString& cell);

// Where a search in the owner's database ended: the row (0 for none, -1 when the user
// cancelled it) and, for a search of every column, the column whose match decides.
struct LocalizarHit {
    qint64 row = 0;
    int column = 0;
};

// A search in the owner's database in place of reading the grid's cells (a virtual grid
// over a large result): for column c, the row of the first match from `startRow` on; for
// column 0 ("Todas as colunas"), the match the pass over every column ends on (that of the
// last column with a match). std::nullopt where it cannot be searched so (the columns are
// then searched one by one, and a column that cannot be has its cells read from the grid).
using LocalizarInDatabase =
    std::function<std::optional<LocalizarHit>(const LocalizarOptions& options, int column, qint64 startRow)>;

// One pass over the columns from the next start row (0: from row 1). Each column with a
// match moves the active cell to its first match from the start row and sets the next start
// row past it; true when some column matched. With pageVirtualRows, the rows of a virtual
// grid are fetched through its QueryData handler as the pass reaches them, a block of
// VirtualRows rows at a time.
// With `inDatabase`, every column at once there where it can ("Todas as colunas"), else
// each column it can search; a cancelled search ends the pass (`cancelled` set, where
// given) with the active cell where it was.
bool LocalizarScan(platform::Grid& grid, const LocalizarOptions& options, qint64& nextStartRow,
                   bool pageVirtualRows, const LocalizarInDatabase& inDatabase = {}, bool* cancelled = nullptr);

// "Locali&zar próxima": a pass, and when it found nothing after an earlier match, a second
// pass from row 1 (the wrap-around). True when something was found.
bool LocalizarNext(platform::Grid& grid, const LocalizarOptions& options, qint64& nextStartRow,
                   bool pageVirtualRows, const LocalizarInDatabase& inDatabase = {}, bool* cancelled = nullptr);

class frmLocalizar : public QDialog {
    Q_OBJECT
public:
    frmLocalizar(platform::Grid* VS, QComboBox* cboFields, QWidget* owner = nullptr);

    QLabel* Label2;
    QComboBox* CboColunas;
    QLabel* Label1;
    QLineEdit* tLocalizar;
    QGroupBox* Frame1;
    QRadioButton* opCol[2];
    QCheckBox* ChLetras;
    QCheckBox* ChCelulas;
    QPushButton* cmdLocP;
    QPushButton* cmdLocalizar;
    QPushButton* cmdFechar;

    void cmdLocP_Click();
    void cmdLocalizar_Click();
    void cmdFechar_Click();

    // The search the controls describe.
    LocalizarOptions Options() const;
    qint64 NextStartRow() const { return nextStartRow_; }

protected:
    frmLocalizar(platform::Grid* VS, QComboBox* cboFields, QWidget* owner, bool pageVirtualRows,
                 LocalizarInDatabase inDatabase = {});

private:
    void BuildLayout();
    void Form_Load(QComboBox* cboFields);

    platform::Grid* VS_;
    bool pageVirtualRows_;
    LocalizarInDatabase inDatabase_;
    qint64 nextStartRow_ = 0;
};
