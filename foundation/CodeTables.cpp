#include "CodeTables.h"

#include "Globals.h"

#include <QHash>

namespace {

using Table = QHash<QString, QString>;

// The text of the code's row; the code itself (untrimmed) when no row has it.
QString Lookup(const Table& table, const QString& code, bool trimmed) {
    const auto it = table.constFind(trimmed ? code.trimmed() : code);
    return it == table.constEnd() ? code : it.value();
}

// The first column of the first row of the query, trimmed; found false when no row.
QString LookupDb(db::Connection& connection, const QString& sql, const QString& value, bool& found) {
    db::Recordset rs = connection.Execute(sql, {value.trimmed()});
    found = !rs.Eof();
    const QString result = found ? rs[0].ToString().trimmed() : QString();
    rs.Close();
    return result;
}

} // namespace

QString StateName(const QString& code) {
    static const Table t = {
        {"AC", "Acre"}, {"AL", "Alagoas"}, {"AM", "Amazonas"}, {"AP", "Amapá"}, {"BA", "Bahia"},
        {"CE", "Ceará"}, {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"},
        {"FN", "Fernando de Noronha"}, {"GO", "Goiás"}, {"MA", "Maranhão"}, {"MG", "Minas Gerais"},
        {"MS", "Mato Grosso do Sul"}, {"MT", "Mato Grosso"}, {"PA", "Pará"}, {"PB", "Paraíba"},
        {"PE", "Pernambuco"}, {"PI", "Piauí"}, {"PR", "Paraná"}, {"RJ", "Rio de Janeiro"},
        {"RN", "Rio Grande do Norte"}, {"RO", "Rondônia"}, {"RR", "Roraima"},
        {"RS", "Rio Grande do Sul"}, {"SC", "Santa Catarina"}, {"SE", "Sergipe"},
        {"SP", "São Paulo"}, {"TO", "Tocantins"}, {"UR", "Uruguai"}, {"AR", "Argentina"},
        {"CH", "Chile"}};
    return Lookup(t, code, true);
}

QString CountryName(const QString& code) {
    static const Table t = {
        {"BO", "Bolivia"}, {"UG", "Uruguai"}, {"AR", "Argentina"}, {"CH", "Chile"},
        {"CO", "Colombia"}, {"EQ", "Equador"}, {"GF", "Guiana Francesa"}, {"GU", "Guiana"},
        {"PU", "Peru"}, {"PY", "Paraguai"}, {"SU", "Surinami"}, {"VZ", "Venezuela"}};
    return Lookup(t, code, true);
}

QString TradeDirectionName(const QString& code) {
    if (code == "1") return QStringLiteral("Importação");
    if (code == "2") return QStringLiteral("Exportação");
    return {};
}

QString CoverageName(const QString& code) {
    if (code == "1") return QStringLiteral("Parcial");
    if (code == "2") return QStringLiteral("Com Participação");
    if (code == "3") return QStringLiteral("Total");
    return {};
}

QString TransportModeName(const QString& code) {
    static const Table t = {{"", "Rodoviário"}, {"1", "Rodoviário"}, {"2", "Marítimo"},
                            {"3", "Fluvial"},   {"4", "Ferroviário"}, {"5", "Aéreo"}};
    return Lookup(t, code, true);
}

QString BranchLabel(const QString& code) {
    static const Table t = {
        {"21", "21-TN"},         {"54", "54-RCTRC"},      {"55", "55-RCFDC"},
        {"58", "52-RCTAC"},      {"44", "32-RCTRC-VI"},   {"32", "32-RCTRC-VI"},
        {"56", "56-RCAC"},       {"95", "95-RCT/AMB"},    {"96", "96-TR/AMB"},
        {"38", "38-RCTFC"},      {"IM", "58-InterModal"}, {"27", "27-MultiModal"}};
    return Lookup(t, code, true);
}

const QHash<QString, QString>& BranchNames() {
    static const Table t = {
        {"21", "TN"},    {"54", "RCTRC"},   {"55", "RCFDC"},  {"58", "RCTAC"},
        {"44", "RCTRC-VI"}, {"32", "RCTRC-VI"}, {"56", "RCAC"}, {"95", "RCT/AMB"},
        {"96", "TR/AMB"}, {"38", "RCTFC"},  {"IM", "InterModal"}, {"27", "MultiModal"}};
    return t;
}

QString BranchName(const QString& code) { return Lookup(BranchNames(), code, true); }

QString BranchCode(const QString& name) {
    static const Table t = {{"RR", "21"},    {"TN", "21"},       {"RCTRC", "54"}, {"RCFDC", "55"},
                            {"RCTAC", "58"}, {"RCTRC-VI", "44"}, {"RCAC", "56"}};
    return Lookup(t, name, true);
}

QString DocTypeDesc(db::Connection& connection, const QString& id) {
    bool found = false;
    const QString desc = LookupDb(connection, "select dc_desc from tabTipoDoc where dc_id = ?", id, found);
    return found ? desc : id;
}

QString MoveTypeDesc(db::Connection& connection, const QString& id) {
    bool found = false;
    const QString desc = LookupDb(connection, "select mv_desc from tabTipoMov where mv_id = ?", id, found);
    return found ? desc : id;
}

QString DocTypeId(db::Connection& connection, const QString& description) {
    bool found = false;
    const QString id = LookupDb(connection, "select dc_id from tabTipoDoc where dc_desc = ?", description, found);
    return found ? id : description;
}

QString DocTypeDesc(const QString& id) { return DocTypeDesc(MainConnection, id); }
QString MoveTypeDesc(const QString& id) { return MoveTypeDesc(MainConnection, id); }
QString DocTypeId(const QString& description) { return DocTypeId(MainConnection, description); }

namespace {
QHash<QString, QString> ReadCodeTable(db::Connection& connection, const QString& sql) {
    QHash<QString, QString> table;
    for (db::Recordset rs = connection.Execute(sql); !rs.Eof(); rs.MoveNext()) {
        const QString id = rs[0].ToString();
        // The first row of an id, as the lookup by id takes it.
        if (!table.contains(id)) table.insert(id, rs[1].ToString().trimmed());
    }
    return table;
}
} // namespace

CodeTableTexts CodeTableTexts::Read(db::Connection& connection) {
    CodeTableTexts t;
    t.docs_ = ReadCodeTable(connection, "select dc_id, dc_desc from tabTipoDoc");
    t.moves_ = ReadCodeTable(connection, "select mv_id, mv_desc from tabTipoMov");
    return t;
}

QString CodeTableTexts::DocTypeDesc(const QString& id) const { return docs_.value(id.trimmed(), id); }
QString CodeTableTexts::MoveTypeDesc(const QString& id) const { return moves_.value(id.trimmed(), id); }
