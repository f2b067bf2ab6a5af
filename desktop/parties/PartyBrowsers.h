#pragma once
// The openers of the two registry browsers, shared by the registry menu and the main
// window's entries (plugged by PartyWindows).

#include <QString>

class QWidget;

namespace parties {

// The kinds of the insured-party browser (its sTipoAverba).
inline const char* const kKindNational = "nacional";
inline const char* const kKindBrokers = "internacionalDESP";
inline const char* const kKindImporters = "internacionalIMP";
inline const char* const kKindTomador = "Tomador";

// Shows the insured-party browser on a kind modally above the owner.
void ShowInsuredPartyBrowser(const QString& kind, QWidget* owner);
// Shows the group browser modally above the owner.
void ShowGroupBrowser(QWidget* owner);

} // namespace parties
