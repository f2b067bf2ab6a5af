/*
 * Each opener builds its browser window on the stack, so the window lives until the modal call
 * returns.
 */
#include "PartyBrowsers.h"

#include "frmGrupo.h"
#include "frmSegurados.h"

namespace parties {

void ShowInsuredPartyBrowser(const QString& kind, QWidget* owner) {
    frmSegurados w;
    w.sTipoAverba = kind;
    w.ShowModal(owner);
}

void ShowGroupBrowser(QWidget* owner) {
    frmGrupo w;
    w.ShowModal(owner);
}

} // namespace parties
