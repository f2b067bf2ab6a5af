#pragma once
// The database-error dialog "Server Error": where the error happened, its number and text,
// and on demand the SQL statement with the word at the error marked. The scheduler keeps
// it for a caller that shows a statement's failure; it holds no result of its own.
//
// SQL >> opens the statement below the error (the dialog grows, the buttons move down)
// and, when mintPos (1-based) is set, selects the word that starts there: letters,
// digits, '"', '$', '.' and '_' up to a blank, another character or the end; a word of
// none of them that stops at another character marks that one character, one that stops
// at a blank marks nothing. SQL << closes it again.

#include "Form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// The length of the mark at position pos (1-based) of the statement, as the dialog makes it.
int ErrorWordLength(const QString& sql, int pos);

class frmlgSE : public platform::Form {
    Q_OBJECT
public:
    explicit frmlgSE(QWidget* owner = nullptr);

    qint16 mintPos = 0;  // the error's position in the statement, 1-based (0: none)

    QLabel* lblLoc;
    QLabel* lblErrNumber;
    QLabel* lblErrTxt;
    QLabel* lblLocation;
    QLabel* lblErrNum;
    QLabel* lblErrText;
    QLabel* lblSQLStmt;
    QPlainTextEdit* txtSql;
    QPushButton* cmd_VerSQL;
    QPushButton* cmd_Retry;
    QPushButton* cmd_Cancel;

    void cmd_VerSQL_Click();
    void cmd_Retry_Click();
    void cmd_Cancel_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void PlaceButtons(double topTwips);
};
