/*
 * Runs one export from start to final message: it opens the log, reads parameters and settings,
 * opens three connections, then walks the selected averbacao rows in party order. For each new
 * party it resolves a client division in the ERP. Each document of a resolved party then either
 * becomes an ERP row plus a local mark, or, for type "6", a local mark alone. The list streams on
 * its own connection, so marks and party lookups go through a second local one. A failed document
 * is logged and skipped, while a failed selection, party lookup or list read ends the run. The end
 * flag is the one piece of global state, shared with the signal handler and the window.
 */
#include "BridgeRun.h"

#include "ErpMovement.h"
#include "InstallSettings.h"
#include "LineLog.h"
#include "MsgBox.h"
#include "NumberedError.h"

#include <QDate>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

#ifndef BRIDGE_VERSION_MAJOR
// Only the major macro is tested, so a build that defines it must define the other two as well.
#define BRIDGE_VERSION_MAJOR 0
#define BRIDGE_VERSION_MINOR 0
#define BRIDGE_VERSION_BUILD 0
#endif

namespace bridge {

using platform::Value;

namespace {

// Written from a signal handler, where taking a lock could deadlock. The assertion below stops the
// build on a platform whose atomic<bool> would need one.
std::atomic<bool> g_endAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Does nothing but the store, because very little else is allowed inside a signal handler.
void OnEndSignal(int) { g_endAsked.store(true); }

using platform::ErrorText;

// Callable on any failure path: it does nothing when no transaction is open, and it lets no
// std::exception out, so the callers can go on to log the error that brought them here.
void Rollback(db::Connection& cn) {
    try {
        if (cn.InTransaction()) cn.RollbackTrans();
    } catch (const std::exception&) {
        // The failure already being logged is the one that counts.
    }
}

// One condition of the selection with its parameters.
struct Condition {
    // Each "?" in sql needs one entry in params, in the same order, since the conditions are later
    // joined and their parameters simply appended.
    QString sql;
    QList<Value> params;
};

// Holds references to the caller's parameters, connections, log and progress, so it must not
// outlive them. Run drives the other methods; BeginParty leaves found_ and division_ for the
// documents that follow.
class Exporter {
public:
    Exporter(const RunParams& p, RunConnections& c, ConversionLog& log, platform::Progress& progress)
        : p_(p), c_(c), log_(log), progress_(progress) {}

    RunOutcome Run();

private:
    // False means the run must end; the reason is then already logged and set in outcome->end.
    bool BuildSelection(QString* where, QList<Value>* params, RunOutcome* outcome);
    bool BeginParty(const ListRow& row);
    bool UpdateEndorsementStatus(const ListRow& row, const QString& status, bool inPair);
    bool ExportDocument(const ListRow& row);

    const RunParams& p_;
    RunConnections& c_;
    ConversionLog& log_;
    platform::Progress& progress_;
    // Whether the current party has a division in the ERP. It holds for all rows of the party, and
    // division_ may be used only while it is true.
    bool found_ = false;
    Division division_;
    // ERP inserts of the current party that succeeded, for its closing log line; BeginParty sets
    // it back to zero.
    qint64 partyCount_ = 0;
};

bool Exporter::BuildSelection(QString* where, QList<Value>* params, RunOutcome* outcome) {
    QList<Condition> conditions;
    if (p_.tipoConv == "1") conditions << Condition{"(av_status = 'N' OR av_status IS NULL)", {}};

    // No period only when both dates are empty; a date given but not valid ends the run.
    if (!p_.dataIni.isEmpty() || !p_.dataFim.isEmpty()) {
        const QDate first = DateOfDateTimeText(p_.dataIni);
        const QDate last = DateOfDateTimeText(p_.dataFim);
        // An empty date is invalid too, so giving only one of the two ends the run here rather
        // than selecting an open-ended period.
        if (!first.isValid() || !last.isValid()) {
            log_.Write("Período inválido. DataIni = " + p_.dataIni + ", DataFim = " + p_.dataFim + ".");
            outcome->end = RunOutcome::InvalidPeriod;
            return false;
        }
        const QString column = p_.byEmission ? "av_data_emissao" : "av_dt_emb";
        // The upper bound is the day after the last one, exclusive, so times during the last day
        // still count: 01/03 to 31/03 becomes >= 01/03 and < 01/04.
        conditions << Condition{column + " >= ? AND " + column + " < ?", {Value(first), Value(last.addDays(1))}};
    }

    if (!p_.transp.isEmpty() && p_.transp.compare("TODOS", Qt::CaseInsensitive) != 0) {
        // The rest of the field after the five letters is the group code: "GRUPO12" looks up group
        // "12".
        if (p_.transp.left(5).compare("GRUPO", Qt::CaseInsensitive) == 0) {
            const QString sql = "SELECT gi_cgc_averba, gi_cxpostal FROM grupo_item WHERE gi_cd_grupo = ?";
            const QString code = p_.transp.mid(5);
            Condition members;
            try {
                for (db::Recordset rs = c_.list.Execute(sql, {code}); !rs.Eof(); rs.MoveNext()) {
                    // Gives one parenthesised pair per member, joined by OR. The whole list gets
                    // its own parentheses below, because AND binds tighter and would otherwise tie
                    // the status and period conditions to the first or last member only.
                    if (!members.sql.isEmpty()) members.sql += " OR ";
                    members.sql += "(av_cgc = ? AND av_cxpostal = ?)";
                    members.params << Value(rs[0].ToString().trimmed()) << Value(rs[1].ToString().trimmed());
                }
            } catch (const std::exception& e) {
                log_.Write("Erro ao abrir movimentos - " + SqlWithValues(sql, {code}) + " - " + ErrorText(e) + ".");
                outcome->end = RunOutcome::SelectionFailed;
                return false;
            }
            // A group without members selects nothing.
            conditions << (members.sql.isEmpty() ? Condition{"1 = 0", {}}
                                                 : Condition{"(" + members.sql + ")", members.params});
        } else {
            conditions << Condition{"av_cgc = ? AND av_cxpostal = ?", {p_.cgcAverba, p_.cxPostal}};
        }
    }
    // SQL texts and parameters are gathered in the same pass, which keeps every placeholder lined
    // up with its value. With no condition the WHERE disappears and the whole table is selected.
    QStringList texts;
    for (const Condition& c : conditions) {
        texts << c.sql;
        *params += c.params;
    }
    *where = texts.isEmpty() ? QString() : " WHERE " + texts.join(" AND ");
    return true;
}

// Prepares found_ and division_ for the party of this row. False means that a query failed and the
// run must stop; a party that the ERP does not know returns true with found_ false, and its
// documents are then passed over.
bool Exporter::BeginParty(const ListRow& row) {
    partyCount_ = 0;
    QString fantasia, seguradora, ext, sgCxPostal;
    const QString partySql = "SELECT sg_fantasia, sg_cgc_seguradora, sg_cgc_seguradora_ext, sg_cxpostal FROM segurados "
                             "WHERE sg_cxpostal = ? AND sg_cgc_averbacao = ?";
    const QList<Value> partyParams{row.Text(Col::CxPostal), row.Text(Col::Cgc)};
    try {
        // One row at most: read whole in one exchange, without a cursor to open and close.
        db::Recordset rs = c_.local.Execute(partySql, partyParams, db::CursorKind::Static);
        // Without a row the four texts stay empty: the division code becomes "000", and the exact
        // lookup below runs with an empty client.
        if (!rs.Eof()) {
            fantasia = rs[0].ToString();
            seguradora = rs[1].ToString();
            ext = rs[2].ToString();
            sgCxPostal = rs[3].ToString();
        }
    } catch (const std::exception& e) {
        log_.Write("Erro na consulta do segurado - Erro: " + ErrorText(e) + " SQL: " +
                   SqlWithValues(partySql, partyParams) + ".");
        return false;
    }
    log_.Write("Exportando documentos do Segurado: " + fantasia + ".");
    progress_.Status(fantasia);
    // A blank extension stands for division "000"; any other is used trimmed.
    const QString divisionCode = ext.trimmed().isEmpty() ? QStringLiteral("000") : ext.trimmed();

    // Returns false both for no row and for a failed query; only the failure clears *ok, which is
    // why callers test ok before they trust the result.
    auto lookup = [&](const QString& sql, const QList<Value>& params, bool* ok) {
        try {
            db::Recordset rs = c_.erp.Execute(sql, params, db::CursorKind::Static);
            // division_ keeps its earlier content in this case, which does no harm as long as it
            // is read only when found_ is true.
            if (rs.Eof()) return false;
            division_ = Division{rs["cdi_cd_cliente"].ToString(), rs["cdi_cd_clidivisao"].ToString()};
            return true;
        } catch (const std::exception& e) {
            log_.Write("Erro na consulta da divisão do cliente no Bramo - Erro: " + ErrorText(e) + " SQL: " +
                       SqlWithValues(sql, params) + ".");
            *ok = false;
            return false;
        }
    };
    bool ok = true;
    // First an exact match on the whole client code and the division.
    found_ = lookup("SELECT cdi_cd_clidivisao, cdi_cd_cliente FROM clidivisao WHERE cdi_cd_cliente = ? AND "
                    "cdi_cd_clidivisao = ?",
                    {seguradora, divisionCode}, &ok);
    if (!ok) return false;
    // The looser lookup only on a full company root: an empty or blank one would match
    // any client.
    const QString root = seguradora.left(9);
    // The length test also rejects codes shorter than nine characters, whose prefix would be too
    // wide.
    if (!found_ && root.size() == 9 && !root.contains(' ')) {
        QString pattern;
        // Escapes the LIKE wildcards so that each character of the root matches only itself. A
        // root of "12_456789" becomes "12\_456789", and the "%" added below is the one real
        // wildcard.
        for (const QChar ch : root) {
            if (ch == '\\' || ch == '%' || ch == '_' || ch == '[') pattern += '\\';
            pattern += ch;
        }
        // Finds a client that shares the first nine characters but differs after them, still in
        // the same division. If several match, the first row returned is taken.
        found_ = lookup("SELECT cdi_cd_clidivisao, cdi_cd_cliente FROM clidivisao WHERE cdi_cd_cliente LIKE ? "
                        "ESCAPE '\\' AND cdi_cd_clidivisao = ?",
                        {pattern + "%", divisionCode}, &ok);
        if (!ok) return false;
    }
    // Reported once per party; Run then skips the party's documents without a line for each.
    if (!found_) log_.Write("Segurado " + fantasia + " Cx. Postal:" + sgCxPostal + " não encontrado no Bramo.");
    return true;
}

// The mark of one document: its key matched null-safely, a statement that changes no row
// being a failure. In a pair the caller commits.
bool Exporter::UpdateEndorsementStatus(const ListRow& row, const QString& status, bool inPair) {
    QString sql = QStringLiteral("UPDATE averbacao SET av_status = ?, av_data_ult_atz = ") +
                  (c_.localMssql ? "getdate()" : "now()");
    // The status is the first placeholder in the statement, so it must be the first parameter; the
    // key values follow in the order of the keys below.
    QList<Value> params{status};
    const std::pair<const char*, Col> keys[] = {{"av_serie", Col::Serie},   {"av_numero", Col::Numero},
                                                {"av_cgc", Col::Cgc},       {"av_cxpostal", Col::CxPostal},
                                                {"av_filial", Col::Filial}, {"av_data_emissao", Col::DataEmissao}};
    QStringList where;
    for (const auto& [column, col] : keys) {
        // "column = NULL" is never true in SQL, so a missing value needs IS NULL. That form has no
        // placeholder, hence no parameter is added for it.
        const Value v = row.Get(col);
        if (v.IsNull() || v.IsEmpty()) {
            where << QString::fromLatin1(column) + " IS NULL";
        } else {
            where << QString::fromLatin1(column) + " = ?";
            // The emission date is bound without its time of day.
            params << (col == Col::DataEmissao ? Value(v.ToDateTime().date()) : v);
        }
    }
    sql += " WHERE " + where.join(" AND ");
    try {
        // Opened only for a pair. Otherwise no transaction is begun here and the update stands by
        // itself.
        if (inPair) c_.local.BeginTrans();
        const qint64 changed = c_.local.ExecuteNonQuery(sql, params);
        // An update that matches nothing raises no error. Without this test the ERP row would be
        // committed while the local document stayed unmarked.
        if (changed == 0) {
            log_.Write("Erro no update da tabela averbacao - Erro: nenhum documento foi alterado. SQL: " +
                       SqlWithValues(sql, params) + ".");
            if (inPair) Rollback(c_.local);
            return false;
        }
        // In a pair the local transaction is still open at this point, and the caller has to
        // commit it or roll it back.
        return true;
    } catch (const std::exception& e) {
        if (inPair) Rollback(c_.local);
        log_.Write("Erro no update da tabela averbacao - Erro: " + ErrorText(e) + " SQL: " +
                   SqlWithValues(sql, params) + ".");
        return false;
    }
}

// The ERP insert and the local mark as one pair: the ERP committed first, then the local
// mark; a failure before that rolls both back.
bool Exporter::ExportDocument(const ListRow& row) {
    QString failure;
    // The values are built before any transaction opens, so a document that cannot be converted
    // leaves nothing to undo.
    const std::optional<QList<Value>> values = ErpMovementValues(row, division_, &failure);
    if (!values) {
        log_.Write("Erro na montagem do Insert - Erro: " + failure + " SQL: " + ErpInsertSql() + ".");
        return false;
    }
    // A document already marked "S" (a run of every endorsement) is staged again unmarked.
    const bool mark = row.Get(Col::Status).ToString() != "S";
    try {
        c_.erp.BeginTrans();
        c_.erp.ExecuteNonQuery(ErpInsertSql(), *values);
    } catch (const std::exception& e) {
        Rollback(c_.erp);
        log_.Write("Erro na inclusão de documento - Erro: " + ErrorText(e) + " SQL: " +
                   SqlWithValues(ErpInsertSql(), *values) + ".");
        return false;
    }
    // On failure the update has already logged its error and rolled back its own side, so only the
    // ERP's open insert is left to undo.
    if (mark && !UpdateEndorsementStatus(row, "S", true)) {
        Rollback(c_.erp);
        return false;
    }
    try {
        // The mark is executed but not committed yet, so a failure here can still withdraw both
        // sides.
        c_.erp.CommitTrans();
    } catch (const std::exception& e) {
        Rollback(c_.erp);
        if (mark) Rollback(c_.local);
        log_.Write("Erro na inclusão de documento - Erro: " + ErrorText(e) + " SQL: " +
                   SqlWithValues(ErpInsertSql(), *values) + ".");
        return false;
    }
    if (!mark) return true;
    try {
        c_.local.CommitTrans();
    } catch (const std::exception& e) {
        // The ERP row is already committed and cannot be withdrawn. The line below therefore names
        // the full document key, so that the row without its local mark can be found.
        Rollback(c_.local);
        log_.Write("Erro na gravação do status de documento já incluído no Bramo - Erro: " + ErrorText(e) +
                   " Documento: Série " + row.Text(Col::Serie) + ", Número " + row.Text(Col::Numero) + ", CGC " +
                   row.Text(Col::Cgc) + ", Cx. Postal " + row.Text(Col::CxPostal) + ", Filial " +
                   row.Text(Col::Filial) + ", Emissão " + row.Get(Col::DataEmissao).ToDateTime().date().toString("dd/MM/yyyy") +
                   ".");
        return false;
    }
    return true;
}

// Fills the outcome as it goes: found is set once the list is open, and exported grows per
// document, so a run that stops early still reports what it did.
RunOutcome Exporter::Run() {
    RunOutcome outcome;
    QString where;
    QList<Value> params;
    if (!BuildSelection(&where, &params, &outcome)) return outcome;
    const QString listSql = "SELECT * FROM averbacao" + where + " ORDER BY av_cgc, av_cxpostal";
    // The text with the values written in is for the log only; the statements themselves run with
    // bound parameters.
    const QString shown = SqlWithValues(listSql, params);
    log_.Write("SQL: " + shown + ".");

    db::Recordset rs;
    ListRow row;
    qint64 total = 0;
    try {
        db::Recordset count = c_.list.Execute("SELECT count(*) FROM averbacao" + where, params);
        total = count.Eof() ? 0 : count[0].ToInt64();
        // Closed before the list opens on the same connection.
        count.Close();
        rs = c_.list.Execute(listSql, params);
        QString missing;
        // Thrown so that a missing column takes the same path as a failed query: one log line and
        // SelectionFailed, before any document is touched.
        if (!row.Map(rs.FieldNames(), &missing)) throw db::Error(db::kErrNoField, "Coluna não encontrada: " + missing);
        progress_.Step(0, total);
    } catch (const std::exception& e) {
        log_.Write("Erro ao abrir movimentos - " + shown + " - " + ErrorText(e) + ".");
        outcome.end = RunOutcome::SelectionFailed;
        return outcome;
    }
    outcome.found = total;
    log_.Write("Encontrado " + QString::number(total) + " documento(s) para exportar.");

    using Key = std::pair<QString, QString>;
    // Trimmed on both parts, so padding differences between rows do not split one party into two.
    auto keyOf = [](const ListRow& r) { return Key{r.Text(Col::Cgc).trimmed(), r.Text(Col::CxPostal).trimmed()}; };
    Key current;
    qint64 done = 0;
    bool has = !rs.Eof();
    if (has) row.Take(rs);
    while (has) {
        // Tested between documents only, so a document under way is finished on both databases
        // before the run ends.
        if (EndAsked()) {
            log_.Write("Interrompido pelo Usuário.");
            outcome.end = RunOutcome::Interrupted;
            return outcome;
        }
        ++done;
        // The count came from an earlier query, and rows may have been added since: with a total
        // of 10, the eleventh row reports 11 of 11 rather than 11 of 10.
        progress_.Step(done, std::max(total, done));
        const Key key = keyOf(row);
        // Comparing with the previous key alone is enough because the list is ordered by these two
        // columns, which keeps a party's rows together.
        if (key != current && !BeginParty(row)) {
            outcome.end = RunOutcome::LookupFailed;
            return outcome;
        }
        if (found_) {
            // Type "6" gets no ERP row, only the local status "6". One that already has it counts
            // as exported without another update. These documents add to the run's total but not
            // to partyCount_.
            if (row.Text(Col::TipoDocto) == "6") {
                if (row.Get(Col::Status).ToString() == "6" || UpdateEndorsementStatus(row, "6", false))
                    ++outcome.exported;
            } else if (ExportDocument(row)) {
                // A failed document adds to neither count and does not stop the loop; its error is
                // already logged.
                ++partyCount_;
                ++outcome.exported;
            }
        }
        current = key;
        try {
            rs.MoveNext();
            // row is overwritten here, so the key of the document just handled has to be kept
            // beforehand for the comparison below.
            has = !rs.Eof();
            if (has) row.Take(rs);
        } catch (const std::exception& e) {
            log_.Write("Erro na leitura dos movimentos - " + ErrorText(e) + ".");
            outcome.end = RunOutcome::ReadFailed;
            return outcome;
        }
        // Closes the party when the list ends or the next row belongs to another one, also when
        // the party was not found in the ERP.
        if (!has || keyOf(row) != current)
            log_.Write(partyCount_ > 0 ? QString::number(partyCount_) + " documento(s) exportado(s) para o segurado."
                                       : QStringLiteral("Não houve documento exportado para o segurado."));
    }
    log_.Write(outcome.exported > 0 ? QString::number(outcome.exported) + " documento(s) exportado(s) com SUCESSO."
                                    : QStringLiteral("Não houve documento exportado."));
    log_.Write("Fim da Exportação.");
    outcome.end = RunOutcome::Finished;
    return outcome;
}

// Opens one connection; the failure line when it does not open.
bool OpenLogged(db::Connection& cn, const ConnectionSettings& s, const QString& who, const QString& description,
                ConversionLog& log) {
    const std::optional<QString> cs = ConnectionStringOf(s);
    // Built from the description, which carries no password, and a fixed mask, so the password
    // itself does not enter this text.
    const QString failHead = "Erro na tentativa de conexão com o " + who + ": " + description + ",Psw:" + PasswordMask() + ". ";
    if (!cs) {
        log.Write(failHead + "Protocolo " + s.protocolName + " não suportado.");
        return false;
    }
    try {
        ApplyPgDriverSetting();
        cn.Open(*cs);
    } catch (const std::exception& e) {
        log.Write(failHead + ErrorText(e) + ".");
        return false;
    }
    // An Open that returns without an exception is still checked, so the caller gets true only
    // with an open connection.
    if (!cn.IsOpen()) {
        log.Write("Não foi possível se conectar com o " + who + ".");
        return false;
    }
    return true;
}

} // namespace

void AskEnd() { g_endAsked.store(true); }
bool EndAsked() { return g_endAsked.load(); }
// RunBridge does not clear the flag itself: a request left from before the run ends it ahead of
// its first document.
void ResetEndAsked() { g_endAsked.store(false); }

void InstallEndSignals() {
    struct sigaction sa{};
    sa.sa_handler = OnEndSignal;
    // A statement under way goes on; the run stops before the next document.
    sa.sa_flags = SA_RESTART;
    // No further signals are held back while the handler runs.
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

QString Caption() {
    return QStringLiteral("Conversor Mervan -> Bramo (Versão %1.%2 Build %3)")
        .arg(BRIDGE_VERSION_MAJOR)
        .arg(BRIDGE_VERSION_MINOR)
        .arg(BRIDGE_VERSION_BUILD);
}

RunOutcome ExportRun(const RunParams& params, RunConnections& connections, ConversionLog& log, platform::Progress& progress) {
    Exporter e(params, connections, log, progress);
    return e.Run();
}

// Each early return gives the default outcome, NotStarted with zero counts, and the reason is in
// the log or, if the log itself failed, on the error output.
RunOutcome RunBridge(const QStringList& argumentsAfterProgram, platform::Progress& progress, Clock clock) {
    ConversionLog log(std::move(clock));
    QString error;
    if (!log.Start(&error)) {
        std::fprintf(stderr, "%s\n",
                     ("P_CnvKVLSEG: não foi possível gravar o log " + log.Path() + ": " + error).toLocal8Bit().constData());
        return {};
    }
    // A built-in default password the run connects with is said in the run's log.
    const BuiltInDefaultWarningScope warnings([&log](const QString& text) { log.Write(text); });
    log.Write(Caption() + ". Inicio da Exportação.");
    const RunParams params = ParseBridgeCommandLine(BridgeArgument(argumentsAfterProgram));
    for (const QString& line : ParameterLogLines(params)) log.Write(line);
    // Only the main program's run (EmSilencio "0") may wait for a person at its final box.
    platform::SetUnattended(params.emSilencio != "0");

    const SettingsResult local = ReadLocalSettings();
    if (!local.settings) {
        log.Write(local.failure);
        return {};
    }
    const SettingsResult erp = ReadErpSettings();
    if (!erp.settings) {
        log.Write(erp.failure);
        return {};
    }
    const QString localDescription = LocalDescription(*local.settings);
    log.Write("Conexão com Mervan: " + localDescription + ".");
    // Two connections to the same local database: the first stays busy with the open list while
    // the second runs lookups and transactions.
    db::Connection list, marks, erpConnection;
    if (!OpenLogged(list, *local.settings, "Mervan", localDescription, log) ||
        !OpenLogged(marks, *local.settings, "Mervan", localDescription, log))
        return {};
    const QString erpDescription = ErpDescription(*erp.settings);
    log.Write("Conexão com ERP: " + erpDescription + ".");
    if (!OpenLogged(erpConnection, *erp.settings, "ERP", erpDescription, log)) return {};

    RunConnections connections{list, marks, erpConnection, ProtocolOf(local.settings->protocolName) == Protocol::Mssql};
    const RunOutcome outcome = ExportRun(params, connections, log, progress);
    // An interrupted or failed run shows no box, even with EmSilencio "0".
    if (outcome.end == RunOutcome::Finished && params.emSilencio == "0")
        platform::MsgBox("Quantidade de documentos exportados com sucesso: " + QString::number(outcome.exported));
    return outcome;
}

} // namespace bridge
