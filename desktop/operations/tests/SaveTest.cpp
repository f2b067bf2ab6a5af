// The saves of the three editors on PostgreSQL and the SQLite file: the rows they write,
// the codes they take, a failed save that leaves the old rows, the delete of the browsers
// and the pickers' lists.
#include "OperationsFixture.h"
#include "OperationsLogic.h"
#include "TwoWorkstations.h"

#include <QSet>

using namespace operations;

namespace {

// Three factories give each test a fresh, complete input, and a test then changes just the fields
// it is about. None of them sets isNew, and the tests count on the default meaning a new
// operation, so a rewrite has to set isNew to false and name the code in key.
class Saves : public OperationsDb {
protected:
    SendInput Send() {
        SendInput in;
        in.active = true;
        in.description = "envio notfis";
        in.standard = "NOTFIS";
        in.folder = Folder("envia");
        in.name = "NF*";
        in.extension = "TXT";
        in.moveFolder = Folder("enviados");
        // The higher mailbox comes first, so the rows expected in progdestino (40022222, then
        // 40011111) show the order given here and not a sorted one.
        in.partners = {"40022222", "40011111"};
        in.user = "ANA";
        return in;
    }
    ReceiveInput Receive() {
        ReceiveInput in;
        // Typed in lower case, as is the document below. The rows expected are in upper case, so
        // the save does the conversion.
        in.description = "recebe ocoren";
        in.newDocument = "ocoren";
        in.folder = Folder("recebe");
        in.name = "OC";
        in.extension = "TXT";
        // The day, month, year, separator and sequence flags are on, while hour, minute and second
        // keep their defaults. The expected row therefore reads S S S for the date, N N N for the
        // time, then S S.
        in.separator = in.day = in.month = in.year = in.sequence = true;
        in.active = true;
        // The quote would end a string literal early if the value were pasted into the SQL text,
        // so this partner fails any statement that doesn't bind it.
        in.partners = {"4004'444"};
        in.user = "ANA";
        return in;
    }
    ExportInput Export() {
        ExportInput in;
        in.description = "exp. seguradora";
        in.folder = Folder("exporta");
        in.converter = "P_Cnv-MERVAN-03.exe";
        in.allDocuments = false;
        in.allInsured = false;
        // One operation row is written per group, numbered in the order of this list: G3 becomes
        // oe_seq 001 and G1 becomes 002.
        in.groups = {"G3", "G1"};
        in.user = "ANA";
        return in;
    }
};

} // namespace

TEST_P(Saves, EachEditorWritesTheRowsOfItsColumnTable) {
    const SaveOutcome send = SaveSend(Cn(), Send());
    ASSERT_EQ(send.kind, SaveOutcome::Saved) << send.message.toStdString();
    // The first code given is 002, and each later save in this test takes the next one, so the
    // codes below depend on the order of the saves.
    EXPECT_EQ(send.code, "002");
    // The row is compared as one text with the columns joined by "|" in the order of the select,
    // so a column added or moved here must be moved in the expected text too. A column the save
    // leaves unset reads <null>.
    EXPECT_EQ(Rows("select oe_cd_operacao, oe_seq, oe_ds_operacao, oe_atrasado, oe_envia_bip, oe_tipo, oe_arq_pasta, "
                   "oe_documento, oe_ativo, oe_arq_nome, oe_arq_extensao, oe_usu_ult_atz, oe_antes_cnx, "
                   "oe_fazer_arq_enviado, oe_pasta_move, oe_exp from taboperacao"),
              QStringList{"002|001|ENVIO NOTFIS|S|S|E|" + Folder("envia") + "|NOTFIS|S|NF*|TXT|ANA|S|M|" +
                          Folder("enviados") + "|<null>"});
    EXPECT_EQ(Rows("select pd_cd_operacao, pd_cxpostal, pd_usuario, pd_usu_ult_atz from progdestino"),
              (QStringList{"002|40022222|ANA|ANA", "002|40011111|ANA|ANA"}));
    // The time of the save can't be known beforehand, so the test asks just that no row lacks one.
    EXPECT_EQ(Rows("select count(*) from taboperacao where oe_data_ult_atz is null"), QStringList{"0"});

    const SaveOutcome receive = SaveReceive(Cn(), Receive());
    ASSERT_EQ(receive.kind, SaveOutcome::Saved) << receive.message.toStdString();
    EXPECT_EQ(receive.code, "003");
    EXPECT_EQ(Rows("select oe_seq, oe_ds_operacao, oe_tipo, oe_documento, oe_ativo, oe_arq_nome, oe_arq_extensao, "
                   "oe_arq_dia, oe_arq_mes, oe_arq_ano, oe_arq_hora, oe_arq_min, oe_arq_seg, oe_arq_separador, "
                   "oe_arq_ext_seq, oe_antes_cnx, oe_atrasado, oe_envia_bip from taboperacao where oe_cd_operacao = '003'"),
              QStringList{"001|RECEBE OCOREN|R|OCOREN|S|OC|TXT|S|S|S|N|N|N|S|S|N|S|S"});
    // A quote inside a value is stored like any other character.
    EXPECT_EQ(Rows("select pd_cxpostal from progdestino where pd_cd_operacao = '003'"), QStringList{"4004'444"});

    const SaveOutcome groups = SaveExport(Cn(), Export());
    ASSERT_EQ(groups.kind, SaveOutcome::Saved) << groups.message.toStdString();
    // Two groups give two rows under code 004 that differ in oe_seq and oe_exp_cd_grupo_cli alone.
    // The order by keeps the comparison independent of how the database returns them.
    EXPECT_EQ(Rows("select oe_seq, oe_ds_operacao, oe_atrasado, oe_envia_bip, oe_exp, oe_exp_dir_destino, "
                   "oe_exp_conversor, oe_exp_cd_grupo_cli, oe_exp_todos, oe_qte_pos_numero, oe_usu_ult_atz, oe_tipo "
                   "from taboperacao where oe_cd_operacao = '004' order by oe_seq"),
              (QStringList{"001|EXP. SEGURADORA|S|S|S|" + Folder("exporta") + "|P_Cnv-MERVAN-03.exe|G3|N|9|ANA|<null>",
                           "002|EXP. SEGURADORA|S|S|S|" + Folder("exporta") + "|P_Cnv-MERVAN-03.exe|G1|N|9|ANA|<null>"}));
    // Changing it: all its rows rewritten under the same code; no group left gives one
    // "TODOS" row, and a 6-digit converter stores width 6.
    ExportInput all = Export();
    all.isNew = false;
    all.key = "004";
    all.allInsured = true;
    all.allDocuments = true;
    all.groups.clear();
    all.converter = "p_cnv-mervan01.exe";
    ASSERT_EQ(SaveExport(Cn(), all).kind, SaveOutcome::Saved);
    // The operation had two rows before this save. Exactly one is expected now, so a leftover 002
    // row of the old groups would fail here.
    EXPECT_EQ(Rows("select oe_seq, oe_exp_cd_grupo_cli, oe_exp_todos, oe_qte_pos_numero from taboperacao "
                   "where oe_cd_operacao = '004'"),
              QStringList{"001|TODOS|S|6"});
    // Unlocked, every save is one program row of kind "C".
    ExportInput program = Export();
    // The input still carries the groups G3 and G1, yet one row with a null group is expected:
    // once unlocked is set, the groups and the converter no longer count.
    program.unlocked = true;
    program.programName = "atualiza.sh";
    program.folder = Folder("programas");
    ASSERT_EQ(SaveExport(Cn(), program).kind, SaveOutcome::Saved);
    // Code 005 shows that rewriting 004 used up no code, since the program is the next new
    // operation after it.
    EXPECT_EQ(Rows("select oe_cd_operacao, oe_seq, oe_ds_operacao, oe_atrasado, oe_envia_bip, oe_exp, oe_tipo, "
                   "oe_arq_pasta, oe_arq_nome, oe_usu_ult_atz, oe_antes_cnx, oe_exp_cd_grupo_cli from taboperacao "
                   "where oe_tipo = 'C'"),
              QStringList{"005|001|EXP. SEGURADORA|S|S|N|C|" + Folder("programas") + "|atualiza.sh|ANA|N|<null>"});
}

// Runs each editor's save against each highest code already stored. After 041 the next is 042;
// after 969 the save answers Limit and writes nothing; after 999 the code taken is 000.
TEST_P(Saves, NewCodesFollowTheHighestAndStopAtTheLimit) {
    struct CodeCase { const char* highest; const char* code; };  // code "" : the limit
    const CodeCase cases[] = {{"", "002"}, {"001", "002"}, {"041", "042"}, {"969", ""}, {"999", "000"}};
    // Each lambda builds its input anew when called, so no case inherits changes from the one
    // before. std::function is needed because the three lambdas have different types and must
    // share one array.
    const std::function<SaveOutcome()> saves[] = {[&] { return SaveSend(Cn(), Send()); },
                                                  [&] { return SaveReceive(Cn(), Receive()); },
                                                  [&] { return SaveExport(Cn(), Export()); }};
    int editor = 0;
    for (const auto& save : saves) {
        for (const CodeCase& c : cases) {
            SCOPED_TRACE(std::to_string(editor) + " after " + c.highest);
            // The next code follows the highest one stored, so the rows saved by the previous case
            // must go first or they would decide this case's code.
            Cn().ExecuteNonQuery("delete from taboperacao");
            Cn().ExecuteNonQuery("delete from progdestino");
            if (*c.highest) StoreCode(c.highest);
            const SaveOutcome out = save();
            if (*c.code) {
                ASSERT_EQ(out.kind, SaveOutcome::Saved) << out.message.toStdString();
                EXPECT_EQ(out.code, c.code);
                // The code returned must also be the one in the table, not just a number reported
                // to the window.
                EXPECT_FALSE(Rows("select oe_cd_operacao from taboperacao where oe_cd_operacao = ?", {c.code}).isEmpty());
            } else {
                EXPECT_EQ(out.kind, SaveOutcome::Limit);
                // The single row is the one StoreCode put there; together with the empty
                // progdestino it shows that a save stopped by the limit left nothing behind.
                EXPECT_EQ(Rows("select count(*) from taboperacao"), QStringList{"1"});
                EXPECT_EQ(Rows("select count(*) from progdestino"), QStringList{"0"});
            }
        }
        ++editor;
    }
}

TEST_P(Saves, AFailedSaveLeavesTheOldRows) {
    ASSERT_EQ(SaveSend(Cn(), Send()).kind, SaveOutcome::Saved);
    // Taken after a good save and compared at the end, so it proves both that the old text is back
    // and that no extra row was added.
    const QStringList before = Rows("select oe_ds_operacao, oe_arq_nome from taboperacao");
    // The partner table is missing mid-save: the operation row already rewritten is rolled back.
    // (The file database checks its views on a rename unless told to keep the old rule.)
    if (IsAccess) Cn().ExecuteNonQuery("PRAGMA legacy_alter_table = ON");
    Cn().ExecuteNonQuery("alter table progdestino rename to progdestino_fora");
    SendInput change = Send();
    change.isNew = false;
    change.key = "002";
    change.description = "outra";
    const SaveOutcome out = SaveSend(Cn(), change);
    EXPECT_EQ(out.kind, SaveOutcome::Failed);
    EXPECT_TRUE(out.message.startsWith("Erro: ")) << out.message.toStdString();
    // The message has the form "Erro: <number> - <text>". Number and text differ between the two
    // databases, so just the fixed parts are checked.
    EXPECT_TRUE(out.message.contains(" - ")) << out.message.toStdString();
    // This one is a new operation, so a failure must take away its inserted row as well. The
    // comparison with the rows from before would show a second row otherwise.
    ReceiveInput receive = Receive();
    EXPECT_EQ(SaveReceive(Cn(), receive).kind, SaveOutcome::Failed);
    // The table gets its name back before the last checks, because the count of partners below
    // reads it.
    Cn().ExecuteNonQuery("alter table progdestino_fora rename to progdestino");
    EXPECT_EQ(Rows("select oe_ds_operacao, oe_arq_nome from taboperacao"), before);
    EXPECT_EQ(Rows("select count(*) from progdestino"), QStringList{"2"});
}

TEST_P(Saves, OneOperationSavedOnTwoWorkstationsAtOnceIsOneRowWithThePartnersOfOneSave) {
    // Each round one send operation changed on both at once, each with partners of its own:
    // one operation row, holding one save's description and that save's partners.
    const int rounds = 100;
    // Codes start at 002, so round 0 works on "002" and round 99 on "101".
    const auto code = [](int round) { return QStringLiteral("%1").arg(round + 2, 3, 10, QChar('0')); };
    // Saves the operations one after another before the race and stops the test if a code isn't
    // the expected one, since the race addresses them by computed code.
    for (int round = 0; round < rounds; ++round) ASSERT_EQ(SaveSend(Cn(), Send()).code, code(round));
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [&](db::Connection& c, int round, int side) {
        SendInput in = Send();
        in.isNew = false;
        in.key = code(round);
        in.description = QStringLiteral("LADO %1").arg(side);
        // The two sides have no partner in common and lists of different length, so a mix of both
        // saves can't pass for either one: all three mailboxes together match neither expectation.
        in.partners = side == 0 ? QStringList{"40011111"} : QStringList{"40022222", "4004'444"};
        const SaveOutcome out = SaveSend(c, in);
        // A failed save returns its message in place of "saved", so the comparison below prints
        // the reason.
        return out.kind == SaveOutcome::Saved ? QStringLiteral("saved") : out.message;
    });
    for (int round = 0; round < rounds; ++round) {
        const QStringList rows = Rows("select oe_ds_operacao from taboperacao where oe_cd_operacao = ?", {code(round)});
        // An assert rather than an expect, because rows[0] is read further down and must exist.
        ASSERT_EQ(rows.size(), 1) << round;
        const QStringList partners =
            Rows("select pd_cxpostal from progdestino where pd_cd_operacao = ? order by pd_cxpostal", {code(round)});
        // Either side may finish last, so the description that survived decides which partners are
        // expected. In text order 40022222 comes before 4004'444, as they first differ at the
        // fourth character, 2 against 4.
        EXPECT_EQ(partners, rows[0] == "LADO 0" ? QStringList{"40011111"} : QStringList({"40022222", "4004'444"}))
            << round << " " << rows[0].toStdString();
        // The results lie in one list of 2 * rounds entries, and the two sides of a round are
        // rounds places apart: for round 3 they are got[3] and got[103].
        EXPECT_EQ(got[round], "saved");
        EXPECT_EQ(got[rounds + round], "saved");
    }
}

TEST_P(Saves, NewOperationsSavedOnTwoWorkstationsAtOnceTakeCodesOfTheirOwn) {
    const int rounds = 100;
    // Both sides save the same new input, so the code is the one thing that can tell the
    // operations apart. Round and side are therefore ignored.
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [&](db::Connection& c, int, int) {
        const SaveOutcome out = SaveSend(c, Send());
        return out.kind == SaveOutcome::Saved ? out.code : out.message;
    });
    // A code taken twice would shrink the set below 200. A failure puts its message in the set
    // instead of a code, and the row counts that follow catch that case.
    EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), 2 * rounds);
    EXPECT_EQ(Rows("select count(*) from taboperacao"), QStringList{QString::number(2 * rounds)});
    // Every save brings two partners, so 200 operations make 400 rows.
    EXPECT_EQ(Rows("select count(*) from progdestino"), QStringList{QString::number(4 * rounds)});
}

TEST_P(Saves, ADeleteTakesTheOperationItsPartnersAndItsScheduleRowsTogether) {
    ASSERT_EQ(SaveSend(Cn(), Send()).kind, SaveOutcome::Saved);       // 002
    ASSERT_EQ(SaveReceive(Cn(), Receive()).kind, SaveOutcome::Saved); // 003
    ASSERT_EQ(SaveExport(Cn(), Export()).kind, SaveOutcome::Saved);   // 004
    // Each operation gets one schedule row, so the rows left afterwards tell exactly which deletes
    // reached tabprogramacao.
    for (const char* code : {"002", "003", "004"})
        Cn().ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) values "
                             "('000001', 'S', '23', ?)",
                             {code});
    // The send operation has partners and the export has none, so the delete is tried both with
    // and without rows in progdestino.
    DeleteOperation(Cn(), OperationKind::Send, "002");
    DeleteOperation(Cn(), OperationKind::Export, "004");
    EXPECT_EQ(Rows("select distinct oe_cd_operacao from taboperacao"), QStringList{"003"});
    EXPECT_EQ(Rows("select distinct pd_cd_operacao from progdestino"), QStringList{"003"});
    EXPECT_EQ(Rows("select pg_cd_operacao from tabprogramacao"), QStringList{"003"});
    // A highest code deleted comes back to the next operation, which no schedule names.
    const SaveOutcome again = SaveExport(Cn(), Export());
    // With 003 the highest code left, the export gets 004 again. A schedule row that survived the
    // delete would now start this unrelated operation.
    EXPECT_EQ(again.code, "004");
    EXPECT_EQ(Rows("select count(*) from tabprogramacao where pg_cd_operacao = '004'"), QStringList{"0"});
}

TEST_P(Saves, PickersListWhatIsLeftAndWhatIsChosenByName) {
    ASSERT_EQ(SaveSend(Cn(), Send()).kind, SaveOutcome::Saved);
    // Joins the first two columns of each row, key and name, so a list compares as text and its
    // order is checked too.
    auto keys = [](const PickerRows& rows) {
        QStringList k;
        for (const QStringList& r : rows) k << r[0] + ":" + r[1];
        return k;
    };
    // The order follows the names, not the mailboxes: 40033333 comes first because CENTRO does.
    EXPECT_EQ(keys(DestinationsOffered(Cn(), "")),
              (QStringList{"40033333:CENTRO", "40011111:NORTE", "4004'444:O'HARA", "40022222:SUL"}));
    // What is offered and what is chosen for 002 together make up the four partners above, with
    // none in both lists.
    EXPECT_EQ(keys(DestinationsOffered(Cn(), "002")), (QStringList{"40033333:CENTRO", "4004'444:O'HARA"}));
    EXPECT_EQ(keys(PartnersChosen(Cn(), "002")), (QStringList{"40011111:NORTE", "40022222:SUL"}));
    ASSERT_EQ(SaveExport(Cn(), Export()).kind, SaveOutcome::Saved);  // 003: G3, G1
    EXPECT_EQ(keys(GroupsOffered(Cn(), "")), (QStringList{"G2:ALFA", "G1:BETA", "G3:GAMA"}));
    // G1 and G3 belong to operation 003, which leaves G2 as the one group still on offer.
    EXPECT_EQ(keys(GroupsOffered(Cn(), "003")), QStringList{"G2:ALFA"});
    EXPECT_EQ(keys(GroupsChosen(Cn(), "003")), (QStringList{"G1:BETA", "G3:GAMA"}));
    // A program row has no group: SQL's "not in" over a null offers nothing.
    ExportInput program = Export();
    program.unlocked = true;
    program.programName = "x";
    ASSERT_EQ(SaveExport(Cn(), program).kind, SaveOutcome::Saved);  // 004
    EXPECT_TRUE(GroupsOffered(Cn(), "004").isEmpty());
    EXPECT_TRUE(GroupsChosen(Cn(), "004").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Saves, kBothKinds, KindTestName);
