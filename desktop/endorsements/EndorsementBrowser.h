#pragma once
// The program-wide state of the endorsement browser and the openers of its windows:
//  - SearchCondition, the condition of the last search (other windows read it as text);
//    GridQueryDone, cleared by each search, set by the result window once it queried;
//  - PendingOrderClause, the order a sort asks the next query for;
//  - BrowseRecordset, the open result of the endorsement query (EndorsementQuery.h),
//    which the result window pages through and the record views move;
//  - the search window while it is open (the result window reads its options).
// The windows that follow the search plug themselves in here: the result window
// (SetResultWindowOpener) and the side buttons' windows. Until the result window is
// plugged in, a search runs the query alone (RunQueryWithoutResultWindow).

#include "EndorsementQuery.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace endorsements {

class frmProcura;

extern QString SearchCondition;
extern bool GridQueryDone;
extern QString PendingOrderClause;
extern std::unique_ptr<EndorsementResult> BrowseRecordset;

// The search window while it is loaded, else nullptr.
frmProcura* OpenSearchWindow();
void SetOpenSearchWindow(frmProcura* window);
// optAvNac and optImportador of the open search window (national and dispatcher when none).
bool SearchIsNational();
bool SearchIsImporter();

// The grid window's query: QueryEndorsements on MainConnection with the open search's mode,
// SearchCondition and PendingOrderClause (emptied afterwards), into BrowseRecordset; its
// one message shown. The outcome for the window (count, refused filter).
// With countApart, a result larger than its first block comes back uncounted (count -1).
EndorsementQueryOutcome RunQueryEndorsements(const std::optional<EndorsementFilter>& filter = std::nullopt,
                                             bool countApart = false);

// The window the search opens above itself (modally, no owner).
using SearchResultOpener = std::function<void(frmProcura& search)>;
void SetResultWindowOpener(SearchResultOpener opener);
// Opens it: the opener plugged in, else RunQueryWithoutResultWindow.
void OpenResultWindow(frmProcura& search);
// What a search does while no result window is plugged in: the query runs (its message
// shown when nothing is found or it fails) and GridQueryDone is set.
void RunQueryWithoutResultWindow(frmProcura& search);

// The side buttons' windows, shown modally above the search window; an empty opener
// leaves its button doing nothing.
using SideWindowOpener = std::function<void(QWidget* owner)>;
enum class SideWindow { RegistryMenu, Report, Export, Cleanup, RiskExport };
void SetSideWindowOpener(SideWindow window, SideWindowOpener opener);
bool OpenSideWindow(SideWindow window, QWidget* owner);

// Everything above back to its start (tests).
void ResetEndorsementBrowser();

} // namespace endorsements
