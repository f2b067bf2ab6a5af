#include "PartyWindows.h"

#include "EndorsementBrowser.h"
#include "Entries.h"
#include "Globals.h"
#include "InsuredLogic.h"
#include "frmGrupo.h"
#include "frmMenuCad.h"
#include "frmSegurados.h"

void ShowInsuredPartyBrowser(const QString& kind, QWidget* owner) {
    frmSegurados w;
    w.sTipoAverba = kind;
    w.ShowModal(owner);
}

void ShowGroupBrowser(QWidget* owner) {
    frmGrupo w;
    w.ShowModal(owner);
}

void PlugPartyWindows() {
    PlugEntry(entrykey::kInsuredParties, [](QWidget* owner) { ShowInsuredPartyBrowser(kKindNational, owner); });
    PlugEntry(entrykey::kInsuredGroups, [](QWidget* owner) { ShowGroupBrowser(owner); });
    // The endorsement search's registry button.
    SetSideWindowOpener(SideWindow::RegistryMenu, [](QWidget* owner) { ShowRegistryMenu(owner); });
    RegisterInsuredReport([]() -> db::Connection& { return MainConnection; });
    AddPartyScreens();
}
