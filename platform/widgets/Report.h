#pragma once
// Report output in place of the report engine and its templates. Each template the windows
// name is a report class of the suite, registered under the template's file name: given
// the report control's settings it says what to print (a layout and its rows), and the
// layer draws it to PDF with QPdfWriter and QPainter (page heading, column headings, rows,
// group headings with their totals, report totals, page numbers). The control's
// destination picks where it goes: the window (a print preview when a display exists,
// else the PDF file alone), the printer, or a file.
//
// Tests see what was asked through RecordedReports, which keeps the runs and draws nothing.

#include "Progress.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;

namespace platform {

enum ReportDestination { crptToWindow = 0, crptToPrinter = 1, crptToFile = 2 };

struct ReportColumn {
    QString header;
    QString field;
    double width = 1;                 // relative to the other columns
    int align = 1;                    // 1 left, 2 right, 4 centre (Qt's horizontal flags)
    QString format = {};              // a Format pattern ("#,##0.00", "dd/mm/yyyy"), or none
    QString widest = {};              // the widest value the column may hold (a full CNPJ),
                                      // when neither its format nor its header tells
    int chars = 0;                    // a text column's longest value in characters: the
                                      // room it would like (held rows are measured instead)
};

struct ReportLayout {
    QString title;
    QStringList headingLines;         // under the title on every page
    QList<ReportColumn> columns;
    QString groupField;               // rows with the same value form a group (rows come sorted)
    QString groupCaption;             // "Grupo: " before the group's value
    QString subGroupField;            // a second level inside each group (rows come sorted)
    QString subGroupCaption;
    QStringList totalFields;          // summed per group and for the report
    bool countInTotals = false;       // the totals lines also give their number of rows
    bool totalsOnly = false;          // groups and totals without the rows themselves
};

// The rows of a report: held in `rows`, or, for a large report, given one by one by
// `stream` (a forward row set walked once per drawing, so memory stays flat in rows).
using ReportRowSink = std::function<void(const QList<Value>& row)>;
struct ReportRows {
    QStringList fields;
    QList<QList<Value>> rows;
    std::function<void(const ReportRowSink& sink)> stream;
    Value At(int row, const QString& field) const;
};

// Draws the report page by page, telling the progress each row drawn (Step(rows, 0)) and
// each page begun (Status "Página n"); returns the number of pages.
int DrawReport(QPagedPaintDevice& device, const ReportLayout& layout, const ReportRows& rows,
               Progress* progress = nullptr);
// True when the columns, each as wide as its header and the widest value it may hold (a
// text column as its longest value), need more than the width of a portrait page of the
// device: the report is then drawn on landscape pages.
bool ReportNeedsLandscape(QPagedPaintDevice& device, const ReportLayout& layout, const ReportRows& rows);
// Draws it into a PDF file (landscape where the columns need it); returns the number of
// pages.
int WriteReportPdf(const QString& file, const ReportLayout& layout, const ReportRows& rows,
                   Progress* progress = nullptr);

// The report control's settings for one run.
struct ReportRequest {
    QString reportFileName;           // the template path ("rpt\\S_segurados.rpt")
    QString selectionFormula;
    QStringList formulas;             // "name='value'" by index
    QStringList sortFields;           // "+{table.field}" by index
    QString connect;                  // "DSN=...;UID=...;PWD=..." (never logged)
    int destination = crptToWindow;
    QString printFileName;            // the file of crptToFile
    QString windowTitle;
    // The template's file name without its folder ("S_segurados.rpt").
    QString TemplateName() const;
};

// A report class: fills the layout and the rows for the request (a failure is thrown).
using ReportClass = std::function<void(const ReportRequest& request, ReportLayout& layout, ReportRows& rows)>;
// Registers the class under a template file name (compared without regard to case).
void RegisterReport(const QString& templateName, ReportClass reportClass);
// The template of a report for the database kind: the name itself on PostgreSQL, with
// "S_" before it on every other kind.
QString ReportTemplateFor(const QString& name, bool postgreSql);

// The report control: settings, then PrintReport. A template with no report class, or a
// class that fails, raises NumberedError (20504 "Não é possível abrir o relatório" / the
// class's own error).
class ReportControl {
public:
    ReportRequest request;
    // Clears every setting of an earlier run.
    void Reset() { request = ReportRequest(); }
    void PrintReport();
    // The PDF the last run wrote (the file of crptToFile, a temporary file otherwise).
    QString LastPdf() const { return lastPdf_; }
    int LastPageCount() const { return pages_; }
    // Told of the drawing's rows and pages (none by default).
    void SetProgress(Progress* progress) { progress_ = progress; }
    // The preview window is shown only with a display; false keeps it from opening even
    // then (the file alone is written).
    void SetPreview(bool preview) { preview_ = preview; }

private:
    Progress* progress_ = nullptr;
    bool preview_ = true;
    QString lastPdf_;
    int pages_ = 0;
};

// While it lives, PrintReport records every run (the request as it was when run) and
// draws nothing.
class RecordedReports {
public:
    RecordedReports();
    ~RecordedReports();
    RecordedReports(const RecordedReports&) = delete;
    RecordedReports& operator=(const RecordedReports&) = delete;
    const QList<ReportRequest>& Runs() const { return runs_; }

private:
    friend class ReportControl;
    QList<ReportRequest> runs_;
    RecordedReports* previous_;
};

} // namespace platform
