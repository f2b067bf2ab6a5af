#pragma once

class QWidget;

namespace endorsements {

// What the endorsement browser plugs into MervanWin: the search window on the main
// window's endorsement entry, the rows of the screens table, and the windows of the other
// areas that its side buttons open.

// The last-sending query "Segurados x Conexão", modally over the owner (mn_segXcon and the
// registry menu's button).
void ShowSegCnx(QWidget* owner);

// Plugs the windows in (once is enough; again changes nothing).
void PlugEndorsementWindows();

} // namespace endorsements
