#pragma once
// The lines of the endorsement report: the header block with the column titles
// (WriteReportHeader), the detail line of one document (WriteDetailLine) and the totals
// block of one client (InicializaTotais, AtualizaTotais, WriteReportTotals). Each block is
// one text; the writer ends it with CR LF (WriteOutputLine).

#include "ReportBuild.h"
#include "ReportDocument.h"

#include <QDateTime>
#include <QString>
#include <array>

namespace cnvrpt {

// The column titles of a build, in order.
QStringList ColumnTitles(Build build);

// The header block: `dataInicial` and `dataFinal` as "dd/mm/yyyy", `now` for "Emitido em:".
QString ReportHeader(Build build, const QString& dataInicial, const QString& dataFinal, const ReportClient& client,
                     const QDateTime& now);

// The detail line of one document. A CR or LF inside a text field is written as a blank.
// AppendDetailLine writes it in Windows-1252 ("?" for a character it has no code for) at
// the end of `cp1252`, the report file's buffer, without its line end.
QString DetailLine(Build build, const ReportDocument& d);
void AppendDetailLine(QByteArray& cp1252, Build build, const ReportDocument& d);

// The number an amount field reads as: its leading numeric part ("." the decimal mark,
// an empty or non-numeric text 0).
double AmountValue(const QString& field);

// The running sums of one client: nine amounts (the current and Novo builds) or three
// (the Excel build) over the client, five branches and two merchandise kinds.
class ReportTotals {
public:
    explicit ReportTotals(Build build) : build_(build) { InicializaTotais(); }
    void InicializaTotais();
    void AtualizaTotais(const ReportDocument& d);
    // The totals block, as one text beginning with CR LF.
    QString WriteReportTotals() const;

    enum Group { Client, Branch21, Branch44, Branch54, Branch55, Branch58, General, Specific, kGroups };
    // The sums of a group, in the order of the totals line.
    const std::array<double, 9>& Sums(Group g) const { return sums_[g]; }

private:
    // AmountValue of the amount field in the given place of the totals line, kept while
    // the document keeps that field's text.
    double Amount(int at, const QString& field);

    Build build_;
    std::array<std::array<double, 9>, kGroups> sums_{};
    struct Parsed {
        QString field;
        double value = 0;
        bool valid = false;
    };
    std::array<Parsed, 9> parsed_;
};

} // namespace cnvrpt
