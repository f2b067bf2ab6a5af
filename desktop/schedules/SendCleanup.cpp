/*
 * Measures a folder, words the total for display, and reads and writes the clean-up setting.
 * UsageOf yields the bytes and file count that SizeLine takes. SaveCleanup stores what it is given
 * without checking it, so CheckCleanup has to run first.
 */
#include "SendCleanup.h"

#include "Format.h"
#include "Paths.h"

#include <QDirIterator>
#include <QFileInfo>

namespace schedules {

FolderUsage UsageOf(const QString& folder) {
    FolderUsage usage;
    if (!QFileInfo(folder).isDir()) return usage;
    usage.found = true;
    // No QDir::Hidden: dotfiles are left out, as hidden files are; NoSymLinks leaves out
    // links, to files or folders.
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        usage.bytes += double(it.fileInfo().size());
        ++usage.files;
    }
    return usage;
}

QString SendFolderPath() { return platform::AppPath(QStringLiteral("ENVIA")); }

QString SizeLine(double bytes, qint64 files) {
    constexpr double kK = 1024.0, kM = kK * 1024, kG = kM * 1024, kT = kG * 1024;
    double value = 0;
    QString unit;
    // Half-open ranges put a total in one unit at most: 1536 bytes gives 1.5 KBytes, and exactly
    // 1048576 gives 1 in the MB branch. Rounding comes after the choice, so 1048575 bytes still
    // shows as 1024 KBytes with two zero decimals.
    if (bytes >= kK && bytes < kM) {
        value = bytes / kK;
        unit = QStringLiteral(" KBytes utilizados neste diretório. No total de ");
    } else if (bytes >= kM && bytes < kG) {
        value = bytes / kK / kK;
        unit = QStringLiteral(" MB Bytes utilizados neste diretório. No total de ");
    } else if (bytes >= kG && bytes < kT) {
        value = bytes / kK / kK / kK;
        unit = QStringLiteral(" GB Bytes utilizados neste diretório. No total de ");
    } else {
        return QString();
    }
    return QStringLiteral("Exitem ") + platform::Format(value, QStringLiteral("##0.00")) + unit +
           QString::number(files) + QStringLiteral(" Arquivos.");
}

std::optional<SendCleanupSetting> LoadCleanup(db::Connection& cn) {
    db::Recordset rs = cn.Execute(QStringLiteral("select pa_LimpEnvia_tempo,pa_LimpEnvia_Ativo from parametros"));
    if (rs.Eof()) return std::nullopt;
    auto text = [](const platform::Value& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToString(); };
    // The fields come in select order, months first and flag second. The flag is compared
    // untrimmed, so a padded or lower-case "S" reads as inactive.
    return SendCleanupSetting{text(rs.Field(1)) == QLatin1String("S"), text(rs.Field(0))};
}

QStringList CleanupMonths() {
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << QString::number(m);
    return months;
}

std::optional<QString> CheckCleanup(bool active, const QString& months) {
    // Text is compared, not numbers: "3" passes, while "03" and "13" are refused. When inactive,
    // any text passes.
    if (active && !CleanupMonths().contains(months)) return kCleanupPeriodMissing;
    return std::nullopt;
}

void SaveCleanup(db::Connection& cn, bool active, const QString& months) {
    cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_LimpEnvia_Ativo = ?, pa_LimpEnvia_tempo = ?"),
                       {active ? QStringLiteral("S") : QStringLiteral("N"), months});
}

} // namespace schedules
