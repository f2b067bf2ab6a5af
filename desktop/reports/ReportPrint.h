#pragma once
// The print action of the report selection window (cmdPrint): from the window's choices
// it checks the period and builds the report control's request: the template name (with
// "S_" before the national names on every database kind but PostgreSQL), the selection
// formula (values between single quotes with their quotes doubled), the formula values
// and the sort entries; then it runs it. The statistic report first rebuilds tabrelcli
// under the workstations' claim; "Por Filial" and "Dctos Repetidos" make their PDF
// summaries instead. Every outcome is shown (MsgBox); the report output draws the run
// (RecordedReports shows it to tests).

#include "Connection.h"
#include "DbKind.h"
#include "Report.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace reports {

enum class ReportKind { Analytic, Statistic, Summary, International };
// The totalling option of "Totalizar por:" that is selected (None: none is).
enum class Totalling {
    None, Geral, GeralTpDocto, GeralObs, Origem, Cancelado, Ramo, OutrasTaxas, Serie, TranspProp, Cliente, TpMovto,
    Filial, Repetidos
};
// The selected option of the insured-party choice: Hidden is the start choice (and the
// international ones, still selected after a switch back), which means all parties.
enum class InsuredChoice { Hidden, Todos, Segurados, Grupo };
enum class IntlChoice { Todos, Despachante, Importador };

struct PrintInput {
    ReportKind kind = ReportKind::Analytic;
    Totalling totalling = Totalling::Geral;
    bool byShipment = true;         // "Embarque" ("Saída"), else "Emissão" ("Desembaraço")
    QString startText;              // the date fields as typed
    QString endText;
    InsuredChoice insured = InsuredChoice::Hidden;
    QString chosenCgc;              // the cbxCGC entry at cbxCliente's index
    QString chosenName;             // the cbxCliente2 entry at that index
    QString groupCode;              // the cbxCodGrupo entry at cbxGrupo's index
    bool groupByCompany = false;    // "Agrupa por CNPJ"
    IntlChoice intl = IntlChoice::Todos;
    QString brokerOrImporter;       // the text of cbxDespImp
    bool byBroker = false;          // "Por Despachante"
    QStringList insuredKeys;        // every cbxCGC entry: a limited user's "all"
};

struct PrintContext {
    db::Connection* cn = nullptr;
    DbKind kind = DbKind::PostgreSql;
    bool limited = false;           // the user sees only his own insured parties
    QString user;
    QDateTime now;
    QString programFolder;          // the folder whose rpt holds the templates
    QString dataSource;             // DSN and user of the connection text (no password)
    QString dbUser;
    QWidget* owner = nullptr;       // the window the summaries' PDFs open over
};

// The period checks: empty when both dates pass, else the message shown.
struct PeriodCheck {
    QString message;
    QString title;
    bool exclamation = false;
};
PeriodCheck CheckPeriod(const PrintInput& in);

// The Click of cmdPrint.
void PrintReport(platform::ReportControl& control, const PrintInput& in, const PrintContext& cx);

// A formula text value: every single quote doubled.
QString FormulaText(const QString& value);

inline const QString kInvalidDate = QStringLiteral("Data Inválida - Digite Novamente");
inline const QString kInvalidDateTitle = QStringLiteral("Data Inválida");
inline const QString kStartTooEarly = QStringLiteral("Data incial inválida, deve ser maior ou igual a 01/07/2007.");
inline const QString kSelectBroker = QStringLiteral("Selecione o Despachante.");
inline const QString kSelectImporter = QStringLiteral("Selecione o Importador.");
inline const QString kClearanceNotice =
    QStringLiteral("Somente as averbações com data de embarque preenchida serão retornadas");
inline const QString kStatisticsWait = QStringLiteral("Este relatório poderá levar alguns minutos, por favor aguarde...");

} // namespace reports
