#include "TrafficLogic.h"

#include "Connection.h"
#include "Counters.h"
#include "Database.h"
#include "Format.h"
#include "Globals.h"
#include "NumberedError.h"
#include "Paths.h"
#include "Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace traffic {

using platform::Value;

namespace {

enum class Rule { Field, Trimmed, Destination, Empty };

struct ColumnRule {
    TrafficColumn column;
    Rule rule;
};

QList<ColumnRule> Rules(TrafficList list) {
    switch (list) {
    case TrafficList::Prontos:
        return {{{"Arquivo", 45, "sl_arquivo"}, Rule::Field},
                {{"Tamanho", 10, "sl_tamanho"}, Rule::Trimmed},
                {{"Data", 18, "sl_data_sel"}, Rule::Field},
                {{"Destino", 15, "sl_dest"}, Rule::Destination},
                {{"Status", 10, "sl_status"}, Rule::Field},
                {{"Referencia", 40, "sl_referencia"}, Rule::Field},
                {{"Arq.Out", 3, "sl_arq_out"}, Rule::Empty}};
    case TrafficList::Enviados:
        return {{{"Arquivo", 45, "sl_arquivo"}, Rule::Field},
                {{"Tamanho", 10, "sl_tamanho"}, Rule::Trimmed},
                {{"Tamanho Comp.", 15, "sl_tam_cmp"}, Rule::Trimmed},
                {{"Data", 18, "sl_data_sel"}, Rule::Field},
                {{"Data Envio", 18, "sl_data_envio"}, Rule::Field},
                {{"Destino", 15, "sl_dest"}, Rule::Destination},
                {{"Status", 10, "sl_status"}, Rule::Field},
                {{"Referencia", 40, "sl_referencia"}, Rule::Field},
                {{"Arq.Out", 3, "sl_arq_out"}, Rule::Empty}};
    case TrafficList::Recebidos:
        return {{{"Arquivo", 30, "re_arquivo"}, Rule::Field},
                {{"Tamanho", 10, "re_tamanho"}, Rule::Trimmed},
                {{"Remetente", 15, "re_remetente"}, Rule::Field},
                {{"Data Recep.", 18, "re_data_recep"}, Rule::Field},
                {{"Data Envio", 18, "re_data_envio"}, Rule::Field},
                {{"Referencia", 40, "re_referencia"}, Rule::Field},
                {{"Arq.Rec.", 40, "re_arq_gerado"}, Rule::Field},
                {{"Arq Gerado", 80, "re_arq_perfil"}, Rule::Field},
                {{"Data Process.", 18, "re_dt_exportado"}, Rule::Field},
                {{"Data Erro", 18, "re_dt_erro"}, Rule::Field},
                {{"Erro Gerado", 40, "re_erro_dsc"}, Rule::Field}};
    case TrafficList::LogDel:
        return {{{"Usuario", 15, "lg_usuario"}, Rule::Field},
                {{"Data", 18, "lg_data_ult_atz"}, Rule::Field},
                {{"Ocorrencia", 100, "lg_ocorrencia"}, Rule::Trimmed}};
    case TrafficList::None: break;
    }
    return {};
}

// The position of a field among the row's names (letter case ignored), -1 when absent.
int FieldIndex(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// A field of the current row; no value when the row has no such field.
Value FieldAt(const db::Recordset& rs, int index) { return index < 0 ? Value::Null() : rs.Field(index); }

QString DeleteError(const QString& text) {
    return "Erro ao tentar eliminar um registro! Erro : " + text + ".";
}

} // namespace

QString TrafficListName(TrafficList list) {
    switch (list) {
    case TrafficList::Prontos: return "Prontos";
    case TrafficList::Enviados: return "Enviados";
    case TrafficList::Recebidos: return "Recebidos";
    case TrafficList::LogDel: return "Log.Del.";
    case TrafficList::None: break;
    }
    return {};
}

QString TrafficListSql(TrafficList list) {
    switch (list) {
    case TrafficList::Prontos:
        return "Select distinct(sl_referencia),sl_arquivo,sl_tamanho,sl_data_sel,sl_status,sl_dest_count,sl_dest "
               "From consulta_prontos_expedidos order by sl_data_sel desc";
    case TrafficList::Enviados:
        return "Select distinct(sl_referencia),sl_arquivo,sl_tamanho,sl_data_sel,sl_status,sl_dest_count,sl_dest,"
               "sl_tam_cmp,sl_data_envio From consulta_enviados order by sl_data_envio desc";
    case TrafficList::Recebidos: return "Select * From Recebidos order by re_data_recep desc";
    case TrafficList::LogDel: return "Select * From logdelecao order by lg_data_ult_atz desc";
    case TrafficList::None: break;
    }
    return {};
}

QList<TrafficColumn> TrafficColumns(TrafficList list) {
    QList<TrafficColumn> out;
    for (const ColumnRule& r : Rules(list)) out << r.column;
    return out;
}

QString RegionalText(const Value& value) {
    if (value.IsNull() || value.IsEmpty()) return {};
    if (value.IsDate()) {
        const QDateTime dt = value.ToDateTime();
        return platform::Format(value, dt.time() == QTime(0, 0) ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss");
    }
    if (value.IsText()) return value.ToString();
    return platform::Format(value, "0.##########");
}

TrafficRowReader::TrafficRowReader(TrafficList list, const QStringList& fieldNames) : list_(list) {
    for (const ColumnRule& r : Rules(list)) fields_ << FieldIndex(fieldNames, r.column.field);
    destCount_ = FieldIndex(fieldNames, "sl_dest_count");
}

QStringList TrafficRowReader::Cells(const db::Recordset& rs) const {
    QStringList cells;
    const QList<ColumnRule> rules = Rules(list_);
    for (int c = 0; c < rules.size(); ++c) {
        const ColumnRule& r = rules[c];
        QString text;
        try {
            switch (r.rule) {
            case Rule::Field:
            case Rule::Empty: text = RegionalText(FieldAt(rs, fields_[c])); break;
            case Rule::Trimmed: text = RegionalText(FieldAt(rs, fields_[c])).trimmed(); break;
            case Rule::Destination: {
                bool ok = false;
                const double count = FieldAt(rs, destCount_).ToDouble(&ok);
                text = ok && count > 1 ? QStringLiteral("Diversos") : RegionalText(FieldAt(rs, fields_[c]));
                break;
            }
            }
        } catch (const std::exception&) {
            text.clear();  // a value that cannot be read leaves its cell empty
        }
        cells << text;
    }
    return cells;
}

TrafficButtons TrafficButtonsFor(TrafficList list) {
    switch (list) {
    case TrafficList::Prontos: return {true, false, false};
    case TrafficList::Enviados: return {true, false, true};
    case TrafficList::Recebidos: return {true, true, false};
    default: return {};
    }
}

int ReferenceColumn(TrafficList list) { return list == TrafficList::Enviados ? 8 : 6; }
int DestinationColumn(TrafficList list) { return list == TrafficList::Enviados ? 6 : 4; }

QStringList DestinationNames(db::Connection& cn, TrafficList list, const QString& reference) {
    const QString view = list == TrafficList::Enviados ? "consulta_enviados" : "consulta_prontos_expedidos";
    QStringList names;
    for (db::Recordset rs = cn.Execute("select de_nome from " + view + " where sl_referencia = ?", {Value(reference)});
         !rs.Eof(); rs.MoveNext())
        names << RegionalText(rs[0]);
    return names;
}

std::optional<QString> FileInsideFolder(const QString& folder, const QString& name) {
    if (!platform::IsPlainFileName(name) || folder.isEmpty()) return std::nullopt;
    const QString path = platform::FindPathNoCase(folder, name);
    const QFileInfo file(path);
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (file.exists()) {
        // A link may lead elsewhere: the file itself must lie in the folder.
        const QString real = file.canonicalFilePath();
        if (root.isEmpty() || QFileInfo(real).absolutePath() != root) return std::nullopt;
    }
    return path;
}

DeleteOutcome DeleteTrafficRows(db::Connection& cn, TrafficList list, const QList<TrafficRow>& rows,
                                const QString& user, const QString& receivedFolder, const QString& outboxFolder) {
    DeleteOutcome out;
    for (const TrafficRow& row : rows) {
        if (list == TrafficList::Prontos) {
            try {
                cn.ExecuteNonQuery("delete from selecionados where sl_referencia = ?", {Value(row.reference)});
            } catch (const platform::NumberedError&) {
                ++out.processed;  // the envelope stays; the row shows again at the next load
                continue;
            }
            if (!row.fileName.isEmpty())
                if (const auto envelope = FileInsideFolder(outboxFolder, row.fileName + ".out"); envelope && QFile::exists(*envelope))
                    QFile::remove(*envelope);
            ++out.processed;
            continue;
        }
        const bool sent = list == TrafficList::Enviados;
        try {
            cn.BeginTrans();
            if (sent) {
                cn.ExecuteNonQuery("delete from selecionados where sl_referencia = ?", {Value(row.reference)});
                cn.ExecuteNonQuery("insert into logdelecao (lg_usuario, lg_ocorrencia, lg_data_ult_atz) values (?, ?, " +
                                       SqlNowFunction() + ")",
                                   {Value(user), Value("delecao do arquivo enviado referencia=" + row.reference)});
            } else {
                cn.ExecuteNonQuery("delete from recebidos where re_referencia = ?", {Value(row.reference)});
                cn.ExecuteNonQuery("insert into logdelecao (lg_usuario, lg_ocorrencia, lg_data_ult_atz) values (?, ?, " +
                                       SqlNowFunction() + ")",
                                   {Value(user), Value("delecao do arquivo recebido:" + row.fileName +
                                                       ", referencia=" + row.reference)});
            }
            cn.CommitTrans();
        } catch (const platform::NumberedError& e) {
            try {
                cn.RollbackTrans();
            } catch (const platform::NumberedError&) {
            }
            out.ok = false;
            out.message = DeleteError(e.Text());
            return out;
        }
        if (!sent) {
            // After the commit: a row whose file cannot go stays deleted, the file is reported.
            if (const auto file = FileInsideFolder(receivedFolder, row.fileName); file && QFile::exists(*file)) {
                QFile f(*file);
                if (!f.remove()) {
                    ++out.processed;
                    out.ok = false;
                    out.message = DeleteError(f.errorString());
                    return out;
                }
            }
        }
        ++out.processed;
    }
    return out;
}

ResendOutcome ResendTrafficRows(db::Connection& cn, const QStringList& references) {
    ResendOutcome out;
    for (const QString& ref : references) {
        try {
            db::Recordset rs = cn.Execute("select sl_arquivo, sl_tamanho, sl_dest_count, sl_dest, sl_tam_cmp, sl_lote "
                                          "from selecionados where sl_referencia = ? order by sl_reenvio",
                                          {Value(ref)});
            if (rs.Eof()) continue;
            QList<Value> last;
            for (; !rs.Eof(); rs.MoveNext()) last = {rs[0], rs[1], rs[2], rs[3], rs[4], rs[5]};
            const qint64 count = schema::NextResendNumber(cn, ref);
            cn.ExecuteNonQuery("insert into selecionados (sl_arquivo, sl_referencia, sl_status, sl_tamanho, sl_data_sel, "
                               "sl_dest_count, sl_dest, sl_tam_cmp, sl_processado, sl_reenvio, sl_lote) values "
                               "(?, ?, 'PRONTOS', ?, " + SqlNowFunction() + ", ?, ?, ?, 'N', ?, ?)",
                               {last[0], Value(ref), last[1], last[2], last[3], last[4], Value(count), last[5]});
            ++out.queued;
        } catch (const platform::NumberedError& e) {
            out.failed = true;
            out.message = e.Text();
            return out;
        }
    }
    out.message = out.queued > 0 ? QStringLiteral("Arquivo redisponibilizado para envio.")
                                 : QStringLiteral("Nenhum registro encontrado.");
    return out;
}

ViewOutcome ViewReceivedFile(db::Connection& cn, TrafficList list, const QString& fileName, const QString& reference,
                             const QString& receivedFolder) {
    ViewOutcome out;
    if (list != TrafficList::Recebidos || !(fileName.startsWith("ADMIN") || fileName.startsWith("ADM"))) {
        out.message = QString::fromUtf8("Opção disponível apenas para arqs recebidos e arquivos ADMIN.");
        return out;
    }
    try {
        db::Recordset rs = cn.Execute("select re_arq_gerado from recebidos where re_Referencia = ?", {Value(reference)});
        if (rs.Eof()) {
            out.message = QString::fromUtf8("Arquivo a ser visualizado não encontrado.Tente novamente.");
            out.title = QString::fromUtf8("Erro na cópia");
            return out;
        }
        const QString name = RegionalText(rs[0]);
        const auto file = FileInsideFolder(receivedFolder, name);
        const QString shown = file.value_or(QDir(receivedFolder).filePath(name));
        if (file && QFileInfo(*file).isFile()) out.path = *file;
        else out.message = shown + QString::fromUtf8(" não encontrado.");
    } catch (const platform::NumberedError& e) {
        out.message = "Erro ao tentar visualizar um registro! Erro : " + e.Text() + ".";
        out.title = "Erro";
    }
    return out;
}

CopyPlan PlanCopy(const QString& sourcePath, const QString& folder, const QString& receivedName) {
    CopyPlan plan;
    plan.source = platform::FromWindowsPath(sourcePath);
    if (sourcePath.trimmed().isEmpty() || !QFileInfo(plan.source).isFile()) return plan;  // Missing
    const auto target = FileInsideFolder(folder, receivedName);
    if (!target) {
        plan.step = CopyStep::Refused;
        return plan;
    }
    plan.target = *target;
    plan.step = QFileInfo::exists(plan.target) ? CopyStep::AskOverwrite : CopyStep::Copy;
    return plan;
}

QString CopyOver(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return "Erro: " + QString::number(int(in.error())) + "-" + in.errorString();
    QTemporaryFile tmp(QFileInfo(target).absolutePath() + "/.copia-XXXXXX");
    if (!tmp.open()) return "Erro: " + QString::number(int(tmp.error())) + "-" + tmp.errorString();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFile::NoError)
            return "Erro: " + QString::number(int(in.error())) + "-" + in.errorString();
        if (tmp.write(chunk) != chunk.size()) return "Erro: " + QString::number(int(tmp.error())) + "-" + tmp.errorString();
    }
    if (!tmp.flush()) return "Erro: " + QString::number(int(tmp.error())) + "-" + tmp.errorString();
    tmp.setPermissions(in.permissions());
    // rename(2) replaces the target in one step.
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return "Erro: " + QString::number(errno) + "-" + QString::fromLocal8Bit(std::strerror(errno));
    tmp.setAutoRemove(false);
    return {};
}

} // namespace traffic
