#pragma once
// The columns of the tables that the upgrade creates or extends, with their type in each
// kind's dialect. The statement lists are written from these groups, so one column is
// described once for all kinds; the tests compare databases with the same groups. The
// description of the first-install tables (InstallTables.h) speaks the same vocabulary.

#include "UpgradeLists.h"

#include <QList>
#include <QString>

namespace schema {

// A column's type per kind; an empty text: the kind does not have the column.
struct ColumnType {
    QString pg, ss, ora, acc;
    const QString& For(DbKind kind) const;
    bool operator==(const ColumnType&) const = default;
};

struct Column {
    QString name;
    ColumnType type;
};
using Columns = QList<Column>;

// Type vocabulary of the endorsement tables: text is varchar on every kind, a date is
// smalldatetime on SQL Server, a date-time is timestamp / datetime / date (Oracle).
ColumnType Text(int n);
ColumnType FixedChar(int n);           // char(n) on every kind
ColumnType Decimal(int p, int s = -1); // numeric(p,s), numeric(p) without a scale
ColumnType DateOnly();
ColumnType DateTime();
ColumnType Same(const QString& type);  // the same text on every kind
ColumnType Kinds(const QString& pg, const QString& ss, const QString& ora, const QString& acc = {});

// Type vocabulary of the other base tables (parties, users, parameters, operations,
// exchange, audit): fixed text is varchar on Access, whose file database pads nothing; a
// date is date on every kind, SQL Server's included; a time stamp is timestamp without
// time zone / datetime / timestamp / date (Access).
ColumnType Char(int n);    // char(n), varchar(n) on Access
ColumnType PlainDate();    // date on every kind
ColumnType Stamp();
ColumnType Integer();      // integer on PostgreSQL, int elsewhere
ColumnType BigInteger();   // bigint, number(15) on Oracle, int on Access
// The key the database numbers itself: serial / IDENTITY / a plain number that Oracle's
// sequence and trigger fill (the first-install script writes them) / SQLite's own key.
ColumnType Numbered();

// The column groups, in table order.
const Columns& AverbacaoBaseColumns();      // the first-install columns, av_serie to av_txrcfdc
const Columns& AverbacaoEarlyColumns();     // av_tipo to av_genset, with the base: averbacao2's 57
const Columns& AverbacaoTenColumns();       // av_data_embarque to av_ver_averba
const Columns& AverbacaoElevenColumns();    // av_antes_emb to av_cod_dan
const Columns& AverbacaoDdrColumns();       // av_ddr_valor_alterado, the two municipalities
const Columns& AverbacaoCteColumns();       // av_cgc_cte_remetente to av_status_can
Column AverbacaoColumn(const QString& name); // one of the later single columns (av_rcac, ...)

// Every column of averbacao / averbacao2 in table order, whatever adds it.
Columns AverbacaoAllColumns();
Columns Averbacao2AllColumns();

// The international tables, keyed tables with their key first.
const Columns& AviAverbaInternacionalColumns(); // without avi_via_transporte_desc (added later)
const Columns& AviImportadorColumns();
const Columns& AviImpostosColumns();
const Columns& AviMercadoriasColumns();
const Columns& AviDespachanteColumns();
ColumnType AviViaTransporteDescType();

} // namespace schema
