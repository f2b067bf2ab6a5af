#pragma once
// The colour-scheme module: eighteen interface colours and a skin name kept under a
// scheme name, stored in _ColorsAndSkin.ini in the program folder. At start the defaults
// are set and, when the file exists, the current scheme is loaded from it and whatever
// sections it lacks are written into it; the file is never created. Colours are
// $00BBGGRR references, written as a standard colour's name ("clBlack") or "$" and
// eight upper-case hexadecimal digits.

#include "IniSections.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace bridge {

inline constexpr int kColorCount = 18;

struct ColorSchemeState {
    QString schemeName;
    QString skinName;
    std::array<uint32_t, kColorCount> colors{};
};

// The colour keys in file order, and their defaults.
const QStringList& ColorKeys();
const std::array<uint32_t, kColorCount>& DefaultColors();

// "clBlack", "clWhite" and the other standard names, else "$" + 8 hexadecimal digits.
QString ColorToText(uint32_t color);
// A standard name (any case), a decimal number or "$" + hexadecimal; false when it is none.
bool TextToColor(const QString& text, uint32_t* color);

class ColorScheme {
public:
    // appTitle: the default scheme name (see AppTitleOf).
    explicit ColorScheme(const QString& appTitle);

    const ColorSchemeState& State() const { return state_; }

    void SetDefaultColors();
    // When the file exists, LoadColorScheme; otherwise SetDefaultColors.
    void ApplyColorSchemeFile();
    void LoadColorScheme();
    void SaveColorScheme(const QString& name);
    void ReadColorScheme(const QString& name);
    void SaveSchemeName(const QString& name);

    static QString ColorSchemeIniPath();

private:
    bool Open();
    void Flush();

    QString appTitle_;
    ColorSchemeState state_;
    IniSections ini_;
};

// The application title of a program file: its name up to the first ".", every letter
// after the first in lower case ("P_CnvKVLSEG.exe" gives "P_cnvkvlseg").
QString AppTitleOf(const QString& programFileName);

} // namespace bridge
