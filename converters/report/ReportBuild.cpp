#include "ReportBuild.h"

namespace cnvrpt {

const BuildInfo& InfoOf(Build build) {
    static const BuildInfo current{Build::Current, "P_Cnv_RptNW", 12, 3};
    static const BuildInfo novo{Build::Novo, "P_Cnv_RptNovo", 12, 3};
    static const BuildInfo excel{Build::Excel, "P_Cnv_RptXls", 12, 3};
    switch (build) {
    case Build::Novo: return novo;
    case Build::Excel: return excel;
    case Build::Current: break;
    }
    return current;
}

} // namespace cnvrpt
