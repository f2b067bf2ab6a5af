/*
 * Describes the four kinds of party lists as data, and deletes, checks, updates and prints the
 * insured parties. InsuredKindOf picks a description, and the deletes put a log row and their own
 * statements through InOneTransaction, which returns a failure as text. An edit goes through
 * InsuredEditRefusals for the messages and then SaveInsuredEdit, which tests the name again under
 * a lock before it runs InsuredUpdateStatement. SaveInsuredEdit throws on a database failure,
 * unlike the deletes, so its caller needs a catch.
 */
#include "InsuredLogic.h"

#include "Database.h"
#include "FuncUtils.h"
#include "NumberedError.h"
#include "Parties.h"
#include "ReportFormula.h"
#include "UserRights.h"

#include <QLocale>

namespace parties {

using browser::KeySlot;
using browser::SqlCondition;
using browser::SqlStatement;

using platform::Value;

namespace {

// Fills the list up to four slots with empty ones, so each kind has the same number of keys
// whatever it declares.
QList<KeySlot> Slots(QList<KeySlot> keys) {
    while (keys.size() < 4) keys << KeySlot{};
    return keys;
}

// The number in a key slot is the position, counted from 1, of its column in the list above it:
// for "nacional", 5 is CxPostal and 3 is CNPJ. Inserting or moving a column means renumbering the
// slots.
QList<InsuredKind> MakeKinds() {
    const QString te = "TE";
    InsuredKind national{"nacional", "Segurados", "segurados",
                         {{"Nome-KVL", 15, te, "sg_fantasia_kvl"},
                          {"Nome-Seguradora", 15, te, "sg_fantasia"},
                          {"CNPJ", 15, te, "sg_cgc_averbacao"},
                          {QString::fromUtf8("Código"), 10, te, "sg_codigo"},
                          {"CxPostal", 8, te, "sg_cxpostal"},
                          {"Ult.Atz.", 20, te, "sg_data_ult_atz"},
                          {"Apto Averbar", 20, te, "sg_averba_desde"},
                          {QString::fromUtf8("Razão Social"), 35, te, "sg_razao"},
                          {QString::fromUtf8("CNPJ (Para localização da Apólice)"), 35, te, "sg_cgc_seguradora"},
                          {QString::fromUtf8("Extensão (Para localização da Apólice)"), 35, te, "sg_cgc_seguradora_ext"}},
                         Slots({{5, "segurados.sg_cxpostal", "A"}, {3, "sg_cgc_averbacao", "A"}}),
                         "select * from segurados", "sg_fantasia", true, true};
    InsuredKind tomador{"Tomador", "Tomador", "tabtomador",
                        {{"Nome", 40, te, "tom_fantasia"},
                         {"CNPJ", 15, te, "tom_cnpj_cpf"},
                         {QString::fromUtf8("Inf. da Averbação"), 40, te, "tom_campo"},
                         {"Valor", 40, te, "tom_valor"}},
                        Slots({{1, "tom_fantasia", "A"}, {2, "tom_cnpj_cpf", "A"}, {3, "tom_campo", "A"}}),
                        "select tom_cnpj_cpf, tom_fantasia, tom_campo, tom_valor from TabTomador where tom_status='S'",
                        "tom_fantasia", false, true};
    InsuredKind importers{"internacionalIMP", "Importador", "avi_importador",
                          {{"Nome", 40, te, "imp_nome"}, {"CNPJ", 15, te, "imp_cnpj_cpf"}},
                          Slots({{1, "", "A"}, {2, "", "A"}}),
                          "select imp_cnpj_cpf, imp_nome from avi_importador", "imp_nome", false, false};
    InsuredKind brokers{"internacionalDESP", "Despachante", "avi_despachante",
                        {{"Fantasia", 40, te, "des_fantasia"},
                         {QString::fromUtf8("Razão"), 40, te, "des_razao"},
                         {"CNPJ", 15, te, "des_cnpj_cpf"},
                         {"Terminal", 10, te, "des_terminal"}},
                        Slots({{1, "", "A"}, {2, "", "A"}, {3, "", "A"}, {4, "", "A"}}),
                        "select des_cnpj_cpf, des_razao, des_fantasia, des_terminal from avi_despachante",
                        "des_fantasia", false, false};
    // The national kind must stay first, because InsuredKindOf falls back to the first entry.
    return {national, brokers, importers, tomador};
}

// Called from a catch block that still has to report its own error, so a second failure here is
// dropped.
void Rollback(db::Connection& cn) {
    try {
        if (cn.InTransaction()) cn.RollbackTrans();
    } catch (const std::exception&) {
    }
}

// Runs the statements in one transaction; empty, or the failure's description.
QString InOneTransaction(db::Connection& cn, const QList<SqlStatement>& statements) {
    try {
        cn.BeginTrans();
        // Runs them in list order. A statement that finds no row is no failure, so deleting a
        // party already gone succeeds and still leaves its log row.
        for (const SqlStatement& s : statements) cn.ExecuteNonQuery(s.sql, s.params);
        cn.CommitTrans();
        return {};
    } catch (const std::exception& e) {
        Rollback(cn);
        return platform::ErrorText(e);
    }
}

// User and text are bound, so a party name with a quote in it can be logged as it stands.
SqlStatement LogRow(const QString& user, const QString& text) {
    return {"insert into logdelecao (lg_usuario, lg_ocorrencia, lg_data_ult_atz) values (?, ?, " + SqlNowFunction() +
                ")",
            {user, text}};
}

} // namespace

const InsuredKind& InsuredKindOf(const QString& kind) {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. The comparison is by exact case: "tomador" would not find "Tomador" and would get the
    // national kind.
    static const QList<InsuredKind> kinds = MakeKinds();
    for (const InsuredKind& k : kinds)
        if (k.kind == kind) return k;
    return kinds.first();
}

SqlCondition InsuredRestrictionCondition(const QString& restriction, const QString& user) {
    if (!schema::UserRestricted(restriction, user)) return {};
    return {schema::GrantedPartyCondition("sg_cxpostal", "sg_cgc_averbacao"), {Value(user)}};
}

// The log row shares the transaction with the deletes, so no deletion is logged that was rolled
// back, and none happens without its log row. In averbacao mailbox and company are one joined
// value, which PartyKey builds.
QString DeleteInsuredParty(db::Connection& cn, const QString& user, const QString& name, const QString& mailbox,
                           const QString& company) {
    return InOneTransaction(
        cn, {LogRow(user, "delecao do segurado " + name + ", cxpostal=" + mailbox + ", CGC=" + company),
             {"delete from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?", {mailbox, company}},
             {"delete from averbacao where av_cxpostalcgc = ?", {schema::PartyKey(mailbox, company)}},
             {"delete from tabapolices where apo_cxpostal = ?", {mailbox}}});
}

// All three values must match, so a company's rules for other fields stay.
QString DeleteTomadorRule(db::Connection& cn, const QString& user, const QString& name, const QString& company,
                          const QString& field) {
    return InOneTransaction(
        cn, {LogRow(user, "delecao da tabela de conv.Tomador " + name + ",  CGC=" + company + ", Campo=" + field),
             {"delete from TabTomador where tom_fantasia = ? and tom_cnpj_cpf = ? and tom_campo = ?",
              {name, company, field}}});
}

QString InsuredReportFormula(const QString& restriction, const QString& user) {
    if (!schema::UserRestricted(restriction, user)) return {};
    // The formula is plain text with no parameters, so a quote in the user's name is doubled:
    // O'HARA becomes 'O''HARA'. The copy is needed because replace changes the string it is called
    // on.
    return "{ususegurado.ug_usuario} = '" + QString(user).replace("'", "''") + "'";
}

void RegisterInsuredReport(std::function<db::Connection&()> connection) {
    // Keeps its own copy of the connection function and calls it when the report runs, not when it
    // is registered. Whatever that function refers to must live as long as the registration.
    platform::ReportClass report = [connection](const platform::ReportRequest& request, platform::ReportLayout& layout,
                                                platform::ReportRows& rows) {
        layout.title = "Cadastro de Segurados";
        layout.columns = {{"Nome", "sg_fantasia_kvl", 2},
                          {"Nome Seguradora", "sg_fantasia", 2.4},
                          {"CNPJ", "sg_cgc_averbacao", 2.4, 1, {}, "000000000000000"},
                          {"CxPostal", "sg_cxpostal", 1.4, 1, {}, "00000000"},
                          {QString::fromUtf8("Razão Social"), "sg_razao", 4}};
        QString sql = "select sg_fantasia_kvl, sg_fantasia, sg_cgc_averbacao, sg_cxpostal, sg_razao from segurados";
        // The formula names ususegurado: a party is printed when one of its grants holds it.
        const platform::SqlFragment where = platform::TranslateSelectionFormula(request.selectionFormula);
        // An exists test rather than a join, so a party with several matching grants is printed
        // once. Without a formula the whole table is printed.
        if (!where.sql.isEmpty())
            sql += " where exists (select 1 from ususegurado where ug_segurado_cxpostal = sg_cxpostal "
                   "and ug_segurado_cgc = sg_cgc_averbacao and (" + where.sql + "))";
        sql += " order by sg_fantasia, sg_cxpostal, sg_cgc_averbacao";
        // The rows are handed over by position, so these names must follow the order of the
        // select.
        rows.fields = QStringList{"sg_fantasia_kvl", "sg_fantasia", "sg_cgc_averbacao", "sg_cxpostal", "sg_razao"};
        for (db::Recordset rs = connection().Execute(sql, where.params); !rs.Eof(); rs.MoveNext()) rows.rows << rs.Row();
    };
    // The same report answers to two names, the plain one and the one with "S_" in front.
    platform::RegisterReport(kInsuredReportName, report);
    platform::RegisterReport(QString("S_") + kInsuredReportName, report);
}

// The order matters: InsuredUpdateStatement pairs the first name with edit.apo[0] and so on up to
// the ninth, so moving a name here sends a value to another column.
QStringList PolicyColumns() {
    return {"sg_apo_21", "sg_apo_27", "sg_apo_32", "sg_apo_54", "sg_apo_55",
            "sg_apo_38", "sg_apo_52", "sg_apo_56", "sg_apo_58"};
}

namespace {

bool NameInUse(db::Connection& cn, const InsuredEdit& edit) {
    return cn.Execute("select count(*) from segurados where sg_fantasia = ? and sg_cxpostal <> ? and sg_cgc_averbacao <> ?",
                      {edit.fantasia.trimmed(), edit.mailbox.trimmed(), edit.company.trimmed()})[0]
               .ToInt64() > 0;
}

} // namespace

// Collects every refusal instead of stopping at the first, so the user sees them all at once. An
// empty list means the edit may go on, but another workstation can still take the name before the
// save.
QStringList InsuredEditRefusals(db::Connection& cn, const InsuredEdit& edit) {
    QStringList refusals;
    const QString name = edit.fantasia.trimmed();
    if (NameInUse(cn, edit))
        refusals << QString::fromUtf8(kInsuredNameInUse);
    // The check gets a copy, so the edit keeps the number as typed whatever the call does to its
    // argument.
    QString cgc = edit.cgc;
    if (!IsValidCnpj(cgc)) refusals << QString::fromUtf8("CGC inválido. Alteração recusada.");
    // Compares the first five letters without regard to case, after leading blanks are cut: "Grupo
    // Sul" is refused, and so is " grupos".
    if (name.toUpper().left(5) == "GRUPO")
        refusals << QString::fromUtf8("Nome fantasia não pode conter a palavra GRUPO. Alteração recusada.");
    return refusals;
}

bool InsuredPartyExists(db::Connection& cn, const QString& mailbox, const QString& company) {
    return cn.Execute("select count(*) from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?",
                      {mailbox, company})[0]
               .ToInt64() > 0;
}

SqlStatement InsuredUpdateStatement(const InsuredEdit& edit) {
    // A blank number takes over the party's company number; any other is filled with zeros on the
    // left to 15 digits, so 12345678000199 becomes 012345678000199.
    const QString cgc = edit.cgc.trimmed().isEmpty() ? edit.company : PadLeftWith(edit.cgc, "0", 15);
    SqlStatement s;
    s.sql = "update segurados set sg_fantasia = ?, sg_codigo = ?, sg_cgc_seguradora = ?, sg_corretor = ?, "
            "sg_contato = ?, sg_fone = ?, sg_email = ?, sg_cgc_seguradora_ext = ?, sg_razao = ?, sg_data_ult_atz = " +
            SqlNowFunction() + ", sg_dest_tipo = ?, sg_seguradora = ?";
    // These 11 values follow the question marks above. The date has none, as it comes from the
    // database's own function, so destTipo follows razao directly.
    s.params = {edit.fantasia, edit.codigo, cgc, edit.corretor, edit.contato, edit.fone, edit.email,
                edit.cgcExt, edit.razao, edit.destTipo, edit.seguradora};
    const QStringList policies = PolicyColumns();
    // The policies add 9 values and the key 2, which makes 22 in all. The edit must hold a value
    // for each policy column, since apo is read by index.
    for (int i = 0; i < policies.size(); ++i) {
        s.sql += ", " + policies[i] + " = ?";
        s.params << edit.apo[i];
    }
    s.sql += " where sg_cxpostal = ? and sg_cgc_averbacao = ?";
    s.params << edit.mailbox << edit.company;
    return s;
}

// The lock is named after the new name, so two workstations giving the same name to different
// parties go one after the other. The begin stands before the try: if it fails, the exception goes
// straight to the caller.
InsuredSave SaveInsuredEdit(db::Connection& cn, const InsuredEdit& edit) {
    // The key upper-cased: a server comparing names without case still meets one lock.
    cn.BeginLockedTrans(QStringLiteral("segurados:") + edit.fantasia.trimmed().toUpper());
    try {
        InsuredSave result = InsuredSave::Saved;
        // Asked again although InsuredEditRefusals already did, because the name may have been
        // taken since. Under the lock the second save sees the first one's name.
        if (NameInUse(cn, edit)) {
            result = InsuredSave::NameInUse;
        } else if (!InsuredPartyExists(cn, edit.mailbox, edit.company)) {
            result = InsuredSave::NotFound;
        } else {
            const SqlStatement s = InsuredUpdateStatement(edit);
            // A delete doesn't take this lock, so the party can vanish between the test above and
            // the update; zero rows changed is then reported as NotFound.
            if (cn.ExecuteNonQuery(s.sql, s.params) == 0) result = InsuredSave::NotFound;
        }
        // Reached on the refusals too, so the transaction is ended even when nothing was written.
        cn.CommitTrans();
        return result;
    } catch (...) {
        // The connection may be what failed, so it is asked whether it is still open before the
        // rollback.
        if (cn.IsOpen() && cn.InTransaction()) {
            try { cn.RollbackTrans(); } catch (const db::Error&) {}
        }
        // Passes on the original exception, not one raised by the rollback.
        throw;
    }
}

QString ExtensionTyped(const QString& text) {
    // A text that is no number (as the regional settings read one) is emptied.
    const QString t = text.trimmed();
    bool number = false;
    QLocale::system().toDouble(t, &number);
    // The second try reads the text with a decimal point whatever the regional settings, so either
    // way of writing a number is accepted.
    if (!number) t.toDouble(&number);
    const QString kept = number ? text : QString();
    // Commas and points are taken out, not read as decimals: "1,5" becomes "15", and "12a" was
    // already emptied above.
    return ReplaceCharsInSet(kept, ",.", "").trimmed();
}

// Fills one or two characters up to three: "7" becomes "007" and "12" becomes "012". An empty text
// stays empty, and three or more characters are left alone.
QString ExtensionLeft(const QString& text) {
    if (text.size() == 2) return "0" + text;
    if (text.size() == 1) return "00" + text;
    return text;
}

} // namespace parties
