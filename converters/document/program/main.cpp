// P_Cnv-MERVAN-03 and P_Cnv-MERVAN-02: the same program; the build picks the layout.
#include "ConverterApplication.h"
#include "modMain.h"

int main(int argc, char** argv) {
    cnv::ConverterApplication app(argc, argv);
#if CNV_DOCUMENT_BUILD == 2
    return cnvdoc::Main(app.ArgumentsAfterProgram(), cnvdoc::kVersion10Layout, app.ArgumentBytes());
#else
    return cnvdoc::Main(app.ArgumentsAfterProgram(), cnvdoc::kCurrentLayout, app.ArgumentBytes());
#endif
}
