/*
 * Builds the column map of a road document and writes such a map to the database as one
 * parameterised INSERT. The map alone decides which columns the row names, so a test can edit it
 * between the two calls.
 */
#include "AverbacaoRows.h"

#include <QDate>
#include <QStringList>

namespace dbtest {

EndorsementColumns RoadDocument(const QString& cxpostal, const QString& cgc, const QString& numero) {
    // av_cxpostalcgc is derived here once: "ABCD1234" and "12345678000195" give
    // "ABCD123412345678000195". Replacing av_cxpostal or av_cgc on the returned map does not
    // update it.
    return {{"av_cxpostal", cxpostal},
            {"av_cgc", cgc},
            {"av_cxpostalcgc", cxpostal + cgc},
            {"av_serie", "1"},
            {"av_numero", numero},
            {"av_filial", "N.Inf"},
            {"av_data_emissao", QDate(2024, 3, 10)},
            {"av_dt_emb", QDate(2024, 3, 11)},
            {"av_status", "N"},
            {"av_tipo_docto", "1"},
            {"av_tipo_movto", "1"},
            {"av_valor", platform::Value::Decimal("100.00")},
            {"av_tipo_transp", "1"},
            {"av_ramo", "54"},
            {"av_origem", "SP"},
            {"av_destino", "RJ"},
            {"av_data_chancela", "10/03/24"},
            {"av_hora_chancela", "08:30:00"}};
}

void InsertEndorsement(db::Connection& cn, const EndorsementColumns& columns, const QString& table) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    // QMap gives keys() and values() in the same key order, so each name meets its own mark and
    // value.
    cn.ExecuteNonQuery("INSERT INTO " + table + " (" + columns.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")",
                       columns.values());
}

} // namespace dbtest
