#include "EndorsementImport.h"

#include "Cp1252.h"
#include "Database.h"
#include "Dates.h"
#include "Globals.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Parties.h"
#include "Paths.h"
#include "ReceivedNames.h"
#include "Scramble.h"
#include "Statements.h"
#include "Value.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Runs the work in one transaction on the main connection.
template <typename Work>
void InTransaction(Work work) {
    MainConnection.BeginTrans();
    try {
        work();
        MainConnection.CommitTrans();
    } catch (...) {
        try {
            MainConnection.RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

bool IsDateKey(const QString& key) { return key.contains(QLatin1String("_vig_dt_")); }
bool IsLimitKey(const QString& key) { return key.endsWith(QLatin1String("_limite")); }

// The value of a policy-file entry for its column; false when it cannot be read.
bool ReadPolicyValue(const QString& key, const QString& text, platform::Value* out) {
    if (text.isEmpty()) {
        *out = platform::Value::Null();
        return true;
    }
    if (IsDateKey(key)) {
        static const QRegularExpression form(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!form.match(text).hasMatch() || !d.isValid()) return false;
        *out = platform::Value(QDateTime(d, QTime(0, 0)));
        return true;
    }
    if (IsLimitKey(key)) {
        static const QRegularExpression form(QStringLiteral("^-?\\d{1,13}(\\.\\d{1,2})?$"));
        if (!form.match(text).hasMatch()) return false;
        *out = platform::Value::Decimal(text);
        return true;
    }
    if (text.size() > 15) return false;
    *out = platform::Value(text);
    return true;
}

} // namespace

void RegisterInsuredParty(const QString& mailbox, const QString& companyNumber, const QString& tradeName) {
    const QString name = schema::StoredTradeName(tradeName);
    const QString now = SqlNowFunction();
    InTransaction([&] {
        const bool exists = !QueryMain(QStringLiteral("select sg_cxpostal from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?"),
                                       {mailbox, companyNumber})
                                 .Eof();
        if (!exists) {
            const bool placeholder = !QueryMain(QStringLiteral("select sg_cxpostal from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?"),
                                                {mailbox, schema::kPlaceholderCompanyNumber})
                                          .Eof();
            if (placeholder) {
                RunMain(QStringLiteral("update segurados set sg_cgc_seguradora = ? where sg_cxpostal = ? and sg_cgc_averbacao = ? "
                                       "and sg_cgc_seguradora = ?"),
                        {companyNumber, mailbox, schema::kPlaceholderCompanyNumber, schema::kPlaceholderCompanyNumber});
                RunMain(QStringLiteral("update segurados set sg_cgc_averbacao = ?, sg_fantasia = ?, sg_data_ult_atz = ") + now +
                            QStringLiteral(" where sg_cxpostal = ? and sg_cgc_averbacao = ?"),
                        {companyNumber, name, mailbox, schema::kPlaceholderCompanyNumber});
            } else {
                RunMain(QStringLiteral("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, "
                                       "sg_data_ult_atz) values (?, ?, ?, ?, ") + now + ')',
                        {mailbox, companyNumber, companyNumber, name});
            }
        }
        if (QueryMain(QStringLiteral("select de_cxpostal from destinos where de_cxpostal = ?"), {mailbox}).Eof())
            RunMain(QStringLiteral("insert into destinos (de_cxpostal, de_nome, de_fluxo, de_envia, de_recebe) values (?, ?, 'AMBOS', 50, 50)"),
                    {mailbox, name});
        if (QueryMain(QStringLiteral("select apo_cxpostal from tabapolices where apo_cxpostal = ?"), {mailbox}).Eof())
            RunMain(QStringLiteral("insert into tabapolices (apo_cxpostal, apo_dest_tipo) values (?, 'S')"), {mailbox});
    });
}

const QStringList& PolicyFileKeys() {
    static const QStringList keys = [] {
        QStringList k;
        for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr", "rctrc_vi"}) {
            const QString b = QStringLiteral("apo_") + QString::fromLatin1(branch);
            const bool vi = QLatin1String(branch) == QLatin1String("rctrc_vi");
            k << b << b + (vi ? "_vig_dt_in" : "_vig_dt_ini") << b + (vi ? "_vig_dt_fi" : "_vig_dt_fin") << b + "_limite";
        }
        return k;
    }();
    return keys;
}

QByteArray WritePolicyFile(const QList<QPair<QString, QString>>& values) {
    QString text;
    for (const auto& [key, value] : values) text += EncodeText(key + '=' + value) + QStringLiteral("\r\n");
    return platform::ToCp1252(text);
}

bool ImportPolicyFile(const QString& name, QString* reject) {
    const auto refuse = [&](const QString& why) {
        const QString text = QString::fromUtf8("Arquivo de apólices recusado: ") + name + ". " + why;
        WriteProcessLog(text);
        WriteErrorLog(text);
        if (reject) *reject = text;
        return false;
    };
    const QString mailbox = name.section('_', 0, 0);
    if (!name.contains('_') || !IsValidSender(mailbox)) return refuse(QString::fromUtf8("Caixa postal inválida no nome."));
    QString text;
    QString why;
    if (!platform::ReadCp1252File(platform::AppPath(QStringLiteral("RecApolices/") + name), &text, &why))
        throw platform::NumberedError(75, why);
    QList<QPair<QString, platform::Value>> columns;
    int number = 0;
    for (const QString& line : platform::SplitLines(text)) {
        ++number;
        const QString plain = DecodeText(line);
        if (plain.trimmed().isEmpty()) continue;
        const qsizetype eq = plain.indexOf('=');
        const QString key = (eq < 0 ? plain : plain.left(eq)).trimmed().toLower();
        if (eq < 0 || !PolicyFileKeys().contains(key)) {
            WriteProcessLog(QString::fromUtf8("Arquivo de apólices ") + name + QString::fromUtf8(": chave desconhecida ignorada na linha ") +
                            QString::number(number) + ": " + key);
            continue;
        }
        platform::Value value;
        if (!ReadPolicyValue(key, plain.mid(eq + 1).trimmed(), &value))
            return refuse(QString::fromUtf8("Valor inválido na linha ") + QString::number(number) + ", chave " + key + '.');
        columns.append({key, value});
    }
    InTransaction([&] {
        if (QueryMain(QStringLiteral("select apo_cxpostal from tabapolices where apo_cxpostal = ?"), {mailbox}).Eof())
            RunMain(QStringLiteral("insert into tabapolices (apo_cxpostal, apo_dest_tipo) values (?, 'S')"), {mailbox});
        QString sql = QStringLiteral("update tabapolices set ");
        QList<platform::Value> values;
        for (const auto& [key, value] : columns) {
            sql += key + QStringLiteral(" = ?, ");  // key is one of PolicyFileKeys()
            values << value;
        }
        sql += QStringLiteral("apo_data_ult_atz = ") + SqlNowFunction() + QStringLiteral(", apo_user_ult_atz = 'SCHEDULER' where apo_cxpostal = ?");
        values << mailbox;
        RunMain(sql, values);
    });
    return true;
}

ImportRunState ImportRun;

void SendToTable(const QString& pattern) {
    Q_UNUSED(pattern);
}
