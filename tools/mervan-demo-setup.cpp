// mervan-demo-setup: the installation that scripts/demo hands to the scheduler for one
// exchange of the full edition.
//
//   MERVAN_HOME=<program folder> mervan-demo-setup <mailbox> <partner> <hh:mm> <file to send>
//
// Opens the database that mervan.ini names (on PostgreSQL the suite's fallback creates the
// user and the database when they are missing), brings its schema to the current version,
// and writes: the parameters row (the mailbox, a client id, the full edition); the partner
// as destination; the export operation 050 (P_Cnv-MERVAN-03.exe, every insured party, the
// folder saida of the program folder, 6-digit numbers); programme 000001 every day at the
// time given, with the connection "001" and the export "050"; the file selected for the
// partner. Exits with 1 when a step fails.

#include "Database.h"
#include "Globals.h"
#include "IniFile.h"
#include "Paths.h"
#include "Scramble.h"
#include "SchemaUpgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>

namespace {

void Execute(const QString& sql, const QList<platform::Value>& values = {}) { MainConnection.ExecuteNonQuery(sql, values); }

void Insert(const QString& table, const QList<QPair<QString, platform::Value>>& columns) {
    QStringList names, marks;
    QList<platform::Value> values;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    Execute("insert into " + table + " (" + names.join(", ") + ") values (" + marks.join(", ") + ")", values);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "uso: mervan-demo-setup <caixa postal> <parceiro> <hh:mm> <arquivo a enviar>\n";
        return 2;
    }
    const QString mailbox = args[0], partner = args[1], time = args[2], file = QFileInfo(args[3]).absoluteFilePath();
    try {
        SetDatabaseKind(ReadIniValue(QStringLiteral("TIPOSERVER")));
        ServerName = ReadIniValue(QStringLiteral("SERVER"));
        if (!OpenDatabase()) return 1;
        schema::UpgradeSchema();
        Execute(QStringLiteral("update parametros set pa_cxpostal = ?, pa_serie = ?, pa_averba = 'S'"),
                {EncodeText(mailbox), QStringLiteral("DEMO0001")});
        Insert("destinos", {{"de_cxpostal", partner}, {"de_nome", "PARCEIRO DEMO"}, {"de_fluxo", "AMBOS"},
                            {"de_envia", 50}, {"de_recebe", 50}});
        Insert("taboperacao", {{"oe_cd_operacao", "050"}, {"oe_seq", "001"}, {"oe_ds_operacao", "EXPORTAR PARA O ZIBA"},
                               {"oe_envia_bip", "N"}, {"oe_exp", "S"}, {"oe_exp_conversor", "P_Cnv-MERVAN-03.exe"},
                               {"oe_exp_cd_grupo_cli", "TODOS"}, {"oe_exp_dir_destino", platform::AppPath("saida")},
                               {"oe_exp_todos", "N"}, {"oe_qte_pos_numero", "6"}});
        for (const char* operation : {"001", "050"})
            Insert("tabprogramacao", {{"pg_cd_prog", "000001"}, {"pg_tp_prog", "S"}, {"pg_dia", "1234567"},
                                      {"pg_cd_operacao", operation}, {"pg_atrasado", "N"}});
        Insert("tabhorario", {{"hr_cd_prog", "000001"}, {"hr_hora", time}});
        Insert("selecionados", {{"sl_referencia", "DEMO0001@" + mailbox}, {"sl_arquivo", file}, {"sl_status", "PRONTOS"},
                                {"sl_reenvio", 0}, {"sl_tamanho", QFileInfo(file).size()},
                                {"sl_data_sel", QDateTime::currentDateTime()}, {"sl_dest_count", 1}});
        Insert("destinos_selecionados", {{"se_referencia", "DEMO0001@" + mailbox}, {"se_cxpostal", partner}});
    } catch (const std::exception& e) {
        err << "mervan-demo-setup: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
