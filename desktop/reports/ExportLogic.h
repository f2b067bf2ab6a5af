#pragma once
// What the export window frmAvExport2 decides apart from its controls: the settings it
// keeps in the parameters row, the default period, the width a converter's name asks for,
// the checks of an export in their order, and the program and argument vector of the run
// (a converter's eleven TAB-joined fields, or the ERP bridge's nine ";" fields and the
// width), and the database-access set-up run of P_CNVDBLINK.EXE.

#include "Connection.h"
#include "InsuredLists.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

// PA_DIR_RECEBE (with "/" as it is stored) and PA_CNV of the parameters row; "" for none.
struct ExportSettings {
    QString folder;
    QString converter;
};
ExportSettings LoadExportSettings(db::Connection& cn);
// PA_DIR_RECEBE gets the folder with every "\" turned into "/"; PA_CNV the converter
// unless it is null (the risk-management window keeps only the folder). Raises db::Error.
void SaveExportSettings(db::Connection& cn, const QString& folder, const QString* converter);

// Whether the converter's name asks for 6-digit document numbers ("MERVAN-01" or
// "MERVAN01", letter case ignored).
bool SixDigitConverter(const QString& name);

enum class DateCriterion { Shipment, Emission, Inclusion };
enum class PartyChoice { All, One, Group };

// The choices of the window, as its controls hold them.
struct ExportChoices {
    DateCriterion criterion = DateCriterion::Shipment;
    QString start;             // txDtIni's text
    QString end;               // txDtFin's text
    bool notExported = true;   // "Não Exportados", else "Todos"
    QString folder;            // txDest's text
    QString converter;         // cbConv's entry, "" when none is selected
    PartyChoice choice = PartyChoice::All;
    int party = -1;            // the position selected in cbCli
    int group = -1;            // the position selected in cbxGrupo
    bool widthSix = false;     // the width as it stands (opt6pos)
    bool restricted = false;   // a restricted user: "Todos" (every party) is not his to export
};

// The lists the window holds, at the positions of its entries.
struct ExportLists {
    QList<InsuredParty> parties;
    QList<InsuredGroup> groups;
};

enum class ExportFocus { None, Start, End };

// An export refused (text and the field to give the focus), one that must first ask the
// 6-digit question, or the run.
struct ExportPlan {
    QString refusal;
    ExportFocus focus = ExportFocus::None;
    bool askSixDigits = false;
    QString program;         // the converter's absolute path
    QStringList arguments;
    bool widthSix = false;   // the width the run takes
    bool ok() const { return refusal.isEmpty() && !askSixDigits; }
};

// The checks in their order and the command line. `confirmedSix` is true once the user
// answered Yes to the 6-digit question. A folder that does not exist, or holds a TAB or
// another control character (for the bridge also a ";"), is refused with
// "Pasta <text> não encontrada.".
ExportPlan PlanExport(const ExportChoices& choices, const ExportLists& lists, bool confirmedSix = false);

inline const char* const kSixDigitQuestion =
    "ATENÇÂO: GERAR DADOS COM NÚMERO DE DOCUMENTO COM TAMANHO 6 PERDE INFORMAÇÃO.CONFIRMA?";
inline const char* const kSixDigitTitle = "IMPORTANTE!!";
inline const char* const kNoConverterMessage = "Nenhum arquivo de conversão encontrado.Contate o suporte.";
inline const char* const kNoGroupMessage =
    "Nenhum Grupo criado. Crie grupos utilizando a opção Grupo no menu da Averbação.";

// "Pasta <text> não encontrada." for a folder text that is not empty and names no folder
// or file, or holds a character that would move the command line's fields; "" otherwise.
QString FolderRefusal(const QString& folder, bool bridge);

// The selection field: "GRUPO" + the group's code, the party's entry, or empty; a TAB, ";"
// or other control character of the entry becomes a blank.
QString SelectionField(PartyChoice choice, const ExportLists& lists, int party, int group);

// The text with every TAB, ";" or other control character turned into a blank: a value
// from the database that goes into a field of a command line.
QString BlankShifting(QString text);

// The database-access set-up: the program of the program folder named "P_CNVDBLINK.EXE"
// (letter case ignored) when that is the selected converter, else an empty name.
QString DbSetupProgram(const QString& selectedConverter);
// "Erro ao tentar executar o programa:<name>. Erro:<number>/<text>".
QString DbSetupFailure(const QString& program, long number, const QString& text);

} // namespace reports
