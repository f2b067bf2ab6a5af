/*
 * Reads the flag from the first parametros row and, while it is blank, runs both updates in turn,
 * noting each statement in LastSqlText.
 */
#include "BranchFix.h"

#include "Globals.h"
#include "SchedulerState.h"

void SetUnknownFilialOnce() {
    try {
        LastSqlText = QStringLiteral("Select pa_up_filial from parametros");
        db::Recordset rs = MainConnection.Execute(LastSqlText);
        if (rs.Eof()) return;
        const platform::Value flag = rs[0];
        const QString text = flag.IsNull() || flag.IsEmpty() ? QString() : flag.ToString();
        rs.Close();
        // Null, empty and blanks all mean not done; any other text skips both updates.
        if (!text.trimmed().isEmpty()) return;
        LastSqlText = QStringLiteral("Update averbacao set av_filial='N.Inf' ");
        MainConnection.ExecuteNonQuery(LastSqlText);
        LastSqlText = QStringLiteral("Update parametros set pa_up_filial='S'");
        MainConnection.ExecuteNonQuery(LastSqlText);
    } catch (...) {
    }
    LastSqlText.clear();
}
