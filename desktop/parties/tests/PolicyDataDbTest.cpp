// The policy data editor's list, load, saves and expiry work rows on each database kind.
#include "PolicyFixture.h"

#include "Parties.h"
#include "frmAltApoLogic.h"
#include "TwoWorkstations.h"

using namespace parties::policy;
using platform::Value;
namespace ps = schema::policy_status;

namespace {

// Runs the editor's database functions directly, with no window. Listed() lays down the rows for
// the list tests, Entries() turns a list into comparable texts, and Input() gives a save with
// nothing typed.
class PolicyData : public PolicyDbTest {
protected:
    // Five destinations with policy rows (ALFA with two insured parties), one without.
    void Listed()
    {
        // The last day that still counts as expiring. Dates are set relative to today_, so the
        // expected lists hold on whatever day the tests run.
        const QDate limit = today_.addDays(15);
        Destination("30000001", "ALFA");
        AddParty("30000001", "00000000000001", "ALFA UM");
        AddParty("30000001", "00000000000002", "ALFA DOIS");
        Policy("30000001", ps::kSent, {"apo_rr_vig_dt_fin"}, {limit});  // ends exactly on today + 15
        Destination("30000002", "BETA");
        AddParty("30000002", "00000000000003", "BETA");
        Policy("30000002", ps::kChangedToSend);  // no validity at all
        Destination("30000003", "GAMA");
        AddParty("30000003", "00000000000004", "GAMA");
        // One day past the limit, so GAMA is the near miss of the expiring list.
        Policy("30000003", ps::kReadyToSend, {"apo_rctrc_vi_vig_dt_fi"}, {limit.addDays(1)});
        Destination("30000004", "DELTA");
        AddParty("30000004", "00000000000005", "DELTA");
        // One line ended long ago and the other runs on for 300 days: a single line within the
        // limit is enough to list the destination.
        Policy("30000004", ps::kNoSuchMailbox, {"apo_rctac_vig_dt_fin", "apo_rctrc_vig_dt_fin"},
               {today_.addDays(-100), today_.addDays(300)});
        Destination("30000005", "EPSILON");
        AddParty("30000005", "00000000000006", "EPSILON");
        // With a null status this row belongs to neither the sent nor the unsent list, yet it
        // expires within the limit.
        Policy("30000005", Value::Null(), {"apo_rcfdc_vig_dt_fin"}, {today_.addDays(5)});
        Destination("30000006", "ZETA");
        // ZETA has a party but no policy row, so it must not turn up in any list.
        AddParty("30000006", "00000000000007", "ZETA");
    }
    // Joins each row as name/mailbox/trade name, so that one comparison covers the content, the
    // order and any duplicates.
    QStringList Entries(const QString& sTipo, bool restricted = false, const QString& user = "BASE")
    {
        QStringList out;
        for (const ListRow& r : LoadPolicyList(Db(), sTipo, restricted, user, today_))
            out << r.name + "/" + r.mailbox + "/" + r.tradeName;
        return out;
    }
    // With the destination Insured a save writes the policy lines; the other choices write only
    // type and status. Lines start as blank masks, which a save of the lines refuses as nothing
    // typed.
    SaveInput Input(SaveButton button, const QString& mailbox, DestChoice dest = DestChoice::Insured)
    {
        SaveInput in;
        in.button = button;
        in.mailbox = mailbox;
        in.dest = dest;
        in.user = "ANA";
        for (LineTexts& l : in.lines) l = {"", "__/__/____", "__/__/____", ""};
        return in;
    }
    // Taken once for each test, so rows and queries agree on the day even if midnight passes in
    // between.
    QDate today_ = QDate::currentDate();
};

TEST_P(PolicyData, ListsByKindRestrictedAndNot)
{
    Listed();
    const QString alfa1 = "ALFA/30000001/ALFA UM", alfa2 = "ALFA/30000001/ALFA DOIS", beta = "BETA/30000002/BETA",
                  gama = "GAMA/30000003/GAMA", delta = "DELTA/30000004/DELTA", eps = "EPSILON/30000005/EPSILON";
    // Sorted by the destination's name, not by mailbox: GAMA comes last though its mailbox is the
    // third. ALFA UM before ALFA DOIS shows that the trade name does not decide within a
    // destination.
    const QStringList all{alfa1, alfa2, beta, delta, eps, gama};
    EXPECT_EQ(Entries(""), all);
    // The kind is matched with its exact case: "vencidas" is not "Vencidas" and lists everything,
    // as an empty kind does.
    EXPECT_EQ(Entries("vencidas"), all);
    EXPECT_EQ(Entries("Enviados"), (QStringList{alfa1, alfa2}));
    // Three statuses make up this list: changed to send, no such mailbox and ready to send.
    EXPECT_EQ(Entries("Enviar"), (QStringList{beta, delta, gama}));
    // A line that ends on today + 15 is listed; one that ends a day later is not.
    EXPECT_EQ(Entries("Vencidas"), (QStringList{alfa1, alfa2, delta, eps}));

    // Restricted: only the granted (mailbox, company number) pairs, once each however many
    // grants name them; a grant of the mailbox with another company number shows nothing.
    Grant("ANA", "30000001", "00000000000002");
    Grant("ANA", "30000002", "00000000000003");
    Grant("ANA", "30000002", "00000000000003");
    Grant("ANA", "30000004", "99999999999999");
    Grant("BIA", "30000005", "00000000000006");
    // EPSILON stays out because its grant is BIA's, and BETA appears once despite its two grants.
    EXPECT_EQ(Entries("", true, "ANA"), (QStringList{alfa2, beta}));
    EXPECT_EQ(Entries("Vencidas", true, "ANA"), QStringList{alfa2});
    // The user's name is compared with its case, on both database kinds.
    EXPECT_EQ(Entries("", true, "ana"), QStringList());
    // Without the restriction the name plays no part, so an unknown user sees the full list.
    EXPECT_EQ(Entries("", false, "ana"), all);
}

TEST_P(PolicyData, LoadShowsTheRowInTheBoxesFormats)
{
    Destination("30000001", "ALFA");
    // Columns and values are paired by position. The limits are stored in hundredths, so 150 has
    // to show as 1,50.
    Policy("30000001", ps::kSent,
           {"apo_dest_tipo", "apo_data_envio", "apo_data_ult_atz", "apo_rr", "apo_rr_vig_dt_ini", "apo_rr_vig_dt_fin",
            "apo_rr_limite", "apo_rcfdc_limite", "apo_rctrc_limite", "apo_rctrc_vi", "apo_rctrc_vi_vig_dt_fi"},
           {"C", QDateTime(QDate(2024, 3, 5), QTime(10, 0)), QDateTime(QDate(2024, 2, 1), QTime(23, 59)), "2100045",
            QDate(2024, 1, 1), QDate(2024, 12, 31), Value(150), Value(100), Value(0), "VI-9",
            QDate(2025, 6, 30)});
    const LoadedPolicy p = LoadPolicy(Db(), "30000001");
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.destType, "C");
    EXPECT_EQ(p.status, ps::kSent);
    // Both dates were stored with a time of day, 23:59 in the second; the box shows the day and
    // must not slip to the next one.
    EXPECT_EQ(p.sentDate, "05/03/2024");
    EXPECT_EQ(p.changedDate, "01/02/2024");
    EXPECT_EQ(p.changedBy, "BASE");
    EXPECT_EQ(p.lines[RR].number, "2100045");
    EXPECT_EQ(p.lines[RR].start, "01/01/2024");
    EXPECT_EQ(p.lines[RR].end, "31/12/2024");
    EXPECT_EQ(p.lines[RR].limit, "1,50");
    EXPECT_EQ(p.lines[RCFDC].limit, "1,00");
    // A stored zero shows as 0,00 but a null limit as an empty box, as the RCTAC line below has
    // it.
    EXPECT_EQ(p.lines[RCTRC].limit, "0,00");
    EXPECT_EQ(p.lines[RCTAC].limit, "");
    EXPECT_EQ(p.lines[RCTAC].number, "");
    EXPECT_EQ(p.lines[RCTAC].start, "__/__/____");
    // The RcInt line is kept in the apo_rctrc_vi columns, and its end date in
    // apo_rctrc_vi_vig_dt_fi; the names do not give this away.
    EXPECT_EQ(p.lines[RcInt].number, "VI-9");
    EXPECT_EQ(p.lines[RcInt].start, "__/__/____");
    EXPECT_EQ(p.lines[RcInt].end, "30/06/2025");

    // The type: "S" and "C" as they are, anything else (null included) "P"; an empty user
    // shows "BASE"; a missing row loads as a row of nulls.
    struct TypeCase {
        Value stored;
        const char* shown;
    } types[] = {{"S", "S"}, {"C", "C"}, {"P", "P"}, {"X", "P"}, {Value::Null(), "P"}};
    for (const TypeCase& t : types) {
        // There is no where clause because the table holds a single row in this test.
        Db().ExecuteNonQuery("update tabapolices set apo_dest_tipo = ?, apo_user_ult_atz = ?", {t.stored, "ANA"});
        EXPECT_EQ(LoadPolicy(Db(), "30000001").destType, t.shown);
        EXPECT_EQ(LoadPolicy(Db(), "30000001").changedBy, "ANA");
    }
    Db().ExecuteNonQuery("update tabapolices set apo_user_ult_atz = ''");
    EXPECT_EQ(LoadPolicy(Db(), "30000001").changedBy, "BASE");
    // A missing mailbox gives no error. The caller has to look at found, since the other members
    // hold usable defaults.
    const LoadedPolicy missing = LoadPolicy(Db(), "39999999");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.destType, "P");
    EXPECT_EQ(missing.changedDate, "__/__/____");
}

TEST_P(PolicyData, TheLockIsTheMailboxsOwnFlag)
{
    // Two destinations of one name: each entry is locked by its own mailbox's flag.
    Destination("30000001", "MESMO", "N");
    Destination("30000002", "MESMO", "");
    Destination("30000003", "OUTRO", Value::Null());
    Destination("30000004", "MINUSC", "n");
    // Only a capital N locks.
    EXPECT_TRUE(PolicyChangeLocked(Db(), "30000001"));
    // An empty flag, a null one, a small n and a mailbox that does not exist all leave the policy
    // open to change.
    for (const char* open : {"30000002", "30000003", "30000004", "39999999"}) EXPECT_FALSE(PolicyChangeLocked(Db(), open));
}

TEST_P(PolicyData, TheSamePolicySavedOnTwoWorkstationsAtOnceIsOneRow)
{
    // Each round a mailbox without a policy row, saved on both at once: both saves hold,
    // the second replacing the first, in one row.
    const int rounds = 100;
    // A "4" and the round in seven digits, so round 7 is 40000007. The race lambda and the check
    // below build the same text and must change together with this line.
    for (int round = 0; round < rounds; ++round)
        Destination(QStringLiteral("4%1").arg(round, 7, 10, QChar('0')), QStringLiteral("RACE"));
    // Both sides get the same mailbox and the same input, so the side number is not used. A
    // refused save returns its first message, which then shows up in the failed comparison.
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [&](db::Connection& c, int round, int) {
        SaveInput in = Input(SaveButton::WithoutSending, QStringLiteral("4%1").arg(round, 7, 10, QChar('0')));
        in.lines[RR] = {QStringLiteral("RR%1").arg(round), "01/02/2025", "31/01/2026", "1500,00"};
        const SaveResult r = SavePolicy(c, in);
        return r.saved ? QStringLiteral("saved") : r.messages.isEmpty() ? QStringLiteral("?") : r.messages[0].text;
    });
    for (int round = 0; round < rounds; ++round) {
        const QString mailbox = QStringLiteral("4%1").arg(round, 7, 10, QChar('0'));
        // If both saves found no row and both inserted one, there would be two rows here, or one
        // save would have been refused.
        EXPECT_EQ(Count("select count(*) from tabapolices where apo_cxpostal = '" + mailbox + "'"), 1) << round;
        EXPECT_EQ(got[round], "saved");
        // Answers of the second connection start at index rounds: round 7 is judged by entries 7
        // and 107.
        EXPECT_EQ(got[rounds + round], "saved");
    }
}

TEST_P(PolicyData, FullSavesUpdateAndInsert)
{
    // The row starts with an old RCTAC number and limit. The save leaves that line blank, so it
    // has to clear them and not merely write what was typed.
    Destination("30000001", "ALFA");
    Policy("30000001", ps::kSent, {"apo_user_ult_atz", "apo_dest_tipo", "apo_rctac", "apo_rctac_limite"},
           {"OLD", "P", "VELHA", Value(777)});
    Destination("30000002", "BETA");

    // "Salvar Sem Enviar" on an existing row: the lines as typed, empty limits null, the user.
    SaveInput in = Input(SaveButton::WithoutSending, "30000001");
    // The apostrophe, the hyphen and the trailing blank are stored as typed; the number is neither
    // trimmed nor stripped on a save.
    in.lines[RR] = {"21'00-45 ", "01/02/2025", "31/01/2026", "1500,00"};
    // Start and end on the same day are allowed, and the limit is rounded: 12,345 becomes 12,35,
    // stored as 1235.
    in.lines[RcInt] = {"VI-1", "01/01/2025", "01/01/2025", "12,345"};
    SaveResult r = SavePolicy(Db(), in);
    ASSERT_TRUE(r.saved) << (r.messages.isEmpty() ? "" : r.messages[0].text.toStdString());
    EXPECT_TRUE(r.fullSave);
    EXPECT_EQ(r.status, ps::kChangedNotToSend);
    EXPECT_EQ(Text("30000001", "apo_rr"), "21'00-45 ");
    EXPECT_EQ(Column("30000001", "apo_rr_vig_dt_ini").ToDateTime().date(), QDate(2025, 2, 1));
    EXPECT_EQ(Column("30000001", "apo_rr_vig_dt_fin").ToDateTime().date(), QDate(2026, 1, 31));
    // Limits are stored in hundredths: 1500,00 becomes 150000.
    EXPECT_EQ(Column("30000001", "apo_rr_limite").ToDouble(), 150000);
    EXPECT_EQ(Column("30000001", "apo_rctrc_vi_limite").ToDouble(), 1235);
    // A blank line is stored with an empty text as its number, but with null limit and dates.
    EXPECT_EQ(Text("30000001", "apo_rctac"), "");
    EXPECT_EQ(Text("30000001", "apo_rctac_limite"), "<null>");
    EXPECT_EQ(Text("30000001", "apo_rctac_vig_dt_ini"), "<null>");
    EXPECT_EQ(Text("30000001", "apo_status"), ps::kChangedNotToSend);
    // The destination choice Insured replaces the stored P with S.
    EXPECT_EQ(Text("30000001", "apo_dest_tipo"), "S");
    EXPECT_EQ(Text("30000001", "apo_user_ult_atz"), "ANA");
    EXPECT_FALSE(Column("30000001", "apo_data_ult_atz").IsNull());

    // "Salvar p/ Enviar" of a sent row: to send, empty limits 0, the user left as it was.
    Db().ExecuteNonQuery("update tabapolices set apo_status = ?, apo_user_ult_atz = 'OLD'", {ps::kSent});
    // The same lines are saved again with the other button, so the differences below come from the
    // button and the reset row.
    in.button = SaveButton::ForSending;
    // A third name, neither the stored OLD nor the earlier ANA, so the check below can tell who
    // was written.
    in.user = "BIA";
    r = SavePolicy(Db(), in);
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(r.status, ps::kChangedToSend);
    EXPECT_EQ(Text("30000001", "apo_status"), ps::kChangedToSend);
    // This button writes a blank limit as 0, where the other one wrote null.
    EXPECT_EQ(Column("30000001", "apo_rctac_limite").ToDouble(), 0);
    EXPECT_EQ(Text("30000001", "apo_user_ult_atz"), "OLD");
    // The second save updated the row instead of adding one for the same mailbox.
    EXPECT_EQ(Count("select count(*) from tabapolices where apo_cxpostal = '30000001'"), 1);

    // A mailbox without a row gets one; "Salvar p/ Enviar" leaves its user empty.
    in.mailbox = "30000002";
    // Same input and button with another mailbox: only the missing row makes this an insert.
    r = SavePolicy(Db(), in);
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(Text("30000002", "apo_status"), ps::kChangedToSend);
    EXPECT_EQ(Text("30000002", "apo_dest_tipo"), "S");
    EXPECT_EQ(Text("30000002", "apo_user_ult_atz"), "<null>");
    EXPECT_EQ(Text("30000002", "apo_rr"), "21'00-45 ");
    EXPECT_FALSE(Column("30000002", "apo_data_ult_atz").IsNull());
}

TEST_P(PolicyData, StatusOnlySavesKeepTheLines)
{
    Destination("30000001", "ALFA");
    // The number KEPT is there to show that a save of the status alone leaves the lines as they
    // were.
    Policy("30000001", ps::kSent, {"apo_rr", "apo_dest_tipo"}, {"KEPT", "S"});
    Destination("30000002", "BETA");
    // Broker is stored as C; Client and no choice at all are both stored as P.
    struct Case {
        SaveButton button;
        DestChoice dest;
        const char* type;
        const char* user;
    } cases[] = {
        {SaveButton::WithoutSending, DestChoice::Broker, "C", "ANA"},
        {SaveButton::ForSending, DestChoice::Broker, "C", "ANA"},
        {SaveButton::ForSending, DestChoice::Client, "P", "ANA"},
        {SaveButton::WithoutSending, DestChoice::None, "P", "ANA"},
    };
    for (const Case& c : cases) {
        // Puts user and status back before each case, so that a value left by the previous case
        // cannot pass for a new one.
        Db().ExecuteNonQuery("update tabapolices set apo_user_ult_atz = 'OLD', apo_status = ?", {ps::kSent});
        SaveInput in = Input(c.button, "30000001", c.dest);
        // A complete line that would be valid in a full save; it must be ignored, not stored and
        // not refused.
        in.lines[RR] = {"TYPED", "01/01/2025", "31/12/2025", "1,00"};
        const SaveResult r = SavePolicy(Db(), in);
        ASSERT_TRUE(r.saved);
        EXPECT_FALSE(r.fullSave);
        // Holds for both buttons: even the one for sending does not mark the row to send when only
        // the status is saved.
        EXPECT_EQ(Text("30000001", "apo_status"), ps::kChangedNotToSend);
        EXPECT_EQ(Text("30000001", "apo_dest_tipo"), c.type);
        EXPECT_EQ(Text("30000001", "apo_rr"), "KEPT");
        // The user is written only by the button that saves without sending, as in a full save.
        EXPECT_EQ(Text("30000001", "apo_user_ult_atz"), c.button == SaveButton::WithoutSending ? "ANA" : "OLD");
    }
    // A status-only save of a mailbox without a row inserts the row with the status alone.
    const SaveResult r = SavePolicy(Db(), Input(SaveButton::ForSending, "30000002", DestChoice::Broker));
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(Text("30000002", "apo_dest_tipo"), "C");
    EXPECT_EQ(Text("30000002", "apo_status"), ps::kChangedNotToSend);
    // The number is null and not an empty text, which a full save would have written: the insert
    // did not touch the line columns.
    EXPECT_EQ(Text("30000002", "apo_rr"), "<null>");
}

TEST_P(PolicyData, EveryRefusalWritesNothing)
{
    Destination("30000001", "ALFA");
    // Two rows, one open and one locked. After each refusal both are checked, so a write that
    // lands on the wrong mailbox shows as well.
    Policy("30000001", ps::kSent, {"apo_rr"}, {"KEPT"});
    Destination("30000009", "TRAVADO", "N");
    Policy("30000009", ps::kSent);
    const QString full = "01/01/2025", end = "31/12/2025";
    // The function types into blank lines, messages are the expected texts in order, and focus is
    // the line to return to, or -1 for none. A policy number may have 10 characters when the save
    // is for sending and 15 otherwise. A start that is no date passes the period check and is
    // refused on its own, with the focus on its line.
    struct Case {
        const char* what;
        SaveButton button;
        QString mailbox;
        std::function<void(PolicyTexts&)> type;
        QStringList messages;
        int focus;
    } cases[] = {
        {"nothing typed", SaveButton::WithoutSending, "30000001", [](PolicyTexts&) {},
         {QString::fromUtf8("Deve ser prenchida alguma informação de apolice para salvar.")}, -1},
        {"nothing typed", SaveButton::ForSending, "30000001", [](PolicyTexts&) {},
         {QString::fromUtf8("Deve ser prenchida alguma informação de apolice para enviar.")}, -1},
        {"RCFDC half filled, RCTRC too", SaveButton::ForSending, "30000001",
         [&](PolicyTexts& t) {
             // RR is complete while RCFDC lacks its end and RCTRC has only a number. The check
             // stops at the first incomplete line, so RCFDC alone is reported.
             t[RR] = {"1", full, end, "1,00"};
             t[RCFDC] = {"2", full, "__/__/____", "1,00"};
             t[RCTRC] = {"3", "", "", ""};
         },
         {"Informação de Apolice RCFDC Incompleta! Preencha todos os campos"}, -1},
        {"RcInt incomplete", SaveButton::WithoutSending, "30000001", [&](PolicyTexts& t) { t[RcInt].number = "9"; },
         {"Informação de Apolice Internacional Incompleta! Preencha todos os campos"}, -1},
        {"RcInt incomplete", SaveButton::ForSending, "30000001", [&](PolicyTexts& t) { t[RcInt].number = "9"; },
         {"Informação de Apolice Interncional Incompleta! Preencha todos os campos"}, -1},
        {"11 characters to send", SaveButton::ForSending, "30000001",
         [&](PolicyTexts& t) { t[RCTAC] = {"12345678901", full, end, "1,00"}; },
         {QString::fromUtf8("O número da apólice RCTAC não deve ser maior que 10 caracteres.Retire: . , / , - e "
                            "demais caracteres. ")},
         -1},
        {"16 characters", SaveButton::WithoutSending, "30000001",
         [&](PolicyTexts& t) { t[RcInt] = {"1234567890123456", full, end, "1,00"}; },
         {QString::fromUtf8("O número da apólice RcInt não deve ser maior que 15 caracteres.Retire: . , / , - e "
                            "demais caracteres. ")},
         -1},
        {"two bad periods", SaveButton::WithoutSending, "30000001",
         [&](PolicyTexts& t) {
             // Bad periods are gathered instead of stopping at the first: RR fails on month 13 and
             // RCTAC on a start after its end. The focus goes to the last of them, RCTAC.
             t[RR] = {"1", "01/13/2024", end, "1,00"};
             t[RCTAC] = {"1", end, full, "1,00"};
         },
         {QString::fromUtf8("Período de RR Inválido - Digite Novamente"),
          QString::fromUtf8("A data Inicial da Vigencia RCTAC não pode ser Maior que a data final da Vigencia RCTAC!")},
         RCTAC},
        {"a start that is no date", SaveButton::ForSending, "30000001",
         [&](PolicyTexts& t) { t[RCTRC] = {"1", "31/02/2025", end, "1,00"}; },
         {QString::fromUtf8("Data inicial inválida.")}, RCTRC},
        {"no mailbox", SaveButton::ForSending, "", [&](PolicyTexts& t) { t[RR] = {"1", full, end, "1,00"}; },
         {"Nenhum segurado encontrado."}, -1},
        {"locked mailbox", SaveButton::WithoutSending, "30000009",
         [&](PolicyTexts& t) { t[RR] = {"1", full, end, "1,00"}; },
         {QString::fromUtf8("Alteração de Dados de Apolice  não  disponivel para este  segurado!")}, -1},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message; without it the loop would not show which one
        // failed.
        SCOPED_TRACE(c.what);
        SaveInput in = Input(c.button, c.mailbox);
        c.type(in.lines);
        const SaveResult r = SavePolicy(Db(), in);
        EXPECT_FALSE(r.saved);
        QStringList texts;
        // Only the texts are compared, as a whole list, so an extra or missing message fails too.
        for (const platform::MsgBoxRequest& m : r.messages) texts << m.text;
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(r.focusLine, c.focus);
        EXPECT_EQ(Text("30000001", "apo_rr"), "KEPT");
        EXPECT_EQ(Text("30000001", "apo_status"), ps::kSent);
        EXPECT_EQ(Text("30000009", "apo_status"), ps::kSent);
        // Still two rows: the save with an empty mailbox has not inserted one of its own.
        EXPECT_EQ(Count("select count(*) from tabapolices"), 2);
    }
    // Exactly 10 characters pass "Salvar p/ Enviar"; 11 pass "Salvar Sem Enviar".
    SaveInput in = Input(SaveButton::ForSending, "30000001");
    in.lines[RR] = {"1234567890", full, end, "1,00"};
    EXPECT_TRUE(SavePolicy(Db(), in).saved);
    // The number typed next has 11 characters, one more than the sending button takes, and passes
    // with this one.
    in.button = SaveButton::WithoutSending;
    in.lines[RR].number = "12345678901";
    EXPECT_TRUE(SavePolicy(Db(), in).saved);
    EXPECT_EQ(Text("30000001", "apo_rr"), "12345678901");
}

TEST_P(PolicyData, ADatabaseFailureGivesItsDescription)
{
    Destination("30000001", "ALFA");
    // Takes the table away so that the save's own statement fails, which works on both database
    // kinds without a trigger.
    RenameTable("tabapolices", "tabapolices_fora");
    // Broker makes it a save of the status alone. With the destination Insured the blank lines
    // would be refused before the missing table was met.
    SaveInput in = Input(SaveButton::WithoutSending, "30000001", DestChoice::Broker);
    const SaveResult r = SavePolicy(Db(), in);
    // The table gets its name back before the checks, since the count at the end reads it and a
    // stopped test would leave it renamed.
    RenameTable("tabapolices_fora", "tabapolices");
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.dbError);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_FALSE(r.messages[0].text.isEmpty());
    // The message is the database's own description, with no "Erro" in front and no title.
    EXPECT_FALSE(r.messages[0].text.startsWith("Erro"));
    EXPECT_TRUE(r.messages[0].title.isEmpty());
    EXPECT_EQ(Count("select count(*) from tabapolices"), 0);
}

TEST_P(PolicyData, ExpiryRowsOfOneKeyOnly)
{
    Listed();
    // Two rows from before: one under another key, which must survive, and one under the key being
    // written, which must go.
    Insert("tmp_apol_vencidas", {"ve_usu_maquina", "ve_fantasia"}, {"ANACAIXA02", "OUTRA MAQUINA"});
    Insert("tmp_apol_vencidas", {"ve_usu_maquina", "ve_fantasia"}, {"BASECAIXA01", "ANTERIOR"});
    // The four are ALFA's two parties, DELTA and EPSILON, as in the list test.
    const QList<ListRow> rows = LoadPolicyList(Db(), kListExpiring, false, "BASE", today_);
    ASSERT_EQ(rows.size(), 4);
    // Written twice on purpose: the rows of a key are replaced, so the count stays at 4 and does
    // not grow to 8.
    for (int pass = 0; pass < 2; ++pass) WriteExpiryRows(Db(), "BASECAIXA01", rows);
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'BASECAIXA01'"), 4);
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_fantasia = 'ANTERIOR'"), 0);
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'ANACAIXA02'"), 1);
    // Both parties of ALFA, with the same mailbox and lines; a null number is an empty text
    // and null dates stay null; every line is copied, also one that ends later.
    db::Recordset rs = Db().Execute("select ve_fantasia, ve_cgc, ve_cxpostal, ve_rr, ve_rr_vig_dt_ini, "
                                    "ve_rr_vig_dt_fin, ve_rctrc_vig_dt_fin from tmp_apol_vencidas where "
                                    "ve_usu_maquina = ? order by ve_cxpostal, ve_cgc",
                                    {"BASECAIXA01"}, db::CursorKind::Static);
    // A static cursor is asked for above, so that the number of rows is known. The order by
    // mailbox and company number gives ALFA UM, ALFA DOIS, DELTA and EPSILON.
    ASSERT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs["ve_fantasia"].ToString(), "ALFA UM");
    EXPECT_EQ(rs["ve_cgc"].ToString(), "00000000000001");
    EXPECT_EQ(rs["ve_cxpostal"].ToString(), "30000001");
    EXPECT_EQ(rs["ve_rr"].ToString(), "");
    EXPECT_TRUE(rs["ve_rr_vig_dt_ini"].IsNull());
    EXPECT_EQ(rs["ve_rr_vig_dt_fin"].ToDateTime().date(), today_.addDays(15));
    rs.MoveNext();
    EXPECT_EQ(rs["ve_fantasia"].ToString(), "ALFA DOIS");
    EXPECT_EQ(rs["ve_cxpostal"].ToString(), "30000001");
    EXPECT_EQ(rs["ve_rr_vig_dt_fin"].ToDateTime().date(), today_.addDays(15));
    rs.MoveNext();
    EXPECT_EQ(rs["ve_cxpostal"].ToString(), "30000004");
    // DELTA is listed for its RCTAC line, which has run out, yet the RCTRC line that ends in 300
    // days is copied with it.
    EXPECT_EQ(rs["ve_rctrc_vig_dt_fin"].ToDateTime().date(), today_.addDays(300));

    // The other user's key on another computer, and an empty list, leave the rest alone.
    WriteExpiryRows(Db(), "BASECAIXA02", rows.mid(0, 1));
    // An empty list still clears the rows of its key, here the row that stood there from the
    // start.
    WriteExpiryRows(Db(), "ANACAIXA02", {});
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'BASECAIXA01'"), 4);
    // The key is user and computer together: BASE on the second computer has its own row beside
    // the four of the first.
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'BASECAIXA02'"), 1);
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'ANACAIXA02'"), 0);

    // A row the server refuses leaves the key's earlier rows as they were.
    if (OnPg()) {
        QList<ListRow> bad = rows;
        // 22 characters, more than the column holds. The bad row is the second, so the old rows'
        // removal and the first insert both have to be undone.
        bad[1].tradeName = "NOME DE MAIS DE QUINZE";
        EXPECT_THROW(WriteExpiryRows(Db(), "BASECAIXA01", bad), db::Error);
        EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'BASECAIXA01'"), 4);
    }
}

// Runs each PolicyData test on PostgreSQL and on Access.
PARTIES_KINDS(PolicyData);

} // namespace
