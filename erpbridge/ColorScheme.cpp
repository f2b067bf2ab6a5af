/*
 * Converts colours to and from text, and loads, completes and writes a named scheme in the ini
 * file. ApplyColorSchemeFile is the way in: without a file it only resets state_ to the defaults;
 * with one, Open reads it into ini_, the naming section tells which scheme is current, and that
 * scheme's section is read into state_. A section that is missing is first written from whatever
 * state_ holds, which is why the constructor sets the defaults before any reading. Saves change
 * ini_ first and reach the disk through Flush.
 */
#include "ColorScheme.h"

#include "BridgeLog.h"
#include "Paths.h"

#include <QFile>

namespace bridge {

namespace {

// Used both as the section and as the key inside it, so the file holds [_SysSchemeName] followed
// by _SysSchemeName=name.
const QString kSchemeSection = QStringLiteral("_SysSchemeName");
const QString kSkinKey = QStringLiteral("SysSkinName");

struct NamedColor {
    const char* name;
    uint32_t value;
};
// The windowing toolkit's standard colour names.
constexpr NamedColor kNamed[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x000080}, {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},      {"clPurple", 0x800080}, {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},    {"clRed", 0x0000FF},    {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},   {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

} // namespace

const QStringList& ColorKeys() {
    static const QStringList keys{
        "cCorEscura",     "cCorMedia",     "cCorClara",     "cCorText",         "cCorText2",        "cCorSombraCell",
        "cCorGrupo",      "cCorSelecAtiv", "cCorSelecInac", "cCorMarcaTexto",   "cCorLinhas",       "cCorCtrls",
        "cCorCtrlsDisText", "cCorCtrlsDisBord", "cCorCtrlsFocused", "cCorCtrlsHot", "cCorReadOnly", "cCorRequired"};
    return keys;
}

const std::array<uint32_t, kColorCount>& DefaultColors() {
    static const std::array<uint32_t, kColorCount> defaults{
        0x00BAD1CF, 0x00C2D8D6, 0x00CEDEDD, 0x00000000, 0x00006C00, 0x00FAFCFA, 0x00F1ECE2, 0x00E4F8EC, 0x00F0FFF0,
        0x00FF0505, 0x00C0D3C5, 0x00FFFFFF, 0x00787878, 0x00818181, 0x00ECFDFD, 0x00F1FEFC, 0x00ECF2F2, 0x00E6FAFA};
    return defaults;
}

QString ColorToText(uint32_t color) {
    // The match is on all 32 bits, with red in the lowest byte: 0x000000FF gives "clRed", while
    // 0x00BAD1CF has no name and gives "$00BAD1CF".
    for (const NamedColor& n : kNamed)
        if (n.value == color) return QString::fromLatin1(n.name);
    return '$' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

bool TextToColor(const QString& text, uint32_t* color) {
    const QString t = text.trimmed();
    for (const NamedColor& n : kNamed)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *color = n.value;
            return true;
        }
    bool ok = false;
    // Read as 64 bits so that signed and unsigned 32-bit spellings both fit: "-1" becomes
    // 0xFFFFFFFF, "4294967296" is refused. *color is written only on success.
    const qlonglong v = t.startsWith('$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > UINT32_MAX) return false;
    *color = static_cast<uint32_t>(v);
    return true;
}

QString AppTitleOf(const QString& programFileName) {
    const QString base = programFileName.section('.', 0, 0);
    return base.left(1) + base.mid(1).toLower();
}

ColorScheme::ColorScheme(const QString& appTitle) : appTitle_(appTitle) { SetDefaultColors(); }

QString ColorScheme::ColorSchemeIniPath() { return platform::AppPath("_ColorsAndSkin.ini"); }

void ColorScheme::SetDefaultColors() {
    state_.schemeName = appTitle_;
    state_.skinName.clear();
    state_.colors = DefaultColors();
}

void ColorScheme::ApplyColorSchemeFile() {
    if (QFile::exists(ColorSchemeIniPath())) LoadColorScheme();
    else SetDefaultColors();
}

bool ColorScheme::Open() {
    QString error;
    if (ini_.Load(ColorSchemeIniPath(), &error)) return true;
    LogError("ColorScheme: " + error);
    return false;
}

void ColorScheme::Flush() {
    QString error;
    if (!ini_.Save(ColorSchemeIniPath(), &error)) LogError("ColorScheme: " + error);
}

void ColorScheme::LoadColorScheme() {
    // A file that cannot be read is logged by Open and leaves state_ as it was.
    if (!Open()) return;
    if (!ini_.HasSection(kSchemeSection)) {
        SetDefaultColors();
        // The scheme's section is written before the naming section, and that is also their order
        // in the file. Both must be in ini_ before the lookup below, which then finds the name
        // just stored.
        SaveColorScheme(state_.schemeName);
        SaveSchemeName(state_.schemeName);
    }
    state_.schemeName = ini_.Value(kSchemeSection, kSchemeSection, state_.schemeName);
    ReadColorScheme(state_.schemeName);
}

void ColorScheme::SaveColorScheme(const QString& name) {
    // Erasing first drops keys other than the skin and the colours, so a save replaces the section
    // instead of merging into it.
    ini_.EraseSection(name);
    ini_.SetValue(name, kSkinKey, state_.skinName);
    for (int i = 0; i < kColorCount; ++i) ini_.SetValue(name, ColorKeys()[i], ColorToText(state_.colors[i]));
    Flush();
}

void ColorScheme::ReadColorScheme(const QString& name) {
    // Only a wholly missing section is written. A section that lacks some keys is left as it is on
    // disk, and the current values stand in for those keys in memory.
    if (!ini_.HasSection(name)) SaveColorScheme(name);
    state_.schemeName = name;
    state_.skinName = ini_.Value(name, kSkinKey, state_.skinName);
    for (int i = 0; i < kColorCount; ++i) {
        uint32_t c = state_.colors[i];
        // A value that is neither a colour name nor a number keeps the current colour.
        if (TextToColor(ini_.Value(name, ColorKeys()[i], ColorToText(c)), &c)) state_.colors[i] = c;
    }
}

void ColorScheme::SaveSchemeName(const QString& name) {
    ini_.SetValue(kSchemeSection, kSchemeSection, name);
    Flush();
    state_.schemeName = ini_.Value(kSchemeSection, kSchemeSection, name);
}

} // namespace bridge
