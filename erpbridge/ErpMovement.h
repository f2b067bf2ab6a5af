#pragma once
// The row the bridge stages in the ERP's tr_movimentostmp for one endorsement: 45
// columns from the endorsement list's current row and the insured party's client
// division, each converted by its kind (text, number, 32-bit integer, date as
// YYYY-MM-DD, time stamp "1900-01-01 HH:MM:SS", number or null, constants).

#include "Connection.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace bridge {

// The endorsement columns the run reads, by name.
enum class Col {
    TipoDocto, Serie, Numero, DataChancela, HoraChancela, DataEmissao, DtEmb, Ramo, TipoMerc, Valor,
    CodLibera, TipoTransp, Origem, Destino, TransProprio, Urbano, Ocd, Ic, Ri, OrigemComplem,
    TipoTranspCompl, DestinoComplem, Cpf, Rg, PlacaVeiculo, TipoMovto, Obs, CxPostal, TxRcfdc, Filial,
    Rast, Scolt, VeicMp, Container, Genset, Despesa, Frete, Imposto, LucrosEsp, CgcCliDdr, Cgc, Status,
    Count
};
inline constexpr int kColCount = static_cast<int>(Col::Count);
// The column's name in averbacao (lower case).
QString ColName(Col c);

// One row of the endorsement list, its fields by Col.
class ListRow {
public:
    // The positions of the columns among the list's fields; false (with the missing
    // column's name) when the list lacks one.
    bool Map(const QStringList& fieldNames, QString* missing);
    void Take(const db::Recordset& rs) { values_ = rs.Row(); }
    // For tests: every column given by name ("av_serie" -> value), the others null.
    void Set(Col c, const platform::Value& v);
    platform::Value Get(Col c) const;
    QString Text(Col c) const { return Get(c).ToString(); }

private:
    std::array<int, kColCount> index_{};
    bool mapped_ = false;
    QList<platform::Value> values_;
};

struct Division {
    QString cliente;   // cdi_cd_cliente
    QString divisao;   // cdi_cd_clidivisao
};

// The insert's text: the 45 columns and one "?" each.
const QString& ErpInsertSql();
// The 45 column names in order.
QStringList ErpColumns();

// The 45 values, or the conversion's failure text in *failure ("'x' não é ...").
std::optional<QList<platform::Value>> ErpMovementValues(const ListRow& row, const Division& division,
                                                        QString* failure);

// The statement's text with every "?" mark (outside quotes) replaced by its value as
// SQL text: NULL, a number as it stands, a text or a date between quotes.
QString SqlWithValues(const QString& sql, const QList<platform::Value>& params);

} // namespace bridge
