#pragma once
// The report classes of the endorsement report templates, one per family, registered
// under every template name the report window gives (the "S_" twins are the same class):
//  - analytic: a line per endorsement in the sort entries' order, grouped by company
//    number ("Agrupa por CNPJ", the templates without "_CXP") or by mailbox, then by the
//    leading sort key, with the count and the sum of av_valor per group and in total;
//    each variant adds its own column;
//  - summary: the same groups with their totals only;
//  - statistic: a line per carrier and company number of tabrelcli with the counts and
//    values of its four periods;
//  - international: the lines of consulta_avirelat grouped as the template's name says.
// The rows are read through a forward row set of MainConnection, with the selection
// formula turned into a condition with bound values; the heading shows the formula values.

#include "Report.h"

namespace reports {

// Registers every class (once is enough; again changes nothing).
void RegisterEndorsementReports();

// The value of a formula field of the request ("DataInicial ='01/12/2026'" gives
// 01/12/2026 for "DataInicial"), empty when it is not set.
QString FormulaValue(const platform::ReportRequest& request, const QString& name);

} // namespace reports
