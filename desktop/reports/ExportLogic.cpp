/*
 * Turns the choices of the export window into a program and its arguments, or into the reason why
 * no run may start. LoadExportSettings and SaveExportSettings keep the folder and converter in
 * parametros, while PlanExport works on the values it is given. It stops at the first check that
 * fails, so a window can call it again with confirmedSix set once the user has agreed to 6 digits.
 * Party and group values have field-moving characters blanked, whereas a typed folder with such a
 * character is refused, not altered.
 */
#include "ExportLogic.h"

#include "ExportCommand.h"
#include "FuncUtils.h"
#include "NumberedError.h"
#include "Paths.h"
#include "Regional.h"

#include <QFileInfo>

namespace reports {

namespace {

QString Text(const platform::Value& v) { return v.IsNull() ? QString() : v.ToString(); }

// A character that would move the fields after it.
bool Shifts(QChar c, bool bridge) { return exportcmd::FieldThatShifts({QString(c)}, bridge) == 0; }

} // namespace

// Tests with the bridge's rules, which also count ";", so one cleaned value suits both kinds of
// command line. The length stays the same: "A;B" becomes "A B".
QString BlankShifting(QString text) {
    for (QChar& c : text)
        if (Shifts(c, true)) c = ' ';
    return text;
}

ExportSettings LoadExportSettings(db::Connection& cn) {
    db::Recordset rs = cn.Execute("select pa_dir_recebe, pa_cnv from parametros");
    // No row gives the same result as a row with two nulls: both settings empty.
    if (rs.Eof()) return {};
    return {Text(rs["pa_dir_recebe"]), Text(rs["pa_cnv"])};
}

void SaveExportSettings(db::Connection& cn, const QString& folder, const QString* converter) {
    // There is no where clause because parametros is used as a single row. "C:\dados\saida" is
    // stored as "C:/dados/saida".
    cn.ExecuteNonQuery("update parametros set pa_dir_recebe = ?", {ReplaceCharsInSet(folder, "\\", "/")});
    if (converter) cn.ExecuteNonQuery("update parametros set pa_cnv = ?", {*converter});
}

// The mark may stand anywhere in the name: "P_Cnv-mervan-01" matches, "P_Cnv-MERVAN-03" does not.
bool SixDigitConverter(const QString& name) {
    return name.contains("MERVAN-01", Qt::CaseInsensitive) || name.contains("MERVAN01", Qt::CaseInsensitive);
}

QString FolderRefusal(const QString& folder, bool bridge) {
    // An empty folder is accepted here and goes into the command line as an empty field.
    if (folder.isEmpty()) return {};
    const QString refusal = "Pasta " + folder + " não encontrada.";
    for (const QChar c : folder)
        if (Shifts(c, bridge)) return refusal;
    return QFileInfo::exists(platform::ResolveAppPath(folder)) ? QString() : refusal;
}

// A position outside its list, such as -1 for no selection, gives the same empty field as All.
QString SelectionField(PartyChoice choice, const ExportLists& lists, int party, int group) {
    if (choice == PartyChoice::Group && group >= 0 && group < lists.groups.size())
        return BlankShifting("GRUPO" + lists.groups[group].code);
    if (choice == PartyChoice::One && party >= 0 && party < lists.parties.size())
        return BlankShifting(PartyEntry(lists.parties[party]));
    return {};
}

ExportPlan PlanExport(const ExportChoices& c, const ExportLists& lists, bool confirmedSix) {
    ExportPlan plan;
    const bool bridge = exportcmd::IsBridgeProgram(c.converter);
    auto refuse = [&plan](const QString& text, ExportFocus focus = ExportFocus::None) {
        plan.refusal = text;
        plan.focus = focus;
        return plan;
    };
    if (const QString r = FolderRefusal(c.folder, bridge); !r.isEmpty()) return refuse(r);
    const QDate start = platform::ParseRegionalDate(c.start);
    if (!start.isValid()) return refuse("Data inicial inválida. ", ExportFocus::Start);
    // The lower limit applies to the shipment criterion alone, and 01/07/2007 itself passes.
    if (c.criterion == DateCriterion::Shipment && start < QDate(2007, 7, 1))
        return refuse("Data inicial não deve ser inferior a 01/07/2007.", ExportFocus::Start);
    const QDate end = platform::ParseRegionalDate(c.end);
    if (!end.isValid()) return refuse("Data final inválida. ", ExportFocus::End);
    if (c.choice == PartyChoice::Group && (c.group < 0 || c.group >= lists.groups.size()))
        return refuse("Você selecionou exportar por grupo mas não escolheu nenhum.Favor selecionar um grupo.");
    // With All, the first half of the condition lets through only a restricted user, and the
    // second half then refuses him whatever party is selected. With One, the refusal depends on
    // the position being in the list.
    if ((c.choice == PartyChoice::One || (c.restricted && c.choice == PartyChoice::All)) &&
        (c.choice == PartyChoice::All || c.party < 0 || c.party >= lists.parties.size()))
        return refuse("Você selecionou exportar por segurado mas não escolheu nenhum.Favor selecionar um segurado.");
    if (c.converter.isEmpty()) return refuse("Você não selecionou um conversor.");
    const bool six = SixDigitConverter(c.converter);
    // The question comes up only when the name asks for 6 digits and the width already stands at
    // 6. The plan returned here has no program or arguments, so ok() must be tested before a run.
    if (six && c.widthSix && !confirmedSix) {
        plan.askSixDigits = true;
        return plan;
    }
    plan.widthSix = six;
    const QString width = six ? "6" : "9";
    const QString kind = c.notExported ? "1" : "2";
    const QString selection = SelectionField(c.choice, lists, c.party, c.group);
    // Fields 6 and 7 follow the party list whatever the option; its values from the
    // database lose any character that would move the fields.
    const bool hasParty = c.party >= 0 && c.party < lists.parties.size();
    const QString mailbox = hasParty ? BlankShifting(lists.parties[c.party].mailbox) : QString();
    const QString company = hasParty ? BlankShifting(lists.parties[c.party].company) : QString();
    plan.program = platform::AppFolder() + "/" + c.converter;
    if (bridge) {
        // SplitRequestArgument reads nine fields in this same order: kind, two dates, selection,
        // folder, mailbox, company, "0" and the shipment flag. The width travels apart from them.
        plan.arguments = exportcmd::BridgeArguments(
            {kind, start.toString("dd/MM/yyyy"), end.toString("dd/MM/yyyy"), selection, c.folder, mailbox, company, "0",
             c.criterion == DateCriterion::Shipment ? "1" : "0"},
            width);
    } else {
        const QString criterion = c.criterion == DateCriterion::Shipment ? "1"
                                  : c.criterion == DateCriterion::Emission ? "0"
                                                                            : "2";
        // Unlike the bridge, a converter gets year-first dates (01/12/2026 goes as 2026/12/01), a
        // single blank for a missing mailbox or company, and the width as its eleventh field.
        plan.arguments = exportcmd::ConverterArguments({kind, start.toString("yyyy/MM/dd"), end.toString("yyyy/MM/dd"),
                                                        selection, c.folder, hasParty ? mailbox : " ",
                                                        hasParty ? company : " ", "0", "0", criterion, width});
    }
    return plan;
}

QString DbSetupProgram(const QString& selectedConverter) {
    return selectedConverter.toUpper() == "P_CNVDBLINK.EXE" ? selectedConverter : QString();
}

QString DbSetupFailure(const QString& program, long number, const QString& text) {
    return "Erro ao tentar executar o programa:" + program + ". Erro:" + QString::number(number) + "/" + text;
}

} // namespace reports
