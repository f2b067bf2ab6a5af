#pragma once
// The openers of the registry windows, and their plugging into MervanWin's entries
// (mn_cadSeg: the insured-party browser on the insured parties; mn_grseg: the group
// browser), the endorsement search's registry button (the registry menu) and the screens
// table.

#include "PartyBrowsers.h"

class QWidget;

namespace parties {

class frmSegurados;
// Shows the policy-holder rule editor modally above the "Tomador" browser: a new rule
// (EditMode Inclusão), or the rule in force the browser put in SharedRecordset; nothing
// when it found none.
void ShowTomadorEditor(frmSegurados* browser);
// Shows the user-to-insured rights window modally above the owner.
void ShowUserRightsWindow(QWidget* owner);

// Adds the windows' rows to the screens table (PartyScreens.cpp).
void AddPartyScreens();

// Plugs the openers into the main window's entries and adds the windows' rows to the
// screens table.
void PlugPartyWindows();

} // namespace parties
