/*
 * Builds the delete statements of a clean-up together with an audit insert and runs them as one
 * transaction. The two delete functions differ only in the statements they assemble;
 * InOneTransaction runs the list in order and turns a failure into the text to show. The audit row
 * comes last, so it is kept only if the deletes before it went through.
 */
#include "CleanupLogic.h"

#include "NumberedError.h"

#include <QList>

namespace reports {

namespace {

// The params fill the question marks of sql in order.
struct Statement {
    QString sql;
    QList<platform::Value> params;
};

Statement AuditRow(const QString& user, const QString& text, const QDateTime& now) {
    // Drops the seconds: 14:35:52 is stored as 14:35:00.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    return {"insert into logdelecao (lg_usuario, lg_ocorrencia, lg_data_ult_atz) values (?, ?, ?)",
            {user, text, minute}};
}

QString InOneTransaction(db::Connection& cn, const QList<Statement>& statements) {
    try {
        cn.BeginTrans();
        for (const Statement& s : statements) cn.ExecuteNonQuery(s.sql, s.params);
        cn.CommitTrans();
        return {};
    } catch (const std::exception& e) {
        try {
            // BeginTrans itself may have failed, in which case there is nothing to roll back.
            if (cn.InTransaction()) cn.RollbackTrans();
        } catch (const std::exception&) {
            // the connection is gone: nothing was committed
        }
        return "Erro: " + platform::ErrorDetail(e);
    }
}

} // namespace

QString DocumentCleanupText(const DocumentCleanup& c) {
    QString t = "Deletou de: " + c.from.toString("yyyy-MM-dd") + QString::fromUtf8(" Até: ") + c.to.toString("yyyy-MM-dd");
    // One filled field is enough to print both, matching the condition in DeleteDocuments.
    if (!c.company.isEmpty() || !c.mailbox.isEmpty()) t += " CGC=" + c.company + " CxPostal= " + c.mailbox;
    if (!c.ramo.trimmed().isEmpty()) t += " Ramo=" + c.ramo;
    return t;
}

QString PartyCleanupText(const QString& entry) { return "Deletou o segurado " + entry + " e todos os seus documentos"; }

QString DeleteDocuments(db::Connection& cn, const QString& user, const DocumentCleanup& c, const QDateTime& now) {
    // Whole days on every kind: a shipment date that carries a time still falls in its day.
    QString where = " where av_dt_emb >= ? and av_dt_emb < ?";
    // The end is exclusive: a period up to the 31st deletes everything before the 1st at midnight.
    // Later params must be added in the order of their conditions.
    QList<platform::Value> params{c.from, c.to.addDays(1)};
    if (!c.company.isEmpty() || !c.mailbox.isEmpty()) {
        where += " and av_cgc = ? and av_cxpostal = ?";
        params << c.company << c.mailbox;
    }
    if (!c.ramo.trimmed().isEmpty()) {
        where += " and av_ramo = ?";
        // Trimming only decides whether the condition applies; the text is bound as typed.
        params << c.ramo;
    }
    return InOneTransaction(cn, {{"delete from averbacao" + where, params},
                                 {"delete from averbacao2" + where, params},
                                 AuditRow(user, DocumentCleanupText(c), now)});
}

QString DeleteParty(db::Connection& cn, const QString& user, const InsuredParty& party, const QDateTime& now) {
    // One key serves all three deletes, so they touch the same party.
    const QList<platform::Value> key{party.company, party.mailbox};
    return InOneTransaction(cn, {{"delete from averbacao where av_cgc = ? and av_cxpostal = ?", key},
                                 {"delete from averbacao2 where av_cgc = ? and av_cxpostal = ?", key},
                                 {"delete from segurados where sg_cgc_averbacao = ? and sg_cxpostal = ?", key},
                                 AuditRow(user, PartyCleanupText(PartyEntry(party)), now)});
}

} // namespace reports
