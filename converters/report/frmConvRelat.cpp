/*
 * Hands the shared converter window its size, texts and colours, with the version caption drawn
 * from the build's own numbers.
 */
#include "frmConvRelat.h"

namespace cnvrpt {

QString VersionCaption(int major, int minor) {
    // std::abs drops the minus that the prefix has already written: 3 gives " 3" and -3 gives
    // "-3", never "--3".
    const auto part = [](int n) { return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::abs(n)); };
    return part(major) + '.' + part(minor);
}

frmConvRelat::frmConvRelat(Build build, QWidget* parent)
    // 7635 by 1455 twips at 15 twips a pixel.
    : cnv::ConverterWindow({QStringLiteral("frmConvRelat"), QSize(509, 97),
                            QStringLiteral("Gerando Relatório EXCEL. Aguarde ..."),
                            QStringLiteral("color: yellow; font: bold italic 14pt Arial;"),
                            VersionCaption(InfoOf(build).versionMajor, InfoOf(build).versionMinor),
                            QStringLiteral("color: yellow; font: bold 12pt;"),
                            QStringLiteral("background: #ffffc0; color: black;")},
                           parent) {}

} // namespace cnvrpt
