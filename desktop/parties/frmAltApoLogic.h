#pragma once
// What the policy data editor frmAltApo decides, apart from the window: the five lines of
// insurance and their columns in tabapolices, the checks of the boxes' texts, the list of
// policy rows by kind, the load of one row into box texts, the two saves and the rows of
// the expiry report's work table. Every routine works on the connection it is given; every
// value reaches SQL bound.

#include "Connection.h"
#include "MsgBox.h"
#include "Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace parties {

namespace policy {

// ---- Lines of insurance (PolicyLine). ----

enum PolicyLine { RR = 0, RCFDC, RCTRC, RCTAC, RcInt };
inline constexpr int kLineCount = 5;

struct LineDef {
    QString caption;      // frame caption: "TN (21)"
    QString shortName;    // name in messages: "RR"
    QString box;          // suffix of the boxes: txApo<box>, txIniVig<box>, ...
    QString number;       // columns of tabapolices
    QString start;
    QString end;
    QString limit;
    QString workNumber;   // columns of tmp_apol_vencidas
    QString workStart;
    QString workEnd;
};
// The lines in the checks' order: RR, RCFDC, RCTRC, RCTAC, RcInt.
const std::array<LineDef, kLineCount>& Lines();

// The four box texts of one line.
struct LineTexts {
    QString number;
    QString start;   // "dd/mm/yyyy" with "_" where nothing was typed
    QString end;
    QString limit;
};
using PolicyTexts = std::array<LineTexts, kLineCount>;

// PolicyDestType.
inline const QString kDestInsured = QStringLiteral("S");
inline const QString kDestBroker = QStringLiteral("C");
inline const QString kDestClient = QStringLiteral("P");

// The most characters a policy number may have: the column's width, and the save for
// sending's own limit.
inline constexpr int kNumberWidth = 15;
inline constexpr int kNumberToSendWidth = 10;

// ---- Checks of the boxes' texts. ----

// The key filter of the limit boxes: digits, "." and "," pass; any other character code
// (Backspace included) becomes 0. Returns the code as it stands afterwards.
int SoAceitaNumeros(int& KeyAscii);

// True when the text holds nothing once every "_" and "/" is removed and it is trimmed.
bool IsBlankDate(const QString& text);

// The date a validity text reads as: day/month/year, or, when the second field is above
// 12, month/day/year (01/13/2024 is 13 January). Fields are digits only; the year has four.
std::optional<QDate> ReadPolicyDate(const QString& text);

// What a validity box accepts when the focus leaves it: a blank text or a date.
bool DateBoxAccepted(const QString& text);

// The numeric value of a limit text: its leading number (sign, digits, "." as the decimal
// point), 0 when it has none: "1234,56" counts 1234, "0,99" counts 0.
double LimitNumericValue(const QString& text);

// A line is complete when it is wholly empty (no number, both dates blank, limit value 0)
// or wholly filled (number, both dates, limit value not 0).
bool IsPolicyLineComplete(const QString& number, const QString& start, const QString& end, const QString& limit);

// A limit box's text as it is kept: empty stays empty; otherwise NormalizeMoneyText's form
// with exactly two decimals, more decimals rounded half up ("12,345" gives "12,35").
QString NormalizedLimitText(const QString& text);
// The amount of a limit text in hundredths of the currency unit; nullopt for an empty text.
std::optional<qint64> LimitHundredths(const QString& text);
// The text a stored limit (hundredths) shows: empty for Null, "0,00" for an empty or
// unreadable value, else the amount ("150" gives "1,50").
QString LimitBoxText(const platform::Value& stored);

// One refusal of the validity-period check.
struct DateFailure {
    int line = 0;                // PolicyLine whose start box takes the focus
    QString message;
    QString title;
    platform::MsgIcon icon = platform::MsgIcon::None;
};
// ValidaDatas over the texts: every line's failure in line order; none means it passes.
QList<DateFailure> ValidaDatas(const PolicyTexts& lines);

// ---- The list of rows (RefreshSegList). ----

// The kinds of list, by the caller's sTipo compared exactly; anything else lists all.
inline const QString kListSent = QStringLiteral("Enviados");
inline const QString kListToSend = QStringLiteral("Enviar");
inline const QString kListExpiring = QStringLiteral("Vencidas");

// One row of the list: a destination, its policy row and one insured party of its mailbox.
struct ListRow {
    QString name;         // de_nome
    QString mailbox;      // de_cxpostal
    QString tradeName;    // sg_fantasia
    QString company;      // sg_cgc_averbacao
    QString partyMailbox; // sg_cxpostal
    std::array<platform::Value, kLineCount> number, start, end;
};

struct ListQuery {
    QString sql;
    QList<platform::Value> params;
};
// The statement of the list: restricted (only the parties granted to `user`) when
// `restricted`; today is the workstation's date, the last day "Vencidas" lists being
// today + 15, bound as a date.
ListQuery PolicyListQuery(const QString& sTipo, bool restricted, const QString& user, const QDate& today);
QList<ListRow> LoadPolicyList(db::Connection& cn, const QString& sTipo, bool restricted, const QString& user,
                              const QDate& today);

// ---- One row into the boxes (LoadPolicyData). ----

// True for a mailbox of an insured party that endorses through the older DOS program.
bool IsDosMailbox(const QString& mailbox);

// The destination's policy-change flag (de_altera_apo, Null as empty) of the mailbox; "N"
// locks the editor.
QString PolicyChangeFlag(db::Connection& cn, const QString& mailbox);
bool PolicyChangeLocked(db::Connection& cn, const QString& mailbox);

struct LoadedPolicy {
    bool found = false;
    QString destType;          // "S", "C" or "P" (every other value, Null included)
    QString status;
    QString sentDate;          // FormatDateOrMask
    QString changedDate;
    QString changedBy;         // "BASE" when none
    PolicyTexts lines;
};
// A date value as "dd/mm/yyyy", or "__/__/____" for Null (or Empty).
QString FormatDateOrMask(const platform::Value& value);
// The policy row of the mailbox as the boxes show it; a missing row reads as a row of
// nulls (type "P").
LoadedPolicy LoadPolicy(db::Connection& cn, const QString& mailbox);

// ---- The saves. ----

enum class SaveButton { WithoutSending, ForSending };  // cmdSalvar, cmdFechar
enum class DestChoice { None, Insured, Broker, Client }; // the option selected

struct SaveInput {
    SaveButton button = SaveButton::WithoutSending;
    QString mailbox;                 // cbCxp's text
    DestChoice dest = DestChoice::None;
    PolicyTexts lines;
    QString user;                    // CurrentUser
};

struct SaveResult {
    bool saved = false;
    bool fullSave = false;
    QString status;                  // the status stored
    // A refusal: its box (text, icon, title); for the date checks, every failure and
    // focusLine the start box to focus (-1 none).
    QList<platform::MsgBoxRequest> messages;
    int focusLine = -1;
    bool dbError = false;            // messages hold the error's description
};

// Checks and writes the policy row of input.mailbox: nothing is written on any refusal.
SaveResult SavePolicy(db::Connection& cn, const SaveInput& input);

// The banner of a locked destination, and the refusal of a save that names no mailbox.
QString LockedBannerText();
QString NoPartyText();

// ---- The expiry report's work rows. ----

inline const QString kExpiryTemplate = QStringLiteral("MERVANAPOLVENCTA.rpt");

// Replaces the rows of `key` in tmp_apol_vencidas by one row per list row, in one
// transaction; rows of other keys stay. Raises db::Error (nothing changed then).
void WriteExpiryRows(db::Connection& cn, const QString& key, const QList<ListRow>& rows);

} // namespace policy

} // namespace parties
