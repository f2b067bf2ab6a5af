#pragma once
// What the endorsement search window decides apart from its controls: the default period,
// the rows of its selection list, the find in that list, and the search itself (the three
// date checks and the condition that selects the endorsements, SearchCondition).
//
// The condition is text, read as text by other windows too; every value in it goes through
// the db layer's quoting routine, so a quote, a backslash, "--" or ";" typed in a box
// selects exactly its rows and never changes the statement's shape.

#include "DbKind.h"
#include "MsgBox.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace endorsements {

// The first and the last day of the month before today's.
struct Period {
    QDate first;
    QDate last;
};
Period DefaultPeriod(const QDate& today);

// ---- the selection list --------------------------------------------------------------

enum class PartyMode { Insured, Dispatcher, Importer };

struct SelectionList {
    QStringList titles;          // also the items of the column box
    QList<double> widths;        // in characters of the grid
    QList<QStringList> rows;     // cells, trimmed, in column order
    QString message;             // shown when not empty (a limited user without parties)
};

// The titles and widths of the mode's list, without reading.
SelectionList SelectionColumns(PartyMode mode);
// The mode's list read on the connection (the user bound as a value); db::Error on failure.
SelectionList ReadSelectionList(db::Connection& connection, PartyMode mode, const QString& user,
                                const QString& insuredRestriction);

// Whether the international endorsements can be searched: the file database has none of
// their tables (unless a test or the screenshots made them).
bool InternationalAvailable(db::Connection& connection, DbKind kind);

// ---- the find in the list ------------------------------------------------------------

// The grid column of a title of the column box (1 to 3); 0 for any other text.
int FindColumnOfTitle(const QString& title);

struct FindStep {
    int start = 0;     // the row the find began at
    int position = 0;  // the find position afterwards
    int hit = 0;       // the row found, 0 when none
};
// One "Próximo" over the cells of the chosen column (rows 1..n as cells[0..n-1]): from
// row 1 when the position is 0 or n, else from the row after it, up to and including the
// last row; a hit is a cell that holds the text (exact case). Without a hit the position
// is past the last row.
FindStep FindNextInList(const QStringList& cells, int position, const QString& text);

// ---- the search ----------------------------------------------------------------------

enum class DateKind { Shipment, Emission, Inclusion };
enum class SearchFocus { None, StartDate, EndDate };

struct SearchInput {
    bool national = true;
    bool importer = false;       // international: importer (else dispatcher)
    DateKind dateKind = DateKind::Shipment;
    QString startText;           // the date boxes as they read ("__/__/____" when blank)
    QString endText;
    QString series;              // txtChave
    QString number;              // txtChave2
    bool notExported = false;
    QString gridCnpj;            // the selection grid's current row: column 2
    QString gridTerminal;        // and column 3 (trimmed by the search)
    QString user;                // CurrentUser
    QString insuredRestriction;  // InsuredRestriction
    bool riskExportsPresent = false;
};

struct SearchNotice {
    QString text;
    platform::MsgIcon icon = platform::MsgIcon::None;
    QString title = {};
};

struct SearchOutcome {
    bool ok = false;
    // A refusal: the box and where the focus goes.
    SearchNotice refusal;
    SearchFocus focus = SearchFocus::None;
    // The notices shown before the result window opens (the searches that ignore fields).
    QList<SearchNotice> notices;
    QString condition;           // SearchCondition
};

SearchOutcome ComposeSearch(const SearchInput& input, DbKind kind);

} // namespace endorsements
