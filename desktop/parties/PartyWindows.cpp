/*
 * Connects the registry windows to the rest of the program by handing callbacks to the main
 * window's entries, the endorsement search, the users window and the browser itself.
 * PlugPartyWindows has to run before these entries are used. The windows are created only when a
 * callback runs, and each is shown modally over the owner passed in.
 */
#include "PartyWindows.h"

#include "BrowserGlobals.h"
#include "EndorsementBrowser.h"
#include "Entries.h"
#include "Globals.h"
#include "InsuredLogic.h"
#include "UsuariosFrm.h"
#include "frmConvTomador1.h"
#include "frmCadSeg.h"
#include "frmMenuCad.h"
#include "frmSegCnx.h"
#include "frmSegurados.h"
#include "frmUsuSeg.h"

using endorsements::SetSideWindowOpener;
using endorsements::SideWindow;
using endorsements::frmSegCnx;

using mainwin::PlugEntry;
using mainwin::SetInsuredPartiesOpener;

namespace parties {

using browser::EditInclusao;
using browser::EditMode;
using browser::SharedRecordset;

void ShowTomadorEditor(frmSegurados* browser) {
    // A new rule needs no recordset. For a change, IsOpen is tested first, so Eof is not asked of
    // a closed recordset.
    if (EditMode != EditInclusao && (!SharedRecordset.IsOpen() || SharedRecordset.Eof())) return;
    frmConvTomador1 w;
    w.browser = browser;
    w.ShowModal(browser);
}

void ShowUserRightsWindow(QWidget* owner) {
    frmUsuSeg w;
    w.ShowModal(owner);
}

void PlugPartyWindows() {
    frmSegurados::SetTomadorEditor(ShowTomadorEditor);
    // The last-sending query's Consulta: the insured-party editor on the row's party.
    frmSegCnx::SetEditorOpener([](QWidget* owner) {
        frmCadSeg editor;
        editor.ShowModal(owner);
    });
    // The users window's "&Segurados".
    SetInsuredPartiesOpener(ShowUserRightsWindow);
    PlugEntry(mainwin::entrykey::kInsuredParties, [](QWidget* owner) { ShowInsuredPartyBrowser(kKindNational, owner); });
    PlugEntry(mainwin::entrykey::kInsuredGroups, [](QWidget* owner) { ShowGroupBrowser(owner); });
    // The endorsement search's registry button.
    SetSideWindowOpener(SideWindow::RegistryMenu, [](QWidget* owner) { ShowRegistryMenu(owner); });
    // Returns a reference to the global connection, so the report uses MainConnection itself.
    RegisterInsuredReport([]() -> db::Connection& { return MainConnection; });
    AddPartyScreens();
}

} // namespace parties
