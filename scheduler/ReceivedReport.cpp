/*
 * Works through the reports REL_IN.OK and REL_OUT.OK of INBOX, handing each usable line to the
 * routine that its subject selects. Trata_Arquivos_RecebidosTR is the entry: it puts the lines of
 * earlier failures back into REL_IN.OK, then runs TrataRecebidosTR for the reports that exist.
 * There a line is cut into fields, matched to its file, and sent through RouteForSubject to a
 * handler that answers whether it is done. A line that is not done goes to the day's retry file.
 * The report is deleted only after its lines have been walked, so an error that ends the walk
 * early leaves it for another pass.
 */
#include "ReceivedReport.h"

#include "Clock.h"
#include "Cp1252.h"
#include "ErrorReport.h"
#include "AdminBulletin.h"
#include "FuncUtils.h"
#include "InstallSettings.h"
#include "NumberedMove.h"
#include "InstallationData.h"
#include "PartnerList.h"
#include "PolicyData.h"
#include "ReceivedUpdates.h"
#include "Globals.h"
#include "LineLog.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "ReceivedNames.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Unpack.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QFileInfo>

#include <array>

namespace {

QString Inbox() { return platform::AppPath(QStringLiteral("INBOX")); }

// The false it gives sends the line to the retry file instead of dropping it.
ReceivedHandler NotYetHandled(const char* routine) {
    return [routine](const ReceivedLine& line) {
        WriteProcessLog(QString::fromLatin1(routine) + QString::fromUtf8(": rotina não disponível nesta versão. Arquivo:") +
                        line.receivedName);
        return false;
    };
}

// Indexed by the number of the AdministrativeSubject, so the order here must follow that
// enumeration.
const char* const kAdministrativeRoutines[] = {"UpdatePartnerList", "ApplyConnectionModuleUpdate", "ApplySystemUpdate",
                                               "StoreReceivedPolicyData", "atualprotinst"};

// The handler each administrative subject has when none is installed.
ReceivedHandler DefaultHandler(int i) {
    switch (static_cast<AdministrativeSubject>(i)) {
    case AdministrativeSubject::PartnerList:
        return [](const ReceivedLine& line) {
            // IsAccess is read when the line is handled, not when the handler is made.
            return IsAccess ? UpdatePartnerListAccess(line.receivedName) : UpdatePartnerList(line.receivedName);
        };
    case AdministrativeSubject::PolicyData:
        return StoreReceivedPolicyData;
    case AdministrativeSubject::InstallationData:
        return [](const ReceivedLine& line) { return atualprotinst(line.receivedName, line.subject); };
    case AdministrativeSubject::ConnectionModuleUpdate:
        return ApplyConnectionModuleUpdate;
    case AdministrativeSubject::SystemUpdate:
        return ApplySystemUpdate;
    }
    // Every subject has its case above; a number outside them has no routine name either.
    return NotYetHandled("DefaultHandler");
}

// The table is filled on the first call and shared from then on; SetAdministrativeHandler changes
// it through this reference.
std::array<ReceivedHandler, 5>& Administrative() {
    static std::array<ReceivedHandler, 5> handlers = [] {
        std::array<ReceivedHandler, 5> h;
        for (int i = 0; i < 5; ++i) h[i] = DefaultHandler(i);
        return h;
    }();
    return handlers;
}

// A subject that steers the installation counts only from the administrator's mailbox.
bool FromAdministrator(const ReceivedLine& line) {
    const QString admin = AdminMailbox().trimmed();
    // With no administrator mailbox set nobody qualifies; without the first test a line with an
    // empty sender would match an empty setting.
    return !admin.isEmpty() && line.sender == admin;
}

// Another sender's administrative file: logged, parked in ERRLOG, the line handled.
void RefuseAdministrativeFile(const ReceivedLine& line) {
    const QString text = QString::fromUtf8("Arquivo administrativo recusado: remetente não é o administrador. Remetente:") +
                         line.sender + " Subject:" + line.subject + " Arquivo:" + line.receivedName;
    WriteProcessLog(text);
    WriteErrorLog(text);
    OpenAdminBulletin();
    WriteAdminBulletin(text);
    CloseAdminBulletin();
    const QString errlog = platform::AppPath(QStringLiteral("ERRLOG"));
    platform::EnsureFolder(errlog);
    // Moving the file out of INBOX keeps the refused file for inspection, and the numbered move
    // gives it another name when ERRLOG already holds that one.
    const NumberedMoveResult kept = NumberedMove(Inbox() + '/' + line.receivedName, errlog + '/' + line.receivedName);
    if (kept.moved) WriteProcessLog("Arquivo com erro guardado em ERRLOG: " + QFileInfo(kept.target).fileName());
}

ReceivedHandler AdministrativeHandler(AdministrativeSubject s, bool adminOnly) {
    const int i = static_cast<int>(s);
    // Captures the number, not the handler, so a route made earlier still uses a handler that was
    // installed later. A refused file gives true: it counts as handled and is not tried again.
    return [i, adminOnly](const ReceivedLine& line) {
        if (adminOnly && !FromAdministrator(line)) {
            RefuseAdministrativeFile(line);
            return true;
        }
        return Administrative()[i](line);
    };
}

// The names of the retry files of INBOX.
QStringList RetryFiles() { return SchedulerGetDirList(Inbox() + QStringLiteral("/Rel*.Err")); }

// The file of a received name in INBOX, or empty when the name is not a plain name or
// no such file is there (letter case aside).
QString InboxFileOf(const QString& name) {
    // Checked before the name is joined to a path, so that text such as "..\x" from a report line
    // cannot lead out of INBOX.
    if (!IsPlainFileName(name)) return {};
    const QString inbox = Inbox();
    QString path = inbox + '/' + name;
    // The exact spelling is tried first; the search that ignores letter case is for file systems
    // where case matters.
    if (!QFileInfo::exists(path)) path = platform::FindPathNoCase(inbox, name);
    const QFileInfo info(path);
    // A folder or a symbolic link counts as no file, so handlers are not led to something outside
    // INBOX.
    return info.isFile() && !info.isSymLink() ? path : QString();
}

} // namespace

bool CutReportLine(const QString& text, bool inboxReport, ReceivedLine& out) {
    // The received name ends at offset 64, so a line needs at least 66 characters; this also makes
    // the at(53) below valid.
    if (text.size() <= 65) return false;
    out = ReceivedLine();
    out.line = text;
    out.sender = text.mid(0, 8).trimmed();
    out.sendDate = text.mid(9, 8);
    out.sendTime = text.mid(18, 5);
    out.receiveDate = text.mid(24, 8);
    out.receiveTime = text.mid(33, 5);
    out.receivedName = text.mid(53, 12).trimmed();
    out.sentName = text.at(53) != ' ' ? text.mid(39, 12).trimmed() : out.receivedName;
    // Trimming comes before the cut to 50, so leading blanks do not use up part of the subject.
    // Offsets count from 0: an inbox subject starts at the 68th character, that of the other
    // report at the 56th.
    QString subject = inboxReport ? text.mid(67).trimmed().left(50) : text.mid(55, 25);
    out.subject = subject.remove('"').trimmed();
    return true;
}

ReceivedHandler SetAdministrativeHandler(AdministrativeSubject subject, ReceivedHandler handler) {
    const int i = static_cast<int>(subject);
    ReceivedHandler previous = Administrative()[i];
    // An empty handler puts the default back. The previous one is returned so that the caller can
    // restore it later.
    Administrative()[i] = handler ? std::move(handler) : DefaultHandler(i);
    return previous;
}

SubjectRoute RouteForSubject(const QString& subject, bool inboxReport) {
    struct Row {
        const char* text;
        enum { Equals, Contains } test;
        AdministrativeSubject kind;
        bool adminOnly;  // counts only from ADMINMAILBOX
    };
    static const Row rows[] = {{"ADMINDESTINOS", Row::Equals, AdministrativeSubject::PartnerList, true},
                               {"ADMINEXECOMUNICACAO", Row::Equals, AdministrativeSubject::ConnectionModuleUpdate, true},
                               {"ADMINATUALIZA", Row::Equals, AdministrativeSubject::SystemUpdate, true},
                               {"APOINFOS", Row::Contains, AdministrativeSubject::PolicyData, false},
                               {"PROTINS", Row::Contains, AdministrativeSubject::InstallationData, true}};
    // The first matching row wins: a subject holding both APOINFOS and PROTINS goes to the policy
    // data, which is accepted from senders other than the administrator. "admindestinos" matches
    // the first row, "ADMINDESTINOS 2" does not, because that row compares the whole subject.
    for (const Row& r : rows) {
        const QString t = QString::fromLatin1(r.text);
        const bool match = r.test == Row::Equals ? subject.compare(t, Qt::CaseInsensitive) == 0
                                                 : subject.contains(t, Qt::CaseInsensitive);
        if (match)
            return {QString::fromLatin1(kAdministrativeRoutines[static_cast<int>(r.kind)]), AdministrativeHandler(r.kind, r.adminOnly)};
    }
    // Unlike the rows above, this test is case-sensitive and looks at the start of the subject
    // only. The handler gives true, so a retry follows only if the routine throws.
    if (subject.startsWith(QLatin1String("LOGADMIN")))
        return {QStringLiteral("StoreAdminLogFile"), [](const ReceivedLine& l) {
                    StoreAdminLogFile(l);
                    return true;
                }};
    if (inboxReport) return {QStringLiteral("StoreReceivedPackage"), [](const ReceivedLine& l) { return StoreReceivedPackage(l); }};
    // What no earlier test claimed in REL_OUT.OK is taken as a pick-up; it too counts as handled
    // unless the routine throws.
    return {QStringLiteral("ConfirmPickUp"), [](const ReceivedLine& l) {
                ConfirmPickUp(l);
                return true;
            }};
}

QStringList SchedulerGetDirList(const QString& pattern) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("GetDirList");
    try {
        QStringList list = GetDirList(pattern);
        CurrentRoutineName = previous;
        return list;
    } catch (const std::exception& e) {
        ReportError(platform::ErrorText(e));
        // One empty entry stands for "no files": the loops over these lists start at index 1, so
        // after a failed listing they do nothing.
        return {QString()};
    }
}

QString ReportErrorFileName() {
    // On 12 May the name is REL0512.ERR, so the failures of one day share a file, and RetryFiles
    // looks for names of this shape.
    return QStringLiteral("REL") + platform::Now().toString(QStringLiteral("MMdd")) + QStringLiteral(".ERR");
}

void AppendReportErrorLine(const QString& line) {
    const QString inbox = Inbox();
    QString path = platform::FindPathNoCase(inbox, ReportErrorFileName());
    const platform::LineWriteResult r = platform::AppendLine(path, line, 1, 0, {}, true);
    // Thrown rather than logged: the exception ends TrataRecebidosTR before it deletes the report,
    // so a line that could not be saved for retry is not lost.
    if (!r.ok) throw platform::NumberedError(75, r.error);
}

void RequeueReportErrors() {
    const QString previous = CurrentRoutineName;
    try {
        const QStringList files = RetryFiles();
        const QString report = platform::AppPath(QStringLiteral("INBOX/REL_IN.OK"));
        for (qsizetype i = 1; i < files.size(); ++i) {
            const QString path = Inbox() + '/' + files[i];
            QString text;
            QString why;
            // An unreadable retry file ends the loop with the file still in place; it and the ones
            // after it wait for a later pass.
            if (!platform::ReadCp1252File(path, &text, &why)) throw platform::NumberedError(75, why);
            QStringList kept;
            for (const QString& line : platform::SplitLines(text))
                if (!InboxFileOf(line.mid(53, 12).trimmed()).isEmpty()) kept << line;
            // The lines are on the disk in the report before their retry file goes.
            const platform::LineWriteResult r = platform::AppendLines(report, kept, 1, 0, {}, true);
            if (!r.ok) throw platform::NumberedError(75, r.error);
            if (!QFile::remove(path)) throw platform::NumberedError(75, QStringLiteral("Path/File access error: ") + files[i]);
        }
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8("Erro. Na rotina de leitura do protocólo. ") + platform::ErrorText(e);
        WriteProcessLog(text);
        WriteErrorLog(text);
    }
    CurrentRoutineName = previous;
}

void TrataRecebidosTR(int mode) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("TrataRecebidosTR");
    // Mode 0 reads REL_IN.OK; another value reads REL_OUT.OK, as the caller's -1 does.
    const bool inboxReport = mode == 0;
    const QString report = platform::AppPath(inboxReport ? QStringLiteral("INBOX/REL_IN.OK") : QStringLiteral("INBOX/REL_OUT.OK"));
    try {
        QString text;
        QString why;
        if (!platform::ReadCp1252File(report, &text, &why)) throw platform::NumberedError(75, why);
        const QStringList lines = platform::SplitLines(text);
        // The pick-up receipts that the connection program wrote beside REL_OUT.OK (one
        // line each, the line of the report) go once their lines are handled; one whose
        // line failed stays with it for the retry.
        QSet<QString> receiptsRead, receiptsKept;
        for (const QString& raw : lines) {
            QCoreApplication::processEvents();
            bool handled = true;
            ReceivedLine line;
            // Lines too short to hold a received name are passed over without a log entry.
            if (!CutReportLine(raw, inboxReport, line)) continue;
            CurrentReportLine = raw;
            const QString head = raw.mid(0, 8).trimmed();
            // Skips the column headings, recognised by what stands in the sender column.
            if (head == QLatin1String("ORIGEM") || head == QLatin1String("FROM")) continue;
            if (raw.mid(53, 7) == QLatin1String("REL_OUT")) continue;
            const QString file = InboxFileOf(line.receivedName);
            if (file.isEmpty() && inboxReport && PackageSettled(line.receivedName)) {
                // Stored and out of INBOX before a crash ended the pass that read the line.
                EndUnpacking();
                continue;
            }
            // Logged and dropped, not put into the retry file, since without its file the line
            // could not succeed later either.
            if (file.isEmpty()) {
                WriteProcessLog(QString::fromUtf8("Arquivo não localizado na INBOX. Arquivo:") + line.receivedName);
                WriteProcessLog("Linha rel_in.ok:" + raw);
                WriteErrorLog(QString::fromUtf8("Arquivo não localizado na INBOX. Arquivo:") + line.receivedName);
                continue;
            }
            // From here on the name is spelled as on the disk, and the sender is either valid or
            // empty, so the handlers can build paths and names from both.
            line.receivedName = QFileInfo(file).fileName();
            line.sender = CheckedSender(line.sender, line.receivedName);
            // A line without a subject reaches no handler and counts as handled.
            if (!line.subject.isEmpty()) {
                const SubjectRoute route = RouteForSubject(line.subject, inboxReport);
                try {
                    handled = route.handle(line);
                } catch (const std::exception& e) {
                    CurrentRoutineName = route.routine;
                    ReportDbError(platform::ErrorText(e));
                    CurrentRoutineName = QStringLiteral("TrataRecebidosTR");
                    handled = false;
                }
            }
            if (!handled) {
                AppendReportErrorLine(raw);
            }
            // One receipt file can be named by several lines; if one of them fails, it stands in
            // both sets and is kept below.
            if (!inboxReport) (handled ? receiptsRead : receiptsKept).insert(file);
        }
        // Reached only when each failed line has been written to the retry file, so deleting the
        // report loses none of them.
        QFile::remove(report);
        for (const QString& receipt : receiptsRead) {
            if (receiptsKept.contains(receipt)) continue;
            // Only a receipt: a file of the same name that holds anything else stays.
            QString held;
            if (!platform::ReadCp1252File(receipt, &held)) continue;
            const QStringList heldLines = platform::SplitLines(held);
            // The file must hold exactly one line, and that line must stand word for word in the
            // report just read.
            if (heldLines.size() == 1 && lines.contains(heldLines[0])) QFile::remove(receipt);
        }
        // Makes the deletions in INBOX durable, so that a crash does not bring back a report
        // already worked through.
        platform::SyncFolder(Inbox());
    } catch (const std::exception& e) {
        // An error before the report is removed leaves it in INBOX, and the next pass reads it
        // again from its first line.
        ReportDbError(platform::ErrorText(e));
    }
    CurrentRoutineName = previous;
}

void Trata_Arquivos_RecebidosTR() {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("Trata_Arquivos_RecebidosTR");
    try {
        if (QFileInfo::exists(platform::AppPath(QStringLiteral("INBOX/REL_IN.OK")))) {
            // Retry lines are put back only when a REL_IN.OK is there, and before it is read, so
            // they are handled in the same pass as the new ones.
            RequeueReportErrors();
            WriteProcessLog(QStringLiteral("Processando arquivos recebidos. Aguarde..."));
            WriteProcessLog(QStringLiteral("Recebidos os arquivos :"));
            TrataRecebidosTR(0);
            WriteProcessLog(QStringLiteral("Fim do processo."));
        }
        // Tested on its own: TrataRecebidosTR reports its errors itself, so a failed inbox pass
        // does not keep the pick-ups from being checked.
        if (QFileInfo::exists(platform::AppPath(QStringLiteral("INBOX/REL_OUT.OK")))) {
            WriteProcessLog(QString::fromUtf8("Verificando os arquivos retirados pelos parceiros."));
            TrataRecebidosTR(-1);
            WriteProcessLog(QStringLiteral("Fim do processo."));
        }
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Erro em arquivos recebidos. ") + platform::ErrorText(e);
        WriteProcessLog(text);
        WriteErrorLog(text);
    }
    CurrentRoutineName = previous;
}
