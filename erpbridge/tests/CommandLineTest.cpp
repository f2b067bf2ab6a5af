// The command line: which text the bridge reads, how it splits it, its defaults and the
// lines that log it.
#include "BridgeDb.h"
#include "BridgeSettings.h"

using bridge::BridgeArgument;
using bridge::ParseBridgeCommandLine;

TEST(BridgeCommandLine, TheFirstArgumentsText) {
    const QString fields = "1;01/05/2011;31/05/2011;;C:\\Exp;;;1;AUTO";
    struct Case {
        QStringList args;
        QString text;
    } cases[] = {
        {{'"' + fields + "\"\t6"}, fields},  // the Windows text as one argument
        {{fields, "6"}, fields},             // split by the caller: the width after it
        {{fields + "\t6"}, fields},          // no quotes: up to the TAB
        {{'"' + fields}, fields},            // no closing quote
        {{"\"a b;c\" rest"}, "a b;c"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BridgeArgument(c.args), c.text) << c.args.join('|').toStdString();
}

TEST(BridgeCommandLine, FieldsDefaultsAndLogLines) {
    struct Case {
        const char* text;
        QStringList fields;  // TipoConv..TipoData after trimming and defaults
        bool byEmission;
    } cases[] = {
        {"", {"1", "", "", "", "", "", "", "", ""}, true},
        {"abc", {"1", "", "", "", "", "", "", "abc", ""}, true},  // no ";": all of it is EmSilencio
        {"1;01/05/2011;31/05/2011;;C:\\Exp;;;1;AUTO",
         {"1", "01/05/2011", "31/05/2011", "TODOS", "C:\\Exp", "", "", "1", "AUTO"}, false},
        {"2; a ;b;X;;CX;CGC;0; 0 ", {"2", "a", "b", "X", "", "CX", "CGC", "0", "0"}, true},
        {"1;;;;;;;0;x;y", {"1", "", "", "", "", "", "", "0", "x;y"}, false},  // further ";" stay in the ninth
        {";;;;;;;\t1\t", {"1", "", "", "TODOS", "", "", "", "1", ""}, true},
    };
    for (const Case& c : cases) {
        const bridge::RunParams p = ParseBridgeCommandLine(c.text);
        EXPECT_EQ((QStringList{p.tipoConv, p.dataIni, p.dataFim, p.transp, p.arqTxt, p.cxPostal, p.cgcAverba,
                               p.emSilencio, p.tipoData}),
                  c.fields)
            << c.text;
        EXPECT_EQ(p.byEmission, c.byEmission) << c.text;
    }
    EXPECT_EQ(bridge::ParameterLogLines(ParseBridgeCommandLine("1;01/05/2011;31/05/2011;;C:\\Exp;;;1;AUTO")),
              (QStringList{"Paramêtro = AUTO.", "EmSilencio = 1.", "TipoConv: 1.", "Por Data de Embarque (AUTO).",
                           "DataIni = 01/05/2011.", "DataFim = 31/05/2011.", "Transp = TODOS.", "ArqTxt = C:\\Exp."}));
    EXPECT_EQ(bridge::ParameterLogLines(ParseBridgeCommandLine("1;;;;;;;; 0 ")),
              (QStringList{"Paramêtro =  0.", "TipoConv: 1.", "Por Data de Emissão (0)."}));  // the text is trimmed first
}

// The scheduler's export operation starts the bridge with an argument vector: the nine
// fields as the first argument and the document-number width as the second.
TEST(BridgeCommandLine, TheSchedulersTwoArguments) {
    const bridge::RunParams p =
        ParseBridgeCommandLine(BridgeArgument({"2;06/01/2026;07/03/2026;GRUPO7;D:\\saida;;;1;AUTO", "9"}));
    EXPECT_EQ((QStringList{p.tipoConv, p.dataIni, p.dataFim, p.transp, p.arqTxt, p.cxPostal, p.cgcAverba, p.emSilencio,
                           p.tipoData}),
              (QStringList{"2", "06/01/2026", "07/03/2026", "GRUPO7", "D:\\saida", "", "", "1", "AUTO"}));
    EXPECT_FALSE(p.byEmission);  // "AUTO" where the date base stands: by shipment date
    EXPECT_EQ(ParseBridgeCommandLine(BridgeArgument({"1;06/01/2026;07/03/2026;;D:\\saida;;;1;AUTO", "6"})).transp, "TODOS");
}
