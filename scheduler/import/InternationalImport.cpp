/*
 * Checks the records of an international file and stores them in the avi_ tables.
 * CheckInternationalFile only collects refusals and does not touch the database;
 * StoreInternationalRecords walks the records in file order and carries the layout version, broker
 * id and declaration id forward from one record to those below it. Record order therefore matters:
 * 00 and 01 come before the 10 that uses them, and 10 before its 11 and 20 records. The storing
 * step repeats none of the checks, so it must run only on a file that gave no refusals.
 */
#include "InternationalImport.h"

#include "Database.h"
#include "Statements.h"

namespace {

using platform::Value;

QString TextOf(const avfile::Record& r, const char* field) { return r.Get(QString::fromLatin1(field)).ToString(); }

// The fields of a record type that go into one table's columns.
QStringList FieldsOf(const char* type, const QString& prefix) {
    QStringList names;
    for (const avfile::Field& f : avfile::FindLayout(avfile::FileKind::International, QString::fromLatin1(type))->fields)
        if (f.name.startsWith(prefix)) names << f.name;
    return names;
}

// Values come in the order of the names, which is what makes them line up with the column list and
// the marks of a statement.
QList<Value> ValuesOf(const avfile::Record& r, const QStringList& names) {
    QList<Value> v;
    for (const QString& n : names) v << r.Get(n);
    return v;
}

// Marks(3) gives "?, ?, ?".
QString Marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// An empty result gives -1, which the declaration lookup below relies on to tell a new declaration
// from a known one.
qint64 FirstId(db::Recordset rs) { return rs.Eof() ? -1 : rs[0].ToInt64(); }

} // namespace

// Goes through the whole file so that the sender gets every refusal at once; an empty result means
// the file may be stored.
QList<avfile::Refusal> CheckInternationalFile(const QList<avfile::Record>& records, const EndorsementFileContext& file) {
    QList<avfile::Refusal> refusals;
    if (file.sender.isEmpty()) {
        refusals.append({0, {}, QStringLiteral("remetente"), file.fileName, QStringLiteral("arquivo sem remetente")});
        // Without a sender the mailbox comparison below would have nothing to compare with, so
        // this refusal stands alone.
        return refusals;
    }
    const auto required = [&](const avfile::Record& r, const char* field) {
        if (TextOf(r, field).trimmed().isEmpty())
            refusals.append({r.line, r.type, QString::fromLatin1(field), {}, QStringLiteral("campo obrigatório sem valor")});
    };
    for (const avfile::Record& r : records) {
        if (r.type == QLatin1String("00")) {
            const QString box = TextOf(r, "des_terminal").trimmed();
            // The comparison is exact and case-sensitive; only the spaces around the file's value
            // are dropped.
            if (box != file.sender)
                refusals.append({r.line, r.type, QStringLiteral("des_terminal"), box,
                                 QStringLiteral("caixa postal diferente do remetente ") + file.sender});
        } else if (r.type == QLatin1String("01")) {
            required(r, "des_cnpj_cpf");
        } else if (r.type == QLatin1String("10")) {
            required(r, "imp_cnpj_cpf");
            required(r, "avi_num_di");
        }
    }
    return refusals;
}

// Runs its statements one after another with no transaction or rollback of its own, so a raised
// database error leaves the earlier rows to the caller's transaction.
InternationalCounts StoreInternationalRecords(const QList<avfile::Record>& records, const EndorsementFileContext& file) {
    InternationalCounts counts;
    // SQL text spliced into the statements, so the time stamps are evaluated by the database and
    // are not bound as parameters.
    const QString now = SqlNowFunction();
    const QStringList header = FieldsOf("10", QStringLiteral("avi_"));
    const QStringList tax = FieldsOf("11", QStringLiteral("aim_"));
    const QStringList goods = FieldsOf("20", QStringLiteral("mer_"));
    Value layout = Value::Null();
    qint64 broker = -1;
    qint64 declaration = -1;
    for (const avfile::Record& r : records) {
        if (r.type == QLatin1String("00")) {
            layout = r.Get(QStringLiteral("avi_versao_layout"));
        } else if (r.type == QLatin1String("01")) {
            const QString cnpj = TextOf(r, "des_cnpj_cpf").trimmed();
            const Value razao = r.Get(QStringLiteral("des_razao"));
            const Value fantasia = r.Get(QStringLiteral("des_fantasia"));
            // A broker is known per mailbox: the same number sent from two mailboxes has two rows
            // with separate ids. Importers, further down, are looked up by number alone and shared
            // between senders.
            db::Recordset found = QueryMain(QStringLiteral("select des_id, des_razao, des_fantasia from avi_despachante "
                                                           "where des_cnpj_cpf = ? and des_terminal = ?"),
                                            {cnpj, file.sender});
            if (found.Eof()) {
                RunMain(QStringLiteral("insert into avi_despachante (des_terminal, des_cnpj_cpf, des_razao, des_fantasia, des_us_inc, "
                                       "des_dt_inc, des_us_atz, des_dt_atz, des_status) values (?, ?, ?, ?, 'SCHEDULER', ") +
                            now + QStringLiteral(", 'SCHEDULER', ") + now + QStringLiteral(", 'A')"),
                        {file.sender, cnpj, razao, fantasia});
                // Reads back the id of the row just inserted, as the highest one for this number
                // and mailbox.
                broker = FirstId(QueryMain(QStringLiteral("select max(des_id) from avi_despachante where des_cnpj_cpf = ? and "
                                                          "des_terminal = ?"),
                                           {cnpj, file.sender}));
            } else {
                broker = found[0].ToInt64();
                // Writes only when a name differs, so an unchanged broker keeps its last update
                // time.
                if (found[1].ToString() != razao.ToString() || found[2].ToString() != fantasia.ToString())
                    RunMain(QStringLiteral("update avi_despachante set des_razao = ?, des_fantasia = ?, des_us_atz = 'SCHEDULER', "
                                           "des_dt_atz = ") + now + QStringLiteral(" where des_id = ? and des_terminal = ?"),
                            {razao, fantasia, broker, file.sender});
            }
        } else if (r.type == QLatin1String("10")) {
            const QString cnpj = TextOf(r, "imp_cnpj_cpf").trimmed();
            const Value name = r.Get(QStringLiteral("imp_nome"));
            db::Recordset found =
                QueryMain(QStringLiteral("select imp_id, imp_nome from avi_importador where imp_cnpj_cpf = ?"), {cnpj});
            // Set on both branches below; the declaration's lookup and insert need it, so the
            // importer has to be settled first.
            qint64 importer = -1;
            if (found.Eof()) {
                RunMain(QStringLiteral("insert into avi_importador (imp_cnpj_cpf, imp_nome, imp_us_inc, imp_dt_inc, imp_us_atz, "
                                       "imp_dt_atz, imp_status) values (?, ?, 'SCHEDULER', ") +
                            now + QStringLiteral(", 'SCHEDULER', ") + now + QStringLiteral(", 'A')"),
                        {cnpj, name});
                importer = FirstId(QueryMain(QStringLiteral("select max(imp_id) from avi_importador where imp_cnpj_cpf = ?"), {cnpj}));
            } else {
                importer = found[0].ToInt64();
                if (found[1].ToString() != name.ToString())
                    RunMain(QStringLiteral("update avi_importador set imp_nome = ?, imp_us_atz = 'SCHEDULER', imp_dt_atz = ") + now +
                                QStringLiteral(" where imp_id = ?"),
                            {name, importer});
            }
            const Value number = r.Get(QStringLiteral("avi_num_di"));
            // A declaration is recognised by number, importer and broker together; the same number
            // under another broker is a separate row.
            declaration = FirstId(QueryMain(QStringLiteral("select avi_id from avi_averba_internacional where avi_num_di = ? and "
                                                           "avi_cd_importador = ? and avi_cd_despachante = ?"),
                                            {number, importer, broker}));
            // The avi_ values come first, and the ids and layout are appended in the branches
            // below in the order of the extra marks in each statement. A change to one statement's
            // columns needs the same change in its appended values.
            QList<Value> values = ValuesOf(r, header);
            if (declaration < 0) {
                RunMain(QStringLiteral("insert into avi_averba_internacional (") + header.join(", ") +
                            QStringLiteral(", avi_versao_layout, avi_cd_importador, avi_cd_despachante, avi_us_inc, avi_dt_inc, "
                                           "avi_us_atz, avi_dt_atz, avi_status) values (") +
                            Marks(header.size()) + QStringLiteral(", ?, ?, ?, 'SCHEDULER', ") + now +
                            QStringLiteral(", 'SCHEDULER', ") + now + QStringLiteral(", 'N')"),
                        values << layout << importer << broker);
                declaration = FirstId(QueryMain(QStringLiteral("select max(avi_id) from avi_averba_internacional")));
            } else {
                // A declaration received again replaces the stored one. Its taxes and goods are
                // deleted here and inserted anew from the 11 and 20 records that follow: three
                // goods the first time and two the second leave two, not five.
                RunMain(QStringLiteral("delete from avi_impostos where aim_cd_averba = ?"), {declaration});
                RunMain(QStringLiteral("delete from avi_mercadorias where mer_cd_averba = ?"), {declaration});
                QStringList sets;
                for (const QString& c : header) sets << c + QStringLiteral(" = ?");
                RunMain(QStringLiteral("update avi_averba_internacional set ") + sets.join(", ") +
                            QStringLiteral(", avi_versao_layout = ?, avi_us_atz = 'SCHEDULER', avi_dt_atz = ") + now +
                            QStringLiteral(" where avi_id = ?"),
                        values << layout << declaration);
            }
            // Counts inserted and updated declarations alike, so a number repeated within one file
            // is counted each time.
            ++counts.declarations;
        } else if (r.type == QLatin1String("11") || r.type == QLatin1String("20")) {
            // The two tables have the same shape apart from the column prefix, so one statement
            // serves both: for a tax the link column becomes aim_cd_averba, for goods
            // mer_cd_averba.
            const bool isTax = r.type == QLatin1String("11");
            const QStringList& names = isTax ? tax : goods;
            const QString table = isTax ? QStringLiteral("avi_impostos") : QStringLiteral("avi_mercadorias");
            const QString p = isTax ? QStringLiteral("aim_") : QStringLiteral("mer_");
            // The declaration id is bound first, ahead of the record's values, to match the link
            // column at the head of the list.
            RunMain(QStringLiteral("insert into ") + table + " (" + p + QStringLiteral("cd_averba, ") + names.join(", ") + ", " + p +
                        "us_inc, " + p + "dt_inc, " + p + "us_atz, " + p + QStringLiteral("dt_atz) values (?, ") +
                        Marks(names.size()) + QStringLiteral(", 'SCHEDULER', ") + now + QStringLiteral(", 'SCHEDULER', ") + now + ')',
                    QList<Value>{declaration} + ValuesOf(r, names));
            ++(isTax ? counts.taxes : counts.goods);
        }
    }
    return counts;
}
