/*
 * Builds a throwaway program folder and database, logs on, and saves a picture of each window in a
 * table of named routines. WriteScreens drives it: Prepare must succeed before the log-on, and the
 * log-on before the rows run, because they work through MainConnection and the program's global
 * state. Rows run in table order in one process, so what one leaves in the database or the globals
 * is there for the next. Window rows end in SaveScreen; reports go through a PDF and the external
 * pdftoppm.
 */
#include "Screens.h"

#include "AdminWindows.h"
#include "Database.h"
#include "Entries.h"
#include "IniFile.h"
#include "Logon.h"
#include "NewDatabase.h"
#include "ProgramState.h"
#include "Scramble.h"
#include "SchemaUpgrade.h"
#include "ConnectionSettings.h"
#include "Cp1252.h"
#include "Logviewfrm.h"
#include "MsgBox.h"
#include "Paths.h"
#include "Propriedadesfrm.h"
#include "UsuariosFrm.h"
#include "UsuariosLogic.h"
#include "frmConexao.h"
#include "frmConfModem.h"
#include "frmDuvida.h"
#include "frmPegaDir.h"
#include "frmSobre.h"
#include "frmLogon.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace mainwin {

namespace {

const QString kScreensPassword = QStringLiteral("telas-mervan");
const QString kScreensMailbox = QStringLiteral("40012345");

// A function-local static is constructed on first use, so an inspector can be set from another
// file's static initialisation without depending on its order.
ScreenInspector& Inspector()
{
    static ScreenInspector inspector;
    return inspector;
}

} // namespace

bool SaveScreen(QWidget& w, const QString& folder, const QString& name)
{
    w.show();
    // Showing a window only queues its layout and paint events, and handling them can queue more.
    // Several passes let these settle before the inspector and the grab see the window.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (Inspector()) Inspector()(w, name);
    const bool ok = w.grab().save(QDir(folder).filePath(name + ".png"));
    if (!ok) fprintf(stderr, "%s.png could not be written\n", qPrintable(name));
    return ok;
}

ScreenInspector SetScreenInspector(ScreenInspector inspector)
{
    // After the swap the parameter holds the former inspector, which is returned so that a caller
    // can put it back. An empty inspector switches the inspection off.
    std::swap(Inspector(), inspector);
    return inspector;
}

bool SaveReportScreen(platform::ReportRequest request, const QString& folder, const QString& name)
{
    // The PDF lies in this directory, which is deleted when the function returns; the page
    // therefore has to be converted before that, as the last statement does.
    QTemporaryDir tmp;
    request.destination = platform::crptToFile;
    request.printFileName = tmp.filePath(name + ".pdf");
    platform::ReportControl report;
    report.request = request;
    try {
        report.PrintReport();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return false;
    }
    return SavePdfScreen(report.LastPdf(), folder, name);
}

bool SavePdfScreen(const QString& pdf, const QString& folder, const QString& name)
{
    // With -singlefile pdftoppm adds ".png" to the name but no page number, so the target is
    // passed without extension. QProcess::execute waits for the end and returns a negative code
    // when the program cannot be started (-2) or crashes (-1), so a missing pdftoppm also counts
    // as a failure.
    const int rc = QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf,
                                                  QDir(folder).filePath(name)});
    if (rc != 0) fprintf(stderr, "%s.png could not be written (pdftoppm %d)\n", qPrintable(name), rc);
    return rc == 0;
}

namespace {

bool Save(QWidget& w, const QString& folder, const QString& name) { return SaveScreen(w, folder, name); }

// The main window for a user of the given rights and edition (the log-on done already).
bool SaveMain(const QString& folder, const QString& name, const QString& rights, const QString& averba)
{
    // Both globals are set before the form is constructed, so it sees them from the start. They
    // are not put back: after the last of the three main window rows, later rows run with
    // "CSTLAMUI" and the edition flag "N".
    UserRights = rights;
    AverbaFlag = averba;
    frmPrincipal w;
    // The handler reports success without asking, since WriteScreens has logged on already.
    w.SetLogonHandler([](frmPrincipal&) { return true; });
    w.ShowForm();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    w.SetWorkText(QString::fromUtf8("Pronto"));
    return Save(w, folder, name);
}

using Screen = ScreenRow;

// The table is built on first use and then shared by AddScreens, ScreenNames and WriteScreens. It
// is returned by reference so that AddScreens changes the one copy.
QList<Screen>& Table()
{
    static QList<Screen> table{
        {"frmLogon",
         [](const QString& folder) {
             platform::NoProgress none;
             frmLogon w(none);
             w.LoadForm();
             w.txtUsuario->setText("BASE");
             return Save(w, folder, "frmLogon");
         }},
        {"frmLogon_servidor",
         [](const QString& folder) {
             const QString server = ReadIniValue("SERVER");
             // SERVER is blank only while the form loads. The old value is written back before the
             // picture is taken, so later rows find the setting as it was.
             WriteIniValue("SERVER", "");
             platform::NoProgress none;
             frmLogon w(none);
             w.LoadForm();
             WriteIniValue("SERVER", server);
             return Save(w, folder, "frmLogon_servidor");
         }},
        {"frmPrincipal", [](const QString& f) { return SaveMain(f, "frmPrincipal", "CSTLAMUI", "S"); }},
        {"frmPrincipal_poucos", [](const QString& f) { return SaveMain(f, "frmPrincipal_poucos", "ST", "S"); }},
        {"frmPrincipal_transportadoras",
         [](const QString& f) { return SaveMain(f, "frmPrincipal_transportadoras", "CSTLAMUI", "N"); }},
        {"frmConexao",
         [](const QString& folder) {
             frmConexao w;
             w.LoadForm();
             return Save(w, folder, "frmConexao");
         }},
        {"UsuariosFrm",
         [](const QString& folder) {
             // The user stays in the database for the rows that follow. The list is then searched
             // for the name, and selecting it makes the form load that user's rights.
             InsertUser(MainConnection, {"MARIA", "maria-telas", "STLI"});
             UsuariosFrm w;
             w.LoadForm();
             const auto found = w.lstUsuarios->findItems("MARIA", Qt::MatchExactly);
             if (!found.isEmpty()) w.lstUsuarios->setCurrentItem(found.first());
             return Save(w, folder, "UsuariosFrm");
         }},
        {"Propriedadesfrm",
         [](const QString& folder) {
             Propriedadesfrm w;
             w.LoadForm();
             return Save(w, folder, "Propriedadesfrm");
         }},
        {"frmConfModem",
         [](const QString& folder) {
             QString message;
             WriteProxyValues({"proxy.empresa.local", "3128", "usuario.proxy", "senha-telas"}, &message);
             frmConfModem w;
             w.LoadForm();
             return Save(w, folder, "frmConfModem");
         }},
        {"Logviewfrm",
         [](const QString& folder) {
             const QString log = platform::AppPath("LOG") + "/LOG_SC_12_29.PRN";
             QDir().mkpath(QFileInfo(log).path());
             // The log is written in code page 1252, not in the UTF-8 of this source, and closed
             // before the viewer opens it, so that its buffered text is on disk.
             QFile f(log);
             if (f.open(QIODevice::WriteOnly))
                 f.write(platform::ToCp1252(QString::fromUtf8(
                     "MERVAN - Log do Agendador - 29/12/2026 - Página 1\r\n"
                     "------------------------------------------------------------\r\n"
                     "14:00:03 Início da programação 000001 - Conexão\r\n"
                     "14:00:05 Preparação dos arquivos para envio: 2 arquivo(s)\r\n"
                     "14:01:12 Recepção concluída: 3 arquivo(s) na caixa postal\r\n"
                     "14:01:15 Importação de averbações: 120 registro(s)\r\n"
                     "14:01:20 Fim dos processos.Aguardando prox. horário\r\n")));
             f.close();
             Logviewfrm w;
             w.LoadLog(log);
             return Save(w, folder, "Logviewfrm");
         }},
        {"frmPegaDir",
         [](const QString& folder) {
             frmPegaDir w;
             w.StartIn(platform::AppFolder());
             return Save(w, folder, "frmPegaDir");
         }},
        {"frmDuvida",
         [](const QString& folder) {
             QFile f(platform::AppPath("nomearquivo.rtf"));
             if (f.open(QIODevice::WriteOnly))
                 f.write("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Nome do arquivo}\\par "
                         "O nome do arquivo enviado \\'e9 formado pelo tipo do documento, a caixa postal e a data."
                         "\\par Exemplo: {\\i AVERBA@012345261229140003001LLLL}\\par}");
             f.close();
             // The topic is a global, so it is set before the form loads, as is the help file
             // written above.
             HelpTopic = "NomeArquivo";
             frmDuvida w;
             w.LoadForm();
             return Save(w, folder, "frmDuvida");
         }},
        {"frmSobre",
         [](const QString& folder) {
             frmSobre w;
             w.LoadForm();
             return Save(w, folder, "frmSobre");
         }},
    };
    return table;
}

// The program folder of the pictures: mervan.ini and instalacao.ini for an Access-kind
// database of the carriers' edition whose mailbox begins with "4".
QString Prepare(const QString& home, QString script)
{
    qputenv("MERVAN_HOME", home.toLocal8Bit());
    if (script.isEmpty()) script = QCoreApplication::applicationDirPath() + '/' + schema::kAccessScriptName;
    const QString file = home + "/mervan.mdb";
    const QString failure = schema::CreateAccessDatabaseFromFile(file, script);
    if (!failure.isEmpty()) return failure;
    QFile ini(home + "/instalacao.ini");
    if (!ini.open(QIODevice::WriteOnly)) return ini.errorString();
    ini.write(("BASEPASSWORD = " + kScreensPassword + "\r\n").toUtf8());
    ini.close();
    ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);  // it holds a password
    if (!WriteIniValue("TIPOSERVER", "ACCESS") || !WriteIniValue("SERVER", "localhost"))
        return QStringLiteral("mervan.ini could not be written");
    try {
        db::Connection cn;
        cn.Open(schema::AccessConnectionString(file));
        IsAccess = true;
        schema::UpgradeSchema(cn);
        // The update below changes nothing in an empty table, so a row is inserted first when
        // there is none. Only the mailbox is given here; the update sets the rest and overwrites
        // the mailbox with the same value.
        if (cn.Execute("select count(*) from parametros")[0].ToInt64() == 0)
            cn.ExecuteNonQuery("insert into parametros (pa_cxpostal) values (?)", {EncodeText(kScreensMailbox)});
        cn.ExecuteNonQuery("update parametros set pa_cxpostal = ?, pa_averba = 'S', pa_userseg = 'N', "
                           "pa_cliente = 'Transportes Exemplo Ltda', pa_serie = 'TEX-0042', "
                           "pa_ex_sched = 'SERVIDOR-01', pa_data_cnx = ?, pa_oper_sched = ?, "
                           "pa_status_sched = 'AGUARDANDO', pa_prox_horario_sched = '29/12/26 14:30:00', "
                           "pa_data_atual_sched = '29/12/2026 14:05:12'",
                           {EncodeText(kScreensMailbox), QDateTime(QDate(2026, 12, 29), QTime(14, 0, 3)),
                            QString::fromUtf8("001 - Conexão")});
        cn.Close();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // Runs after the preparing connection is closed, so that the log-on in WriteScreens does not
    // build on what was set here, such as IsAccess.
    ResetProgramState();
    return {};
}

} // namespace

void AddScreens(const QList<ScreenRow>& rows)
{
    QList<Screen>& table = Table();
    for (const ScreenRow& row : rows) {
        // The search is repeated for each row because append may move the list's elements and
        // invalidate an earlier iterator. It also sees rows added by this call, so of two new rows
        // with the same name the later wins. A replaced row keeps its place in the order.
        const auto it = std::find_if(table.begin(), table.end(), [&](const Screen& s) { return s.name == row.name; });
        if (it != table.end()) *it = row;
        else table.append(row);
    }
}

QStringList ScreenNames()
{
    QStringList names;
    for (const Screen& s : Table()) names << s.name;
    return names;
}

int WriteScreens(const QString& folder, const QString& accessScript)
{
    if (!QDir().mkpath(folder)) {
        fprintf(stderr, "%s could not be made\n", qPrintable(folder));
        return 1;
    }
    // Removed with all its content when the function returns, on the early returns too. The
    // database lies in it, which is why MainConnection is closed before the end.
    QTemporaryDir home;
    const QString failure = Prepare(home.path(), accessScript);
    if (!failure.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    PlugConnectionWindow();
    PlugAdminWindows();
    platform::NoProgress none;
    // The password is the one Prepare wrote into instalacao.ini; both take it from
    // kScreensPassword and must stay equal.
    const LogonOutcome outcome = RunLogon({"BASE", kScreensPassword}, none);
    if (!outcome.ok) {
        fprintf(stderr, "log-on failed: %s\n", qPrintable(outcome.message));
        return 1;
    }
    // Nobody answers a box while the pictures are taken: each one is written on the error
    // output and takes its default answer, so no picture waits for a person.
    const platform::MsgBoxHandler windows = platform::SetMsgBoxHandler(platform::AnswerUnattended);
    bool all = true;
    // The write stands left of && so that it runs even after a failure: with the second of three
    // rows failing, the third is still written and the result is 1. The loop holds iterators into
    // the table, so a row must not call AddScreens.
    for (const Screen& s : Table()) all = s.write(folder) && all;
    platform::SetMsgBoxHandler(windows);
    MainConnection.Close();
    return all ? 0 : 1;
}

} // namespace mainwin
