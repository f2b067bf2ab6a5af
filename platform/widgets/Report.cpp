#include "Report.h"

#include "Format.h"
#include "NumberedError.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

QHash<QString, ReportClass>& Classes() {
    static QHash<QString, ReportClass> classes;
    return classes;
}

RecordedReports*& Recording() {
    static RecordedReports* current = nullptr;
    return current;
}

bool HasDisplay() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString p = QGuiApplication::platformName();
    return p != "offscreen" && p != "minimal";
}

QString CellText(const ReportColumn& c, const Value& v) {
    if (v.IsNull() || v.IsEmpty()) return QString();
    return c.format.isEmpty() ? v.ToString() : Format(v, c.format);
}

// The report's font: its lines in 9 points, or smaller where the columns need it.
QFont ReportFont(double points = 9) {
    QFont f("Helvetica");
    f.setPointSizeF(points);
    return f;
}

// The margins of a cell, in each column's width: half on each side, so that the texts of
// two columns stand about a blank apart.
int CellPad(QPagedPaintDevice& device) { return int(device.logicalDpiX() * 0.03) + 4; }

// A column of numbers: given a number format, or right-aligned without one (counts).
bool IsNumeric(const ReportColumn& c) {
    if (c.format.contains('#') || (c.format.contains('0') && !c.format.contains('d') && !c.format.contains('y')))
        return true;
    return c.format.isEmpty() && c.align == 2;
}

// The widest value a column may hold, as it is printed: the largest total of its format
// (a sum of amounts of numeric 11,2), a date of its format, or what the column names.
QString WidestSample(const ReportColumn& c) {
    if (!c.widest.isEmpty()) return c.widest;
    if (IsNumeric(c)) return c.format.isEmpty() ? QString("9999999") : Format(Value(9999999999.99), c.format);
    if (!c.format.isEmpty()) return Format(Value(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 58))), c.format);
    return QString();
}

// A column's widths in device units, with the cell's margins: the least it takes (its
// header and its widest value whole, in bold, as the headings and totals lines are) and
// the room it would like (a text column's longest value as well: measured in the rows
// held in memory, else as many capital letters as the column holds characters).
struct ColumnWidths {
    QList<int> least, wanted;
    int pad = 0;  // the cell's margins, in each width
};
ColumnWidths MeasureColumns(QPagedPaintDevice& device, const ReportLayout& layout, const ReportRows& rows,
                            double points = 9) {
    QFont bold = ReportFont(points);
    bold.setBold(true);
    const QFontMetrics fb(bold, &device), fm(ReportFont(points), &device);
    const int pad = CellPad(device);
    const int capital = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) + 25) / 26;
    ColumnWidths out;
    out.pad = pad;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const ReportColumn& c = layout.columns[i];
        int w = fb.horizontalAdvance(c.header);
        const QString sample = WidestSample(c);
        if (!sample.isEmpty()) w = std::max(w, fb.horizontalAdvance(sample));
        const bool text = !IsNumeric(c) && c.format.isEmpty();
        int want = 0;
        const int field = rows.fields.indexOf(c.field);
        if (field >= 0)
            for (const QList<Value>& r : rows.rows) {
                if (field >= r.size()) continue;
                if (text) want = std::max(want, fm.horizontalAdvance(CellText(c, r[field])));
                else w = std::max(w, fb.horizontalAdvance(CellText(c, r[field])));
            }
        if (text && rows.rows.isEmpty() && c.chars > 0) want = capital * c.chars;
        // A number is drawn at its cell's right: the room beside it keeps it apart from the
        // number or text on its left.
        const int apart = IsNumeric(c) ? int(device.logicalDpiX() * 0.04) : 0;
        out.least << w + pad + apart;
        out.wanted << std::max(w, want) + pad + apart;
    }
    return out;
}

int Sum(const QList<int>& widths) {
    int sum = 0;
    for (int w : widths) sum += w;
    return sum;
}

int PageWidth(QPagedPaintDevice& device) { return device.width() - 2 * int(device.logicalDpiY() * 0.5); }

// A column of plain text, which may be cut with a mark; numbers, dates and the values whose
// widest form the column names (a company number) are always shown whole.
bool Shrinks(const ReportColumn& c) { return !IsNumeric(c) && c.format.isEmpty() && c.widest.isEmpty(); }

// The columns' widths on a line of `width`: each as wide as it would like and the room
// left shared by the columns' weights; short of that, each its least width and the room
// left shared evenly by the text columns that lack some; short even of that, the plain text
// columns give up width (their values are then cut with a mark) and the others keep theirs.
QList<int> LayColumns(const ReportLayout& layout, const ColumnWidths& m, int width) {
    QList<int> widths = m.wanted;
    const int wanted = Sum(m.wanted), least = Sum(m.least);
    if (wanted <= width) {
        double weights = 0;
        for (const ReportColumn& c : layout.columns) weights += c.width;
        const int room = width - wanted;
        for (int i = 0; i < widths.size(); ++i)
            widths[i] += weights > 0 ? int(room * layout.columns[i].width / weights) : 0;
    } else if (least <= width) {
        // The room is shared out evenly: a column that lacks less than its share gets what it
        // lacks, and what it leaves goes to the others.
        widths = m.least;
        QList<int> short_;
        for (int i = 0; i < widths.size(); ++i)
            if (m.wanted[i] > m.least[i]) short_ << i;
        int room = width - least;
        for (bool gave = true; gave && !short_.isEmpty();) {
            gave = false;
            const int share = room / int(short_.size());
            for (int k = 0; k < short_.size();) {
                const int i = short_[k], lack = m.wanted[i] - widths[i];
                if (lack > share) {
                    ++k;
                    continue;
                }
                widths[i] += lack;
                room -= lack;
                short_.removeAt(k);
                gave = true;
            }
        }
        for (int i : short_) widths[i] += room / int(short_.size());
    } else {
        int fixed = 0;
        for (int i = 0; i < widths.size(); ++i)
            if (!Shrinks(layout.columns[i])) fixed += m.least[i];
        // What the plain text columns give up comes from their texts, not from their margins.
        int shrinking = 0;
        for (int i = 0; i < widths.size(); ++i)
            if (Shrinks(layout.columns[i])) ++shrinking;
        const int room = width - fixed - shrinking * m.pad, texts = least - fixed - shrinking * m.pad;
        const double scale = texts > 0 ? std::max(0.0, double(room) / double(texts)) : 1.0;
        for (int i = 0; i < widths.size(); ++i)
            widths[i] = Shrinks(layout.columns[i]) ? m.pad + int((m.least[i] - m.pad) * scale) : m.least[i];
    }
    return widths;
}

// Draws page after page on one painter.
class Drawer {
public:
    Drawer(QPagedPaintDevice& device, const ReportLayout& layout, const ReportRows& rows, Progress* progress)
        : device_(device), layout_(layout), p_(&device), progress_(progress) {
        const double dpi = device.logicalDpiY();
        margin_ = int(dpi * 0.5);
        width_ = device.width() - 2 * margin_;
        bottom_ = device.height() - margin_;
        pad_ = CellPad(device);
        // Columns that need more than the page even at their least take a smaller font, down
        // to 7 points.
        double points = 9;
        ColumnWidths measured = MeasureColumns(device, layout, rows, points);
        while (Sum(measured.least) > width_ && points > 7) {
            points -= 0.5;
            measured = MeasureColumns(device, layout, rows, points);
        }
        body_ = ReportFont(points);
        p_.setFont(body_);
        line_ = QFontMetrics(ReportFont(), &device).height() + int(dpi * 0.03);
        const QList<int> widths = LayColumns(layout, measured, width_);
        int x = margin_;
        for (int w : widths) {
            lefts_ << x;
            widths_ << w;
            x += w;
        }
        StartPage();
    }
    // A row of cells; with `span`, a cell runs on over the empty cells after it (a totals
    // line's label).
    void Row(const QStringList& cells, bool bold = false, bool span = false) {
        NeedLines(1);
        QFont f = p_.font();
        f.setBold(bold);
        p_.setFont(f);
        for (int i = 0; i < cells.size() && i < lefts_.size(); ++i) {
            int width = widths_[i];
            if (span && !cells[i].isEmpty())
                for (int j = i + 1; j < lefts_.size() && (j >= cells.size() || cells[j].isEmpty()); ++j) width += widths_[j];
            Cell(QRect(lefts_[i] + pad_ / 2, y_, width - pad_, line_), layout_.columns[i], cells[i]);
        }
        f.setBold(false);
        p_.setFont(f);
        y_ += line_;
    }
    void Caption(const QString& text) {
        NeedLines(2);
        QFont f = p_.font();
        f.setBold(true);
        p_.setFont(f);
        p_.drawText(QRect(margin_, y_, width_, line_), Qt::AlignVCenter | Qt::AlignLeft, text);
        f.setBold(false);
        p_.setFont(f);
        y_ += line_;
    }
    void Rule() { p_.drawLine(margin_, y_, margin_ + width_, y_); }
    int Finish() {
        Footer();
        p_.end();
        return page_;
    }

private:
    void NeedLines(int n) {
        if (y_ + n * line_ <= bottom_ - line_) return;
        Footer();
        device_.newPage();
        StartPage();
    }
    void StartPage() {
        ++page_;
        if (progress_) progress_->Status(QString("Página %1").arg(page_));
        y_ = margin_;
        QFont f = p_.font();
        f.setPointSize(13);
        f.setBold(true);
        p_.setFont(f);
        const int titleHeight = QFontMetrics(f, &device_).height();
        p_.drawText(QRect(margin_, y_, width_, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, layout_.title);
        y_ += titleHeight;
        p_.setFont(ReportFont());
        for (const QString& l : layout_.headingLines) {
            p_.drawText(QRect(margin_, y_, width_, line_), Qt::AlignLeft | Qt::AlignVCenter, l);
            y_ += line_;
        }
        y_ += line_ / 2;
        QStringList heads;
        for (const ReportColumn& c : layout_.columns) heads << c.header;
        f = body_;
        f.setBold(true);
        p_.setFont(f);
        for (int i = 0; i < heads.size(); ++i)
            Cell(QRect(lefts_[i] + pad_ / 2, y_, widths_[i] - pad_, line_), layout_.columns[i], heads[i]);
        f.setBold(false);
        p_.setFont(f);
        y_ += line_;
        Rule();
        y_ += 2;
    }
    // One line of a cell, never wrapped: a plain text wider than its cell is cut with a mark;
    // a number, a date or a company number is drawn whole (its column is as wide as its
    // widest value).
    void Cell(const QRect& r, const ReportColumn& c, const QString& text) {
        const QFontMetrics fm(p_.font(), &device_);
        QString shown = text;
        if (Shrinks(c) && fm.horizontalAdvance(text) > r.width())
            shown = fm.elidedText(text, Qt::ElideRight, r.width());
        p_.drawText(r, Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::Alignment(c.align), shown);
    }
    void Footer() {
        p_.drawText(QRect(margin_, bottom_ - line_, width_, line_), Qt::AlignRight | Qt::AlignVCenter,
                    QString("Página %1").arg(page_));
    }

    QPagedPaintDevice& device_;
    const ReportLayout& layout_;
    QPainter p_;
    Progress* progress_;
    QFont body_;
    int margin_ = 0, width_ = 0, bottom_ = 0, line_ = 0, y_ = 0, page_ = 0, pad_ = 0;
    QList<int> lefts_, widths_;
};

} // namespace

Value ReportRows::At(int row, const QString& field) const {
    const int i = fields.indexOf(field);
    return (i >= 0 && row >= 0 && row < rows.size() && i < rows[row].size()) ? rows[row][i] : Value();
}

bool ReportNeedsLandscape(QPagedPaintDevice& device, const ReportLayout& layout, const ReportRows& rows) {
    const int need = Sum(MeasureColumns(device, layout, rows).wanted);
    const bool landscape = device.pageLayout().orientation() == QPageLayout::Landscape;
    const int portrait = landscape ? device.height() - 2 * int(device.logicalDpiY() * 0.5) : PageWidth(device);
    return need > portrait;
}

int DrawReport(QPagedPaintDevice& device, const ReportLayout& layout, const ReportRows& rows, Progress* progress) {
    Drawer d(device, layout, rows, progress);
    QStringList levels;  // the group fields, outermost first
    QStringList captions;
    if (!layout.groupField.isEmpty()) {
        levels << layout.groupField;
        captions << layout.groupCaption;
    }
    if (!layout.subGroupField.isEmpty()) {
        levels << layout.subGroupField;
        captions << layout.subGroupCaption;
    }
    QList<int> columnOf;
    for (const ReportColumn& c : layout.columns) columnOf << rows.fields.indexOf(c.field);
    QList<int> levelOf;
    for (const QString& f : levels) levelOf << rows.fields.indexOf(f);
    const bool totals = !layout.totalFields.isEmpty() || layout.countInTotals;

    struct Sums {
        QHash<QString, double> values;
        qint64 count = 0;
        void Add(const Sums& o) {
            for (auto it = o.values.cbegin(); it != o.values.cend(); ++it) values[it.key()] += it.value();
            count += o.count;
        }
    };
    const auto totalsLine = [&](const QString& label, const Sums& sums) {
        QString text = label;
        if (layout.countInTotals) text += QString(" (%1)").arg(sums.count);
        QStringList cells;
        for (int i = 0; i < layout.columns.size(); ++i) {
            const ReportColumn& c = layout.columns[i];
            if (layout.totalFields.contains(c.field)) cells << CellText(c, Value(sums.values.value(c.field)));
            else cells << (i == 0 ? text : QString());
        }
        d.Row(cells, true, true);
    };
    QList<Sums> open;        // the sums of each open group level
    QStringList openValues;  // the value of each open group level
    Sums report;
    qint64 count = 0;
    const auto close = [&](int fromLevel) {
        while (open.size() > fromLevel) {
            const int level = open.size() - 1;
            if (totals) totalsLine("Total " + openValues[level], open[level]);
            if (level > 0) open[level - 1].Add(open[level]);
            else report.Add(open[level]);
            open.removeLast();
            openValues.removeLast();
        }
    };
    const ReportRowSink sink = [&](const QList<Value>& row) {
        const auto at = [&](int i) { return i >= 0 && i < row.size() ? row[i] : Value(); };
        int changed = open.size();
        for (int l = 0; l < levels.size() && l < open.size(); ++l)
            if (at(levelOf[l]).ToString() != openValues[l]) { changed = l; break; }
        close(changed);
        for (int l = open.size(); l < levels.size(); ++l) {
            const QString g = at(levelOf[l]).ToString();
            d.Caption(captions[l] + g);
            open.append(Sums());
            openValues << g;
        }
        Sums& into = open.isEmpty() ? report : open.last();
        QStringList cells;
        for (int i = 0; i < layout.columns.size(); ++i) {
            const ReportColumn& c = layout.columns[i];
            const Value v = at(columnOf[i]);
            if (!layout.totalsOnly) cells << CellText(c, v);
            if (layout.totalFields.contains(c.field)) into.values[c.field] += v.ToDouble();
        }
        ++into.count;
        ++count;
        if (!layout.totalsOnly) d.Row(cells);
        if (progress) progress->Step(count, 0);
    };
    if (rows.stream) rows.stream(sink);
    else
        for (const QList<Value>& r : rows.rows) sink(r);
    close(0);
    if (totals) {
        d.Rule();
        totalsLine("Total geral", report);
    }
    d.Row({QString("%1 registro(s)").arg(count)}, false, true);
    return d.Finish();
}

int WriteReportPdf(const QString& file, const ReportLayout& layout, const ReportRows& rows, Progress* progress) {
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setTitle(layout.title);
    if (ReportNeedsLandscape(writer, layout, rows)) writer.setPageOrientation(QPageLayout::Landscape);
    return DrawReport(writer, layout, rows, progress);
}

QString ReportRequest::TemplateName() const {
    QString name = reportFileName;
    name.replace('\\', '/');
    return QFileInfo(name).fileName();
}

void RegisterReport(const QString& templateName, ReportClass reportClass) {
    Classes().insert(templateName.toLower(), std::move(reportClass));
}

QString ReportTemplateFor(const QString& name, bool postgreSql) { return postgreSql ? name : "S_" + name; }

void ReportControl::PrintReport() {
    if (RecordedReports* r = Recording()) {
        r->runs_.append(request);
        return;
    }
    const auto it = Classes().constFind(request.TemplateName().toLower());
    if (it == Classes().constEnd()) throw NumberedError(20504, "Não é possível abrir o relatório " + request.TemplateName());
    ReportLayout layout;
    ReportRows rows;
    (*it)(request, layout, rows);
    if (layout.title.isEmpty()) layout.title = request.windowTitle;
    if (request.destination == crptToFile && !request.printFileName.isEmpty()) {
        lastPdf_ = request.printFileName;
    } else {
        QTemporaryFile tmp(QDir::tempPath() + "/mervan-report-XXXXXX.pdf");
        tmp.setAutoRemove(false);
        if (!tmp.open()) throw NumberedError(20507, "Não é possível criar o arquivo do relatório");
        lastPdf_ = tmp.fileName();
    }
    pages_ = WriteReportPdf(lastPdf_, layout, rows, progress_);
    if (!HasDisplay() || !preview_) return;
    if (request.destination == crptToWindow) {
        QPrintPreviewDialog preview;
        preview.setWindowTitle(request.windowTitle.isEmpty() ? layout.title : request.windowTitle);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* printer) {
                             if (ReportNeedsLandscape(*printer, layout, rows))
                                 printer->setPageOrientation(QPageLayout::Landscape);
                             DrawReport(*printer, layout, rows);
                         });
        preview.exec();
    } else if (request.destination == crptToPrinter) {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        if (ReportNeedsLandscape(printer, layout, rows)) printer.setPageOrientation(QPageLayout::Landscape);
        if (dialog.exec() == QDialog::Accepted) DrawReport(printer, layout, rows);
    }
}

RecordedReports::RecordedReports() : previous_(Recording()) { Recording() = this; }
RecordedReports::~RecordedReports() { Recording() = previous_; }

} // namespace platform
