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

// What one search looks for.
struct LocalizarOptions {
    QString text;
    bool thisColumnOnly = true;  // "Esta coluna"; else "Todas as colunas"
    int column = 0;              // the column of "Esta coluna" (0: none chosen)
    bool matchCase = true;       // "Coincidir maiúsc/minúsc.": ticked, letter case counts
    bool wholeCells = false;     // "Somente células interias": the cell must equal the text
};

// One pass over the columns from the next start row (0: from row 1). Each column with a
// match moves the active cell to its first match from the start row and sets the next start
// row past it; true when some column matched. With pageVirtualRows, the rows of a virtual
// grid are fetched through its QueryData handler as the pass reaches them, a block of
// VirtualRows rows at a time.
bool LocalizarScan(platform::Grid& grid, const LocalizarOptions& options, qint64& nextStartRow,
                   bool pageVirtualRows);

// "Locali&zar próxima": a pass, and when it found nothing after an earlier match, a second
// pass from row 1 (the wrap-around). True when something was found.
bool LocalizarNext(platform::Grid& grid, const LocalizarOptions& options, qint64& nextStartRow,
                   bool pageVirtualRows);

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
    frmLocalizar(platform::Grid* VS, QComboBox* cboFields, QWidget* owner, bool pageVirtualRows);

private:
    void BuildLayout();
    void Form_Load(QComboBox* cboFields);

    platform::Grid* VS_;
    bool pageVirtualRows_;
    qint64 nextStartRow_ = 0;
};
