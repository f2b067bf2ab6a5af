#pragma once
// The main window's entries, in one table: every toolbar button and menu entry with its
// key, tip, the right letter it needs (none for some) and the routine that opens its
// window. The window of an entry is plugged in by the area that builds it (PlugEntry); an
// entry without one stays disabled. Every opening, from the toolbar, a menu or code,
// checks the right letter again.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace mainwin {

struct MainEntry {
    QString key;        // toolbar key or menu name
    QString tip;        // tool tip or menu caption
    QChar right;        // right letter of us_perminew; null: everyone
    bool toolbar;       // a toolbar button (else a menu entry)
    bool endorsement;   // part of the endorsement module (hidden when pa_averba is "N")
    QString parent = {};  // a sub-entry: the key of the menu entry it opens from
    bool inner = false; // opened by other windows only: no toolbar button, no menu entry
};

// The keys of the entries.
namespace entrykey {
inline const char* const kConnection = "conexao";
inline const char* const kSelect = "selecionar";
inline const char* const kQuery = "consultar";
inline const char* const kLog = "log";
inline const char* const kRemoteConfig = "conf_remoto";
inline const char* const kConnectionConfig = "conf_conexao";
inline const char* const kUsers = "usuarios";
inline const char* const kEndorsements = "averbacao";
inline const char* const kInsuredParties = "mn_cadSeg";
// The policy data editor, one sub-entry per kind of list.
inline const char* const kPolicyData = "mn_altApo";
inline const char* const kPolicyAll = "mn_altApoTodas";
inline const char* const kPolicySent = "mn_altApoEnviados";
inline const char* const kPolicyToSend = "mn_altApoEnviar";
inline const char* const kPolicyExpiring = "mn_altApoVencidas";
inline const char* const kInsuredGroups = "mn_grseg";
inline const char* const kPartyConnections = "mn_segXcon";
inline const char* const kReports = "mn_relat";
// The operation browsers, opened from the schedule windows.
inline const char* const kExportOperations = "frmCadExport";
inline const char* const kSendOperations = "frmProgEnvio";
inline const char* const kReceiveOperations = "frmProgRecebe";
// Windows the schedule windows open by name: the alert e-mail settings, the send-folder
// clean-up settings, and the carriers' edition's schedule overview (the toolbar key
// "conf_remoto" opens it when pa_averba is not "S").
inline const char* const kAlertMail = "frmCadEmail";
inline const char* const kSendFolderCleanup = "frmConfDtLimpezaEnvia";
inline const char* const kCarriersScheduleOverview = "AutomaticoFrmTR";
inline const char* const kProperties = "mn_propriedades";
inline const char* const kAbout = "mn_sobre";
} // namespace entrykey

// The refusal of an entry the user has no right to.
QString NotAuthorisedMessage();

// True when the logged-on user's rights hold the letter (a null letter: everyone).
bool UserHasRight(QChar letter);
// A window that needs a right letter refuses, when it opens, a user without it: false
// after the refusal message, true when the user has the right.
bool CheckRightOnOpen(QChar letter);

// Every entry, toolbar buttons first, in the order the window shows them; a sub-entry
// follows its parent.
const QList<MainEntry>& MainEntries();
const MainEntry* FindEntry(const QString& key);
// True when some entry names this one as its parent.
bool HasSubEntries(const QString& key);

// The routine that opens an entry's window; owner is the main window.
using EntryOpener = std::function<void(QWidget* owner)>;
// Plugs (or, with an empty routine, unplugs) the window of an entry. False for an
// unknown key. An entry with sub-entries opens nothing itself: it counts as plugged while
// one of them is.
bool PlugEntry(const QString& key, EntryOpener opener);
bool EntryPlugged(const QString& key);

// What the main window shows of an entry for the logged-on user (UserRights, AverbaFlag).
bool EntryVisible(const MainEntry& entry);
bool EntryEnabled(const MainEntry& entry);  // visible, plugged and allowed

// Opens an entry: nothing when no window is plugged in; the refusal when the user lacks
// its right letter; else its window. True when the window was opened.
bool OpenEntry(const QString& key, QWidget* owner);

} // namespace mainwin
