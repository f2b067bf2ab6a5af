#pragma once
// Plugs the send selection into MervanWin's entries (the toolbar key "selecionar") and adds
// its pictures, in send and in programme mode, to the screens table.

void PlugScheduleWindows();
