// The colour-scheme file: completed when present, never created.
#include "BridgeDb.h"
#include "ColorScheme.h"
#include "Cp1252.h"
#include "IniSections.h"

#include <QFile>

namespace {

const char* kTitle = "P_cnvkvlseg";

// The default scheme's section as the program writes it.
QString DefaultSection(const QString& name) {
    // Mirrors SaveColorScheme: the skin key first, empty because the defaults clear it, then the
    // colours in the order of ColorKeys. Colour texts come from ColorToText itself, so their
    // spelling is checked separately in ColourTexts.
    QString s = "[" + name + "]\r\nSysSkinName=\r\n";
    for (int i = 0; i < bridge::kColorCount; ++i)
        s += bridge::ColorKeys()[i] + "=" + bridge::ColorToText(bridge::DefaultColors()[i]) + "\r\n";
    return s;
}

} // namespace

TEST(ColorScheme, FileCases) {
    testsupport::TempAppFolder home;
    const QString file = bridge::ColorScheme::ColorSchemeIniPath();
    EXPECT_EQ(bridge::AppTitleOf("P_CnvKVLSEG.exe"), kTitle);

    {  // no file: defaults, nothing created
        bridge::ColorScheme cs(kTitle);
        cs.ApplyColorSchemeFile();
        // This branch sets the defaults without touching the ini object, so nothing is saved.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(cs.State().schemeName, kTitle);
        EXPECT_EQ(cs.State().colors, bridge::DefaultColors());
    }
    // The first case has no naming section, so the default scheme and then its name are appended.
    // The second names "Azul" without a section for it, so that section is added, and the save
    // also rewrites " = " as "=". The last two have both sections, so no save takes place and the
    // file must stay exactly the same.
    struct Case {
        const char* before;
        QString after;      // the whole file afterwards
        QString scheme;     // the current scheme
        uint32_t cCorText;  // the colour read for cCorText
    } cases[] = {
        {"[Other]\r\nk=v\r\n",
         "[Other]\r\nk=v\r\n" + DefaultSection(kTitle) + "[_SysSchemeName]\r\n_SysSchemeName=" + kTitle + "\r\n",
         kTitle, 0},
        {"[_sysschemename]\r\n_SYSSCHEMENAME = Azul\r\n",
         "[_sysschemename]\r\n_SYSSCHEMENAME=Azul\r\n" + DefaultSection("Azul"), "Azul", 0},
        // A section lacking keys keeps the defaults for them and is not completed.
        {"[_SysSchemeName]\r\n_SysSchemeName=Verde\r\n[VERDE]\r\nCCORTEXT=$00112233\r\n",
         "[_SysSchemeName]\r\n_SysSchemeName=Verde\r\n[VERDE]\r\nCCORTEXT=$00112233\r\n", "Verde", 0x112233},
        {"[_SysSchemeName]\r\n_SysSchemeName=V\r\n[V]\r\ncCorText=clRed\r\ncCorMedia=nada\r\n",
         "[_SysSchemeName]\r\n_SysSchemeName=V\r\n[V]\r\ncCorText=clRed\r\ncCorMedia=nada\r\n", "V", 0x0000FF},
    };
    for (const Case& c : cases) {
        QFile::remove(file);
        home.Write("_ColorsAndSkin.ini", c.before);
        // A new object for each case starts from the defaults, so colours read in the case before
        // cannot carry over.
        bridge::ColorScheme cs(kTitle);
        cs.ApplyColorSchemeFile();
        EXPECT_EQ(platform::FromCp1252(home.Read("_ColorsAndSkin.ini")), c.after) << c.before;
        EXPECT_EQ(cs.State().schemeName, c.scheme) << c.before;
        // Index 3 is cCorText and index 1, checked next, is cCorMedia, by their places in
        // ColorKeys.
        EXPECT_EQ(cs.State().colors[3], c.cCorText) << c.before;
        EXPECT_EQ(cs.State().colors[1], bridge::DefaultColors()[1]) << c.before;  // "nada" keeps the colour
    }
}

TEST(ColorScheme, ColourTexts) {
    const std::pair<uint32_t, const char*> forms[] = {
        {0x000000, "clBlack"}, {0xFFFFFF, "clWhite"}, {0x00BAD1CF, "$00BAD1CF"}, {0x0000FF, "clRed"}};
    for (const auto& [value, text] : forms) {
        EXPECT_EQ(bridge::ColorToText(value), text);
        // Starts at a value that none of the forms has, so black, which is 0, passes only if
        // TextToColor really wrote it.
        uint32_t back = 1;
        EXPECT_TRUE(bridge::TextToColor(text, &back));
        EXPECT_EQ(back, value);
    }
    uint32_t c = 0;
    EXPECT_TRUE(bridge::TextToColor("clwhite", &c));
    EXPECT_EQ(c, 0xFFFFFFu);
    // Without "$" the digits are decimal: "255" is 0xFF, the same value as clRed.
    EXPECT_TRUE(bridge::TextToColor("255", &c));
    EXPECT_EQ(c, 255u);
    // The "$" selects base 16, and "zz" has no hexadecimal digit to read.
    EXPECT_FALSE(bridge::TextToColor("$zz", &c));
}
