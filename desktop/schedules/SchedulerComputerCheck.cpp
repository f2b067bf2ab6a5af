/*
 * Compares this computer's address with the recorded one and turns the outcome into a message,
 * whether the browser opens and whether it gets full access. ReadSchedulerComputer does the
 * database read and DecideSchedulerComputer works on its arguments alone, so a caller reads first
 * and hands the row over.
 */
#include "SchedulerComputerCheck.h"

namespace schedules {

namespace {

const QString kUnidentified = QStringLiteral(
    "Não foi possível identificar onde o Mervan Connect esta sendo executado.\r"
    "Utilizar esta opção somente no computador onde o Mervan Connect esta executando.Pois as pastas "
    "configuradas neste módulo serão utilizadas no servidor.");

QString FirstSentence(CheckVariant variant) {
    switch (variant) {
    case CheckVariant::OverviewSend:
        return QStringLiteral("Acesso permitido com restrições,Acesso completo disponível somente no computador "
                              "onde o Mervan Connect esta sendo executado.");
    case CheckVariant::OverviewReceive:
        return QStringLiteral("Acesso permitido com restrições,Acesso comleto disponível somente no computador "
                              "onde o Mervan Connect esta sendo executado.");
    case CheckVariant::Editor:
        break;
    }
    return QStringLiteral("Opção disponível somente no computador onde o Mervan Connect esta sendo executado.");
}

} // namespace

CheckResult DecideSchedulerComputer(CheckVariant variant, const QString& localAddress,
                                    const std::optional<SchedulerComputer>& recorded) {
    const bool editor = variant == CheckVariant::Editor;
    // Without a row the editor still opens, but with the warning, while the overview's variants
    // open silently on the defaults, that is without full access.
    if (!recorded) return editor ? CheckResult{kUnidentified, true, false} : CheckResult{};
    // This has to come before the comparison: a blank recorded address would otherwise equal an
    // empty local one and count as the scheduler's computer.
    if (localAddress.isEmpty()) return CheckResult{kUnidentified, true, false};
    const QString address = recorded->address.trimmed();
    // Only the recorded address is trimmed, so padding in the column does not count as a
    // difference; the local one is compared as passed.
    if (address == localAddress) return CheckResult{QString(), true, !editor};
    return CheckResult{FirstSentence(variant) + QStringLiteral("\rComputador IP:") + address + QStringLiteral("Nome:") +
                           recorded->name.trimmed() +
                           QStringLiteral("\rSe o computador acima não é o computador onde o Mervan Connect esta "
                                          "executando, favor acionar o Mervan Connect para atualizar os dados."),
                       !editor, false};
}

std::optional<SchedulerComputer> ReadSchedulerComputer(db::Connection& cn) {
    db::Recordset rs = cn.Execute(QStringLiteral("select pa_ip_sched,pa_ex_sched from Parametros"));
    if (rs.Eof()) return std::nullopt;
    auto text = [](const platform::Value& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToString(); };
    return SchedulerComputer{text(rs.Field(0)), text(rs.Field(1))};
}

} // namespace schedules
