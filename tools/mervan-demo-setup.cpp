// mervan-demo-setup: the installation that scripts/demo hands to the scheduler for one
// exchange of the full edition.
//
//   MERVAN_HOME=<program folder> mervan-demo-setup <mailbox> <partner> <hh:mm> <file to send>
//
// Opens the database that mervan.ini names (on PostgreSQL the suite's fallback creates the
// user and the database when they are missing), brings its schema to the current version,
// and writes: the parameters row (the mailbox, a client id, the full edition, the
// endorsement module on, the version a first log-on of MervanWin records); the partner as
// destination; the export operation 050 (P_Cnv-MERVAN-03.exe, every insured party, the
// folder saida of the program folder, 6-digit numbers); programme 000001 every day at the
// time given, with the connection "001" and the export "050"; the file selected for the
// partner. Exits with 1 when a step fails.
//
//   mervan-demo-setup --endorsement-file <file>
//
// Writes a national endorsement file of the suite's format (avfile::WriteFile): one insured
// party and three documents (one of them cancelled) issued and shipped in the month before
// today's, the period MervanWin's endorsement search proposes, and prints what it wrote.

#include "Database.h"
#include "EndorsementFile.h"
#include "Globals.h"
#include "IniFile.h"
#include "Paths.h"
#include "Scramble.h"
#include "SchemaUpgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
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

// The partner's endorsement file.
int WriteEndorsementFile(const QString& path) {
    const QDate today = QDate::currentDate();
    avfile::Record header{"01", {}, 0};
    header.values = {{"sg_cgc_averbacao", "12345678000195"}, {"sg_fantasia", "TRANSP ALFA"}, {"av_rctrc", "RCTRC-0001"},
                     {"av_rr", "RR-77"}, {"av_data_envio", QDateTime(today, QTime())}, {"av_hora_envio", "08:15:00"},
                     {"av_ver_averba", "1"}};
    QList<avfile::Record> records{header};
    const struct {
        const char* number;
        const char* movement;  // 1 issued, 2 cancelled
        int shippedOnDay;      // of the month before today's
        const char* value;
        const char* origin;
        const char* destination;
    } documents[] = {{"000000012345", "1", 10, "15230.50", "SP", "RJ"},
                     {"000000012346", "2", 11, "9800.00", "SP", "MG"},
                     {"000000012347", "1", 12, "120000.00", "RS", "SC"}};
    const QDate previousMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    for (const auto& d : documents) {
        avfile::Record r{"02", {}, 0};
        const QDateTime shipped(previousMonth.addDays(d.shippedOnDay - 1), QTime());
        r.values = {{"av_cgc", "12345678000195"}, {"av_serie", "1"}, {"av_numero", d.number}, {"av_filial", "SP01"},
                    {"av_tipo_docto", "2"}, {"av_tipo_transp", "1"}, {"av_tipo_movto", d.movement}, {"av_ramo", "54"},
                    {"av_origem", d.origin}, {"av_destino", d.destination},
                    {"av_data_emissao", QDateTime(shipped.date().addDays(-1), QTime())}, {"av_dt_emb", shipped},
                    {"av_valor", platform::Value::Decimal(d.value)}, {"av_obs", "Demonstração"}};
        records << r;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(avfile::WriteFile(avfile::FileKind::National, records)) < 0) return 1;
    QTextStream(stdout) << "1 segurado (12345678000195), 3 documentos (um cancelado)\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() == 2 && args[0] == "--endorsement-file") {
        try {
            return WriteEndorsementFile(args[1]);
        } catch (const std::exception& e) {
            err << "mervan-demo-setup: " << e.what() << "\n";
            return 1;
        }
    }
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
        // The version a first log-on of MervanWin records, so the scheduler's start-up logs it.
        Execute(QStringLiteral("update parametros set pa_cxpostal = ?, pa_serie = ?, pa_averba = 'S', pa_versao = ?"),
                {EncodeText(mailbox), QStringLiteral("DEMO0001"), schema::VersionDigits()});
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
