#include "OperationsLogic.h"

#include "Counters.h"
#include "Database.h"
#include "FuncUtils.h"
#include "NumberedError.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace operations {

using platform::Value;

namespace {

const QString kErro = QStringLiteral("Erro");
const QString kAviso = QStringLiteral("Aviso");

QString Flag(bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); }

bool IsPlaceholderOrEmpty(const QString& folder) {
    const QString t = folder.trimmed();
    return t.isEmpty() || t == kNoFolder;
}

// Runs the writes of one save in one transaction: the code first (a new operation takes it
// inside the transaction, under the parameters row's lock), then the old rows out and the
// new ones in. A change runs under the operation's lock, so a second workstation's change
// of it waits and then replaces this one whole.
template <typename Write>
SaveOutcome InTransaction(db::Connection& cn, bool isNew, const QString& key, Write write) {
    SaveOutcome out;
    try {
        if (isNew)
            cn.BeginWriteTrans();
        else
            cn.BeginLockedTrans(QStringLiteral("taboperacao:") + key);
        std::optional<QString> code = isNew ? schema::NewOperationCode(cn) : std::optional<QString>(key);
        if (!code) {
            cn.RollbackTrans();
            out.kind = SaveOutcome::Limit;
            return out;
        }
        write(*code);
        cn.CommitTrans();
        out.kind = SaveOutcome::Saved;
        out.code = *code;
    } catch (const std::exception& e) {
        out.kind = SaveOutcome::Failed;
        out.message = SaveErrorMessage(e);
        try {
            if (cn.InTransaction()) cn.RollbackTrans();
        } catch (const std::exception&) {
        }
    }
    return out;
}

void InsertRow(db::Connection& cn, const QList<QPair<QString, Value>>& values) {
    QStringList columns, marks;
    QList<Value> params;
    for (const auto& [column, value] : values) {
        columns << column;
        marks << "?";
        params << value;
    }
    // The current time is the database's own function, the one text of the statement that
    // does not come from the code's column list.
    cn.ExecuteNonQuery("insert into taboperacao (" + columns.join(", ") + ", oe_data_ult_atz) values (" +
                           marks.join(", ") + ", " + SqlNowFunction() + ")",
                       params);
}

void InsertPartners(db::Connection& cn, const QString& code, const QStringList& partners, const QString& user) {
    const QString sql = "insert into progdestino (pd_cd_operacao, pd_cxpostal, pd_usuario, pd_data_ult_atz, "
                        "pd_usu_ult_atz) values (?, ?, ?, " + SqlNowFunction() + ", ?)";
    for (const QString& partner : partners) cn.ExecuteNonQuery(sql, {code, partner, user, user});
}

void DeleteRowsOf(db::Connection& cn, const QString& code, bool partners) {
    cn.ExecuteNonQuery("delete from taboperacao where oe_cd_operacao = ?", {code});
    if (partners) cn.ExecuteNonQuery("delete from progdestino where pd_cd_operacao = ?", {code});
}

PickerRows Rows(db::Connection& cn, const QString& sql, const QList<Value>& params) {
    PickerRows rows;
    db::Recordset rs = cn.Execute(sql, params);
    while (!rs.Eof()) {
        rows << QStringList{rs.Field(0).ToString().trimmed(), rs.Field(1).ToString()};
        rs.MoveNext();
    }
    rs.Close();
    return rows;
}

} // namespace

QStringList DocumentStandards() { return {"NOTFIS", "OCOREN", "DOCCOB", "CONEMB", "PEDHC3M"}; }

QString StoredFolder(const QString& shown) { return QString(shown).replace('\\', '/'); }
QString ShownFolder(const QString& stored) { return QDir::toNativeSeparators(stored); }

QString LookedUp(const QString& path) {
    const QString p = platform::FromWindowsPath(path.trimmed());
    if (p.isEmpty()) return p;
    if (QDir::isAbsolutePath(p)) return platform::FindPathNoCase("/", p);
    return platform::AppPath(p);
}

bool FolderExists(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    return QFileInfo(LookedUp(path)).isDir();
}

bool SomethingExistsAt(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const QString p = LookedUp(path);
    if (QFileInfo::exists(p)) return true;
    const QFileInfo info(p);
    const QString pattern = info.fileName();
    if (!pattern.contains('*') && !pattern.contains('?')) return false;
    const QDir dir(LookedUp(info.path()));
    return !dir.entryList({pattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

bool IsBareProgramName(const QString& name) {
    if (name.trimmed().isEmpty() || name.contains("..")) return false;
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:\"']"));
    return !forbidden.match(name).hasMatch();
}

bool IsSendMaskAllowed(const QString& mask) {
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:]"));
    return !mask.contains("..") && !forbidden.match(mask).hasMatch();
}

bool IsReceiveNamePartAllowed(const QString& part) {
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"<>|]"));
    return !part.contains("..") && !forbidden.match(part).hasMatch();
}

bool IsSendDocumentAllowed(const QString& document) {
    for (const QChar c : document)
        if (!c.isLetterOrNumber() && c != ' ' && c != '_' && c != '-') return false;
    return true;
}

bool ProgramFileFound(const QString& folder, const QString& name) {
    if (!IsBareProgramName(name) || !FolderExists(folder)) return false;
    const QFileInfo file(platform::FindPathNoCase(LookedUp(folder), name));
    return file.isFile() && file.isExecutable();
}

QString SendMaskRefusal() {
    return QString::fromUtf8("Máscara inválida. O nome e a extensão não podem ter \"/\", \"\\\", \":\" nem \"..\".");
}

QString ReceiveNameRefusal() {
    return QString::fromUtf8(
        "Nome inválido. O nome e a extensão não podem ter / \\ : * ? \" < > | nem \"..\".");
}

QString SendDocumentRefusal() {
    return QString::fromUtf8("Documento inválido. Use apenas letras, números, espaço, \"_\" e \"-\".");
}

QStringList ConverterList(const QString& folder) {
    static const QRegularExpression exe(QStringLiteral("^p_cnv.*\\.exe$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(QStringLiteral("^p_cnv[^.]*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    const QFileInfoList files = QDir(LookedUp(folder)).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        if (exe.match(f.fileName()).hasMatch() || (bare.match(f.fileName()).hasMatch() && f.isExecutable()))
            names << f.fileName();
    }
    return names;
}

QString NumberWidthFor(const QString& converter) {
    const QString up = converter.toUpper();
    return up.contains("MERVAN-01") || up.contains("MERVAN01") ? QStringLiteral("6") : QStringLiteral("9");
}

QString SaveErrorMessage(const std::exception& error) {
    if (const auto* n = dynamic_cast<const platform::NumberedError*>(&error))
        return "Erro: " + QString::number(n->Number()) + " - " + n->Text();
    return "Erro: 0 - " + platform::ErrorText(error);
}

// --- Export ----------------------------------------------------------------------------

std::optional<Notice> CheckExport(const ExportInput& in) {
    if (in.description.trimmed().isEmpty())
        return Notice{QString::fromUtf8("Digite uma descrição para a Exportação. Exemplo: SEGURADOS DA SEGURADORA ABC."), kErro};
    if (in.folder.trimmed().isEmpty())
        return Notice{QString::fromUtf8("Escolha uma pasta para gravar o arquivo gerado pela exportação."), kErro};
    if (!FolderExists(in.folder)) return Notice{"Pasta " + in.folder + QString::fromUtf8(" não encontrada."), {}};
    if (!in.allInsured && in.groups.isEmpty())
        return Notice{QString::fromUtf8("Você escolheu por grupo de segurados mas não escolheu nenhum grupo. Escolha pelo "
                                        "menos um grupo ou todos os segurados."),
                      kAviso};
    return std::nullopt;
}

std::optional<Notice> CheckProgram(const ExportInput& in) {
    if (!in.unlocked) return std::nullopt;
    if (in.programName.isEmpty()) return Notice{"Digite o nome doprograma a ser executado.", {}};
    // The scheduler starts the program from the folder the row stores (txDest), and only a
    // regular executable file.
    const QString folder = in.folder.trimmed() == kNoFolder ? QString() : in.folder;
    if (!ProgramFileFound(folder, in.programName)) return Notice{kProgramNotFound, {}};
    return std::nullopt;
}

SaveOutcome SaveExport(db::Connection& cn, const ExportInput& in) {
    return InTransaction(cn, in.isNew, in.key, [&](const QString& code) {
        if (!in.isNew) DeleteRowsOf(cn, code, false);
        const QString description = in.description.toUpper();
        const QString folder = StoredFolder(in.folder);
        if (in.unlocked) {
            InsertRow(cn, {{"oe_cd_operacao", code}, {"oe_seq", QStringLiteral("001")}, {"oe_ds_operacao", description},
                           {"oe_atrasado", QStringLiteral("S")}, {"oe_envia_bip", QStringLiteral("S")},
                           {"oe_exp", QStringLiteral("N")}, {"oe_tipo", QStringLiteral("C")}, {"oe_arq_pasta", folder},
                           {"oe_arq_nome", in.programName}, {"oe_usu_ult_atz", in.user},
                           {"oe_antes_cnx", QStringLiteral("N")}});
            return;
        }
        const QStringList groups = in.groups.isEmpty() ? QStringList{QStringLiteral("TODOS")} : in.groups;
        for (int i = 0; i < groups.size(); ++i) {
            InsertRow(cn, {{"oe_cd_operacao", code}, {"oe_seq", QString::number(i + 1).rightJustified(3, '0')},
                           {"oe_ds_operacao", description}, {"oe_atrasado", QStringLiteral("S")},
                           {"oe_envia_bip", QStringLiteral("S")}, {"oe_exp", QStringLiteral("S")},
                           {"oe_exp_dir_destino", folder}, {"oe_exp_conversor", in.converter},
                           {"oe_exp_cd_grupo_cli", groups[i]}, {"oe_exp_todos", Flag(in.allDocuments)},
                           {"oe_usu_ult_atz", in.user}, {"oe_qte_pos_numero", NumberWidthFor(in.converter)}});
        }
    });
}

// --- Send ------------------------------------------------------------------------------

namespace {
QString DocumentOf(const QString& standard, const QString& typed) {
    return (standard.isEmpty() ? typed : standard).toUpper();
}
} // namespace

std::optional<Notice> CheckSend(const SendInput& in) {
    if (in.description.trimmed().isEmpty())
        return Notice{QString::fromUtf8("Digite uma descrição para a operação. Exemplo: ENVIO NOTFIS PARA X."), kErro};
    if (in.standard.isEmpty() && in.newDocument.trimmed().isEmpty())
        return Notice{QString::fromUtf8("Escolha o Padrão do documento de envio. Exemplo: NOTFIS,OCOREN,... Ou digite um "
                                        "no campo novo."),
                      kErro};
    if (!IsSendDocumentAllowed(DocumentOf(in.standard, in.newDocument))) return Notice{SendDocumentRefusal(), kErro};
    if (IsPlaceholderOrEmpty(in.folder)) return Notice{"Escolha uma pasta para o arquivo de envio.", kErro};
    if (!SomethingExistsAt(in.folder)) return Notice{"Pasta " + in.folder + QString::fromUtf8(" não encontrada."), {}};
    if (in.partners.isEmpty())
        return Notice{QString::fromUtf8("Você não escolheu nenhum parceiro. Você deve escolher pelo menos um destino ."),
                      kAviso};
    if (in.name.isEmpty() && in.extension.isEmpty())
        return Notice{QString::fromUtf8("Informe o nome e/ou a extensão do arquivo a ser enviado."), {}};
    if (!IsSendMaskAllowed(in.name) || !IsSendMaskAllowed(in.extension)) return Notice{SendMaskRefusal(), kErro};
    if (in.move && IsPlaceholderOrEmpty(in.moveFolder))
        return Notice{QString::fromUtf8("Favor informar a pasta para onde deseja que o Mervan transfira o arquivo "
                                        "original após o envio."),
                      {}};
    return std::nullopt;
}

SaveOutcome SaveSend(db::Connection& cn, const SendInput& in) {
    return InTransaction(cn, in.isNew, in.key, [&](const QString& code) {
        if (!in.isNew) DeleteRowsOf(cn, code, true);
        InsertRow(cn, {{"oe_cd_operacao", code}, {"oe_seq", QStringLiteral("001")},
                       {"oe_ds_operacao", in.description.toUpper()}, {"oe_atrasado", QStringLiteral("S")},
                       {"oe_envia_bip", QStringLiteral("S")}, {"oe_tipo", QStringLiteral("E")},
                       {"oe_arq_pasta", StoredFolder(in.folder)},
                       {"oe_documento", DocumentOf(in.standard, in.newDocument)}, {"oe_ativo", Flag(in.active)},
                       {"oe_arq_nome", in.name}, {"oe_arq_extensao", in.extension}, {"oe_usu_ult_atz", in.user},
                       {"oe_antes_cnx", QStringLiteral("S")},
                       {"oe_fazer_arq_enviado", in.move ? QStringLiteral("M") : QStringLiteral("A")},
                       {"oe_pasta_move", StoredFolder(in.moveFolder)}});
        InsertPartners(cn, code, in.partners, in.user);
    });
}

// --- Receive ---------------------------------------------------------------------------

std::optional<Notice> CheckReceive(const ReceiveInput& in) {
    if (in.newDocument.isEmpty() && in.standard.isEmpty())
        return Notice{QString::fromUtf8("Informe um nome de documento. Escolha um padrão ou digite, no campo novo."), kErro};
    if (in.description.trimmed().isEmpty())
        return Notice{QString::fromUtf8("Digite uma descrição para a operação. Exemplo: ENVIO NOTFIS PARA X."), kErro};
    if (IsPlaceholderOrEmpty(in.folder)) return Notice{"Escolha uma pasta para o arquivo de envio.", kErro};
    if (!SomethingExistsAt(in.folder)) return Notice{"Pasta " + in.folder + QString::fromUtf8(" não encontrada."), {}};
    if (!IsReceiveNamePartAllowed(in.name) || !IsReceiveNamePartAllowed(in.extension))
        return Notice{ReceiveNameRefusal(), kErro};
    return std::nullopt;
}

SaveOutcome SaveReceive(db::Connection& cn, const ReceiveInput& in) {
    return InTransaction(cn, in.isNew, in.key, [&](const QString& code) {
        if (!in.isNew) DeleteRowsOf(cn, code, true);
        InsertRow(cn, {{"oe_cd_operacao", code}, {"oe_seq", QStringLiteral("001")},
                       {"oe_ds_operacao", in.description.toUpper()}, {"oe_atrasado", QStringLiteral("S")},
                       {"oe_envia_bip", QStringLiteral("S")}, {"oe_tipo", QStringLiteral("R")},
                       {"oe_arq_pasta", StoredFolder(in.folder)},
                       {"oe_documento", DocumentOf(in.standard, in.newDocument)}, {"oe_ativo", Flag(in.active)},
                       {"oe_arq_nome", in.name}, {"oe_arq_extensao", in.extension}, {"oe_usu_ult_atz", in.user},
                       {"oe_arq_dia", Flag(in.day)}, {"oe_arq_mes", Flag(in.month)}, {"oe_arq_ano", Flag(in.year)},
                       {"oe_arq_hora", Flag(in.hour)}, {"oe_arq_min", Flag(in.minute)}, {"oe_arq_seg", Flag(in.second)},
                       {"oe_arq_separador", Flag(in.separator)}, {"oe_arq_ext_seq", Flag(in.sequence)},
                       {"oe_antes_cnx", QStringLiteral("N")}});
        InsertPartners(cn, code, in.partners, in.user);
    });
}

// --- Lists -----------------------------------------------------------------------------

PickerRows GroupsOffered(db::Connection& cn, const QString& code) {
    if (code.isEmpty()) return Rows(cn, "select gr_cd_grupo, gr_nome from grupo order by gr_nome", {});
    return Rows(cn,
                "select gr_cd_grupo, gr_nome from grupo where gr_cd_grupo not in "
                "(select oe_exp_cd_grupo_cli from taboperacao where oe_cd_operacao = ?) order by gr_nome",
                {code});
}

PickerRows GroupsChosen(db::Connection& cn, const QString& code) {
    return Rows(cn,
                "select grupo.gr_cd_grupo, grupo.gr_nome from grupo, taboperacao where grupo.gr_cd_grupo = "
                "taboperacao.oe_exp_cd_grupo_cli and taboperacao.oe_cd_operacao = ? order by grupo.gr_nome",
                {code});
}

PickerRows DestinationsOffered(db::Connection& cn, const QString& code) {
    if (code.isEmpty()) return Rows(cn, "select de_cxpostal, de_nome from destinos order by de_nome", {});
    return Rows(cn,
                "select de_cxpostal, de_nome from destinos where de_cxpostal not in "
                "(select pd_cxpostal from progdestino where pd_cd_operacao = ?) order by de_nome",
                {code});
}

PickerRows PartnersChosen(db::Connection& cn, const QString& code) {
    return Rows(cn,
                "select destinos.de_cxpostal, destinos.de_nome from destinos, progdestino where "
                "progdestino.pd_cd_operacao = ? and destinos.de_cxpostal = progdestino.pd_cxpostal "
                "order by destinos.de_nome",
                {code});
}

void DeleteOperation(db::Connection& cn, OperationKind kind, const QString& code) {
    cn.BeginTrans();
    try {
        DeleteRowsOf(cn, code, kind != OperationKind::Export);
        cn.ExecuteNonQuery("delete from tabprogramacao where pg_cd_operacao = ?", {code});
        cn.CommitTrans();
    } catch (...) {
        try {
            if (cn.InTransaction()) cn.RollbackTrans();
        } catch (const std::exception&) {
        }
        throw;
    }
}

} // namespace operations
