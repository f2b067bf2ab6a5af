#pragma once
// The fixed-width interchange file for the back-office system: one "000" header record,
// then per insured party a "037" group record followed by one "038" record per document.
// Windows-1252, one record per line ended by CR LF; widths count characters of the
// Windows-1252 text. The file is written as <stamp>_<pid>.tmp, a name no other run can
// take, and renamed to <stamp>.dat (or <stamp>1.dat, <stamp>2.dat, ...: the first name
// free, an existing file is never replaced) once complete and its documents are marked.

#include "ExclusiveFile.h"
#include "Recordset.h"
#include "Value.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <array>
#include <vector>

namespace cnvdoc {

// What sets the two builds apart.
struct DocumentLayout {
    const char* program;
    int lastField;                      // the "038" record holds fields 1..lastField
    bool cancelledValueIsOneHundredth;  // field 19 of a cancelled document
    bool readsDamages;                  // av_avarias is read and fields 40 to 43 loaded
};
// Both builds read av_data_emissao: the selection and the marks use it.
inline constexpr DocumentLayout kCurrentLayout{"P_Cnv-MERVAN-03", 43, true, true};
inline constexpr DocumentLayout kVersion10Layout{"P_Cnv-MERVAN-02", 39, false, false};

// The documents' identity as stored, for the marks and the messages.
struct DocumentKey {
    platform::Value cxpostal, cgc, serie, numero, filial, dataEmissao, tipoDocto;
    QString Text() const;  // "<serie>/<numero> <cxpostal><cgc>" for messages
};

// The values loaded from one document row: fields 2 to 43 of its "038" record (index =
// field number; fields not loaded are empty), the five coverage columns and the mailbox
// id of the "037" record (as stored: untrimmed).
struct DocumentFields {
    std::array<QString, 44> field;
    QString rr, rctrcvi, rctrc, rcfdc, rctac, cxpostal;
    QString key;  // av_cxpostal followed by av_cgc, as stored
    DocumentKey id;
};

// The three insured-party values of the "037" record.
struct PartyFields {
    QString insurerCnpj, fantasy, code;
};

// The averbacao columns that a document's records are made of in the layout, for the
// selection.
QStringList DocumentColumns(const DocumentLayout& layout);

// CarregaCampos: loads the current row of a document selection. The columns are found
// by name once, when the reader is made. A value that the layout cannot hold at its
// width (an amount that is negative or has more than 13 integer digits, a date column
// that is no date) raises AppError naming the document.
class DocumentReader {
public:
    DocumentReader(const db::Recordset& rows, const DocumentLayout& layout);
    DocumentFields Load(const QString& widthIndicator) const;

private:
    platform::Value At(int column) const { return rows_[index_[column]]; }
    const db::Recordset& rows_;
    const DocumentLayout& layout_;
    std::vector<int> index_;
};
DocumentFields LoadDocumentFields(const db::Recordset& row, const DocumentLayout& layout,
                                  const QString& widthIndicator);
// CarregaCamposBasicos: from the insured party's segurados row and the current document.
PartyFields LoadPartyFields(const db::Recordset& party, const db::Recordset& document);

// The records, without their line end.
QString Record000(const QDateTime& now);
QString Record037(const PartyFields& party, const DocumentFields& firstDocument,
                  const QString& widthIndicator);
QString Record038(const DocumentFields& document, const DocumentLayout& layout,
                  const QString& widthIndicator);

// The value rules, exposed for the tests.
// Amount: 15 digits, the last two the hundredths; null gives zeros. False when the value
// has no such form (negative, more than 13 integer digits, no number).
bool FormatAmount(const platform::Value& value, QString* out);
// Date as DDMMYY; null or empty gives an empty text. False when the value is no date.
bool FormatDdMmYy(const platform::Value& value, QString* out);
// The number that the leading digits of the trimmed text spell, zero-filled and cut to
// its last 6 digits for the indicator "6", 9 otherwise.
QString FormatDocumentNumber(const QString& trimmed, const QString& widthIndicator);

// The names of a pass's file: <folder><stamp>_<pid>.tmp while written; the final
// candidates <folder><stamp>.dat, then <stamp>1.dat, <stamp>2.dat, ...
QString TempFileName(const QString& folder, const QDateTime& opened, qint64 pid);
QString FinalCandidate(const QString& stem, int n);  // stem: <folder><stamp>
// The stem of a temporary name of either form (<stamp>.tmp, <stamp>_<pid>.tmp).
QString StemOfTempName(const QString& tempName);
// Gives a complete temporary file its final name; returns it.
QString GiveFinalName(const QString& tempName);

// One interchange file of one pass.
class InterchangeFile {
public:
    // AbreArquivoDestino: creates the pass's temporary file (exclusively: a file of the
    // name that a dead run left is removed first, one that a live run holds is an error).
    void Open(const QString& tempName);
    bool IsOpen() const { return file_.IsOpen(); }
    void WriteOutputLine(const QString& line);
    // The file complete and on the disk under its temporary name, closed.
    void Complete();
    // FechaArquivoDestino, after the documents are marked: the first free .dat name;
    // returns it.
    QString Finish();
    // Closes and deletes the temporary file (a failed pass, or one that brought nothing new).
    void Discard();
    // Closes the file, which stays (the empty file of an empty selection).
    void Abandon();
    const QString& TempName() const { return tempName_; }

private:
    cnv::ExclusiveFile file_;
    QString tempName_;
};

} // namespace cnvdoc
