/*
 * Keeps one search's condition, sort order, open result and window pointer in shared variables, so
 * that windows opened separately work on the same query. Running the query packs these into one
 * input, fills BrowseRecordset and shows the message that comes back. Result and side windows are
 * reached through functions registered at run time, so this code needs no knowledge of them.
 */
#include "EndorsementBrowser.h"

#include "Globals.h"
#include "MsgBox.h"
#include "frmProcura.h"

#include <QHash>

namespace endorsements {

QString SearchCondition;
bool GridQueryDone = false;
QString PendingOrderClause;
std::unique_ptr<EndorsementResult> BrowseRecordset;

namespace {

frmProcura* g_search = nullptr;
SearchResultOpener g_resultOpener;

// A static inside the function is built on first use, so an opener can be registered even during
// static initialisation.
QHash<int, SideWindowOpener>& SideOpeners() {
    static QHash<int, SideWindowOpener> openers;
    return openers;
}

} // namespace

frmProcura* OpenSearchWindow() { return g_search; }
void SetOpenSearchWindow(frmProcura* window) { g_search = window; }

bool SearchIsNational() { return !g_search || g_search->optAvNac->isChecked(); }
bool SearchIsImporter() { return g_search && g_search->optImportador->isChecked(); }

EndorsementQueryOutcome RunQueryEndorsements(const std::optional<EndorsementFilter>& filter, bool countApart) {
    EndorsementQueryInput in;
    in.countApart = countApart;
    in.national = SearchIsNational();
    in.condition = SearchCondition;
    in.filter = filter;
    in.orderClause = PendingOrderClause;
    const EndorsementQueryOutcome out = QueryEndorsements(MainConnection, CurrentDbKind(), in, BrowseRecordset);
    // Emptied whatever the outcome, so a sort order serves one query and is not carried into the
    // next search.
    PendingOrderClause.clear();
    if (!out.message.isEmpty()) platform::MsgBox(out.message, platform::MsgButtons::OK, platform::MsgIcon::None, out.title);
    return out;
}

void SetResultWindowOpener(SearchResultOpener opener) { g_resultOpener = std::move(opener); }

void OpenResultWindow(frmProcura& search) {
    if (g_resultOpener) g_resultOpener(search);
    else RunQueryWithoutResultWindow(search);
}

void RunQueryWithoutResultWindow(frmProcura& search) {
    Q_UNUSED(search);
    // The flag is also set after a query that failed, so nothing runs again until it is cleared.
    if (GridQueryDone) return;
    RunQueryEndorsements();
    GridQueryDone = true;
}

void SetSideWindowOpener(SideWindow window, SideWindowOpener opener) {
    // An empty function is removed rather than stored, because calling an empty std::function
    // throws.
    if (opener) SideOpeners().insert(int(window), std::move(opener));
    else SideOpeners().remove(int(window));
}

bool OpenSideWindow(SideWindow window, QWidget* owner) {
    const auto it = SideOpeners().constFind(int(window));
    if (it == SideOpeners().constEnd()) return false;
    (*it)(owner);
    return true;
}

void ResetEndorsementBrowser() {
    SearchCondition.clear();
    GridQueryDone = false;
    PendingOrderClause.clear();
    BrowseRecordset.reset();
    g_search = nullptr;
    g_resultOpener = {};
    SideOpeners().clear();
}

} // namespace endorsements
