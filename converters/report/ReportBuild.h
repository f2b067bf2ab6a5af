#pragma once
// The three builds of the report converter, one source: P_Cnv_RptNW (the current build,
// 71 columns), P_Cnv_RptNovo (69 columns, coverage names without "4") and P_Cnv_RptXls
// (38 columns, a 7-line header, three amounts per totals line). What differs is data:
// the build's columns, its header and totals forms.

#include <QString>

namespace cnvrpt {

enum class Build { Current, Novo, Excel };

struct BuildInfo {
    Build build;
    const char* program;  // the program's name
    int versionMajor;
    int versionMinor;
};

const BuildInfo& InfoOf(Build build);

} // namespace cnvrpt
