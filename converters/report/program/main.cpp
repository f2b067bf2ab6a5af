// P_Cnv_RptNW, P_Cnv_RptNovo and P_Cnv_RptXls: the same program; the build picks its columns.
#include "ConverterApplication.h"
#include "modMain.h"

int main(int argc, char** argv) {
    cnv::ConverterApplication app(argc, argv);
    return cnvrpt::Main(app.ArgumentsAfterProgram(), cnvrpt::Build::CNV_REPORT_BUILD);
}
