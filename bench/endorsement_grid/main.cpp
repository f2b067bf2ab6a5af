// The endorsement grid window offscreen over the endorsements that one national search
// finds on PostgreSQL (realistic widths, about 5% nulls, 1% of the rows in pairs that share
// the document key with a null branch, code tables filled), at 100,000 and 1,000,000 rows,
// each size in a child process of its own so that its memory is its own:
//  - the first screen (20 rows formatted, shown before the count) and the count after it,
//    the window opened three times;
//  - a jump to the last row and to random rows, a re-sort by "Embarque" (Desc), a find of
//    a carrier near the end from the top ("Localizar" in the database) and the grid placed
//    at it, a find of the same row by its amount (the whole cell), each beside psql running
//    the very statements the window ran for it (the count and first block of the new order
//    for the re-sort), a find of the row by its day kept as text (the cells formed by the
//    window), of a text every row holds from the middle and of the carrier in every column;
//    what can be done again is done three times, the median taken;
//  - page-down from the middle: 300 presses at the keyboard's repeat rate, p50 / p95 / max;
//  - a full read of the result block by block on a connection of its own: rows read,
//    distinct rows (each exactly once, the key pairs across block borders), time.
// The table rows of bench/run-all, at the last size (the largest by default): the aims set for the grid at
// 1,000,000 rows as times against them (first screen under 50 ms, page-down p95 under
// 20 ms and max under 100 ms, find and the grid placed at the row found under 1 s), and
// each figure beside psql's for the same statements as a reference without an aim.
// Usage: bench_endorsement_grid [rows...]   (default 100000 1000000)

#include "BenchSupport.h"
#include "EndorsementBrowser.h"
#include "EndorsementRows.h"
#include "Globals.h"
#include "InlineStatement.h"
#include "InstalledDb.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "frmAverbaGeral2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

using endorsements::BrowseRecordset;
using endorsements::EndorsementFindCondition;
using endorsements::EndorsementRowContext;
using endorsements::GridQueryDone;
using endorsements::SearchCondition;
using endorsements::frmAverbaGeral2;

namespace {

const QString kBox = "40011111", kCgc = "11111111000111";
const QString kSought = "ACHADO NO FIM";
const QString kSoughtAmount = "987654321.5";  // the same row's amount, as the grid writes it
constexpr int kTransport = 28;  // grid column of av_Transportadora
constexpr int kValue = 17;      // grid column of av_valor
constexpr int kChancela = 10;   // grid column of av_data_chancela

// Rows from..to. The document key comes from h: a row whose g ends in 01 (of 200) takes
// the key of the row before it, and both have no branch: pairs the unique index allows.
void Fill(db::Connection& cn, qint64 from, qint64 to) {
    cn.SetCommandTimeout(0);
    cn.ExecuteNonQuery(QStringLiteral(
        "insert into averbacao (av_serie, av_numero, av_cgc, av_cxpostal, av_cxpostalcgc, av_data_emissao, av_filial, "
        "av_tipo_docto, av_dt_emb, av_hora_emb, av_valor, av_frete, av_transportadora, av_status, av_ramo, av_tipo, "
        "av_tipo_movto, av_tipo_merc, av_origem, av_destino, av_data_inc, av_data_chancela, av_hora_chancela, "
        "av_usu_inc, av_cod_dan) "
        "select (h %% 7)::text, lpad(h::text, 12, '0'), '%1', '%2', '%2%1', "
        "date '2024-01-01' + (h %% 28)::int, case when g %% 200 in (0, 1) or g %% 20 = 0 then null else '01' end, "
        "(1 + h %% 3)::text, "
        "date '2024-01-01' + (g::bigint * 7919 %% 28)::int, '10:' || lpad((g %% 60)::text, 2, '0'), "
        "case when g %% 20 = 1 then null else (g %% 100000) / 100.0 end, (g %% 5000) / 10.0, "
        "'TRANSPORTADORA ' || (g %% 300), case when g %% 3 = 0 then 'S' else 'N' end, "
        "(array['21','54','55','44'])[1 + g %% 4], case when g %% 2 = 0 then 'W' else null end, '1', "
        "(1 + g %% 2)::text, 'SP', 'RJ', timestamp '2024-01-01 08:00' + (g %% 100000) * interval '1 minute', "
        "'05/01/24', '11:00', 'ANA', case when g %% 20 = 2 then null else lpad(g::text, 44, '3') end "
        "from (select g, case when g %% 200 = 1 then g - 1 else g end as h from generate_series(%3, %4) g) s")
                           .arg(kCgc, kBox).arg(from).arg(to).replace("%%", "%"));
}

double Ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Events until the row's cell is written (or 60 s): no sleeps, so short waits measure true.
bool WaitRow(platform::Grid& vs, int row) {
    QElapsedTimer t;
    t.start();
    while (vs.CellText(5, row).isEmpty()) {
        if (t.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

QStringList Inline(const QList<db::PagedStatement>& st) {
    QStringList out;
    for (const db::PagedStatement& s : st)
        if (!s.sql.isEmpty()) out << bench::InlineStatement(s);
    return out;
}

// The statements the last block read ran: the walk by keys (when it needed one) and the
// block's own, or its ranges (the last of them is kept; the block's first range is the
// statement itself when one range held it).
QList<db::PagedStatement> BlockStatements(const db::PagedRows& rows) {
    return {rows.LastSeekStatement(), rows.LastStatement()};
}

struct Figure {
    QString name;
    double window = 0;
    QStringList sql = {};  // what psql runs for the same work
    double psql = 0;
    QList<double> each = {};  // psql's time of each statement
};

void Print(const Figure& f) {
    if (f.psql > 0)
        std::printf("    %-40s window %9.2f ms   psql %9.2f ms   ratio %6.2f x\n", qPrintable(f.name), f.window, f.psql,
                    f.window / f.psql);
    else
        std::printf("    %-40s window %9.2f ms\n", qPrintable(f.name), f.window);
}

QString LoadAverage() {
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString("?");
}

// The figures a size's process hands back to the parent for the table rows: "name<TAB>value"
// lines, numbers in the C form.
void WriteFigure(QFile& out, const QString& name, double value) {
    out.write((name + '\t' + QString::number(value, 'f', 4) + '\n').toUtf8());
}

int Child(qint64 rows, const QString& figuresFile) {
    dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
    db::Connection& cn = db.Connection();
    cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cxpostal, sg_cgc_averbacao) values (?, ?, ?)",
                       {"Agro Sul", kBox, kCgc});
    Fill(cn, 1, rows);
    // The carrier sought: one row 50 rows before the end of the grid's order, with an amount
    // and a day of its own.
    cn.ExecuteNonQuery(QStringLiteral("update averbacao set av_transportadora = '%1', av_valor = %3, "
                                      "av_data_chancela = '31/12/99' where ctid = (select ctid from averbacao order by "
                                      "av_serie, av_numero, av_cgc, av_cxpostal, av_data_emissao, av_filial, "
                                      "av_tipo_docto, ctid offset %2 limit 1)")
                           .arg(kSought)
                           .arg(rows - 50)
                           .arg(kSoughtAmount));
    // As the scheduler's daily upkeep leaves the database: every table vacuumed and analysed.
    cn.ExecuteNonQuery("vacuum analyze");
    MainConnection.Open(db.ConnectionString());
    SearchCondition = "segurados.sg_cxpostal = averbacao.av_cxpostal and segurados.sg_cgc_averbacao = "
                      "averbacao.av_cgc and averbacao.av_cxpostal = '" + kBox + "'";

    QList<Figure> figures;
    // Opened three times (the median taken), each a window of its own over the same search.
    std::unique_ptr<frmAverbaGeral2> window;
    std::vector<double> firsts, counts;
    qint64 countKnownAtFirst = 0;
    for (int k = 0; k < 3; ++k) {
        if (window) window->Unload();
        window.reset();
        GridQueryDone = false;
        window = std::make_unique<frmAverbaGeral2>();
        window->resize(1075, 564);
        platform::Grid& vs = *window->VS;
        QElapsedTimer opened;
        opened.start();
        firsts.push_back(Ms([&] {
            window->ShowForm();
            WaitRow(vs, 20);
        }));
        countKnownAtFirst = std::max(countKnownAtFirst, BrowseRecordset->Rows().KnownCount());
        while (vs.MaxRows() != rows && opened.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        counts.push_back(double(opened.nsecsElapsed()) / 1e6);
        if (vs.MaxRows() != rows) std::fprintf(stderr, "grid rows %d, expected %lld\n", vs.MaxRows(), (long long)rows);
    }
    frmAverbaGeral2& w = *window;
    platform::Grid& vs = *w.VS;
    db::PagedRows* source = &BrowseRecordset->Rows();
    Figure first{"first screen (20 rows, before the count)", bench::Median(firsts)};
    first.sql = Inline({source->LastStatement()});
    Figure count{"count arrived (from the opening)", bench::Median(counts), Inline({source->CountStatement()})};
    figures << first << count;

    // Each jump to a block the grid has not read yet.
    Figure last{"jump to the last row"};
    last.window = Ms([&] {
        vs.SetActiveCell(5, vs.MaxRows());
        WaitRow(vs, vs.MaxRows());
    });
    last.sql = Inline(BlockStatements(*source));
    figures << last;

    // Three random rows: the median jump, beside psql running that jump's statements. Each
    // row in the middle of its block, so that the rows on screen are that block's alone
    // and the statements kept are the jump's (the walk by keys and the block).
    std::vector<std::pair<double, QStringList>> jumps;
    for (const double at : {0.6180339, 0.2763932, 0.8541020}) {
        const int random = int(rows * at) / 100 * 100 + 50;
        const double ms = Ms([&] {
            vs.SetActiveCell(5, random);
            WaitRow(vs, random);
        });
        jumps.push_back({ms, Inline(BlockStatements(*source))});
    }
    std::sort(jumps.begin(), jumps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    figures << Figure{"jump to a random row", jumps[1].first, jumps[1].second};

    // Page-down from the middle: each press until the active row's cells are written.
    const int middle = int(rows / 2);
    vs.SetActiveCell(5, middle);
    WaitRow(vs, middle);
    vs.setFocus();
    std::vector<double> presses;
    QStringList pageSql;
    // At the keyboard's repeat rate (a press every 33 ms, a key held down); the window
    // answers its events between presses, as it does for a person.
    for (int i = 0; i < 300; ++i) {
        const int before = vs.ActiveRow();
        QElapsedTimer pace;
        pace.start();
        const double ms = Ms([&] {
            QTest::keyClick(&vs, Qt::Key_PageDown);
            if (vs.ActiveRow() == before) vs.SetActiveCell(5, before + 19);
            WaitRow(vs, vs.ActiveRow());
        });
        presses.push_back(ms);
        while (pace.elapsed() < 33) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    pageSql = Inline({source->LastStatement()});

    // Find from the top in the carrier column (three times, the median taken), then the grid
    // placed at the row found (its block read once).
    vs.SetActiveCell(kTransport, 1);
    WaitRow(vs, 1);
    LocalizarOptions o;
    o.text = kSought;
    o.column = kTransport;
    o.matchCase = true;
    qint64 found = 0;
    std::vector<double> finds;
    for (int k = 0; k < 3; ++k) finds.push_back(Ms([&] { found = w.FindInDatabase(o, kTransport, 1).value_or(LocalizarHit{}).row; }));
    Figure find{"find near the end (from the top)", bench::Median(finds)};
    // The window's statements for a find from the top: the rows just after the start (the
    // column and the keys of the first 2,000 in the order), then the one over every row and
    // the count of the rows before the match.
    const auto nearLook = [&](Figure& f, int column, const db::ValueRow& after) {
        db::RowQuery cells = source->Query();
        cells.columns = w.ColumnSet().Field(column);
        db::PagedRows near(cn, cells, 2000, 1);
        near.RowsAfter(after, 2000);
        f.sql << bench::InlineStatement(near.LastStatement());
    };
    const auto psqlOfFind = [&](Figure& f, int column, const QString& text, bool whole) {
        EndorsementRowContext context;
        const auto match = EndorsementFindCondition(context, column, text, false, whole, source->SqlDialect());
        nearLook(f, column, {});
        const db::PagedStatement st = source->FirstAfterStatement({}, match->text, match->params);
        f.sql << bench::InlineStatement(st);
        db::Recordset rs = cn.Execute(st.sql, st.params, db::CursorKind::Static);
        if (!rs.Eof()) f.sql << bench::InlineStatement(source->CountBeforeStatement(rs.Row().mid(0, source->KeyCount())));
    };
    psqlOfFind(find, kTransport, o.text, false);
    Figure place{"  the grid placed at the row found"};
    place.window = Ms([&] {
        vs.SetActiveCell(kTransport, int(found));
        WaitRow(vs, int(found));
    });
    const QString foundText = vs.CellText(kTransport, int(found));
    // The same row by its amount, the whole cell, as the grid writes amounts.
    LocalizarOptions byValue = o;
    byValue.text = kSoughtAmount;
    byValue.column = kValue;
    byValue.wholeCells = true;
    qint64 foundByValue = 0;
    std::vector<double> valueFinds;
    for (int k = 0; k < 3; ++k)
        valueFinds.push_back(Ms([&] { foundByValue = w.FindInDatabase(byValue, kValue, 1).value_or(LocalizarHit{}).row; }));
    Figure findValue{"find an amount near the end (from the top)", bench::Median(valueFinds)};
    psqlOfFind(findValue, kValue, byValue.text, true);
    // And by its day kept as text: the cells of the column's values formed here, the rows of
    // the matching value found by one statement.
    LocalizarOptions byDay = byValue;
    byDay.text = vs.CellText(kChancela, int(found));  // as the grid shows it in this locale
    byDay.column = kChancela;
    qint64 foundByDay = 0;
    std::vector<double> dayFinds;
    for (int k = 0; k < 3; ++k)
        dayFinds.push_back(Ms([&] { foundByDay = w.FindInDatabase(byDay, kChancela, 1).value_or(LocalizarHit{}).row; }));
    Figure findDay{"find a day kept as text (from the top)", bench::Median(dayFinds)};
    // A text every row's carrier holds, from the middle: found in the rows just after it.
    LocalizarOptions common = o;
    common.text = "TRANSPORTADORA";
    qint64 foundCommon = 0;
    std::vector<double> commonFinds;
    for (int k = 0; k < 3; ++k)
        commonFinds.push_back(
            Ms([&] { foundCommon = w.FindInDatabase(common, kTransport, rows / 2).value_or(LocalizarHit{}).row; }));
    Figure findCommon{"find a common text (from the middle)", bench::Median(commonFinds)};
    {
        // The rows after the middle one (their last range), and the count before the match.
        const db::ValueRow middleKey = source->KeyOf(rows / 2 - 1);
        nearLook(findCommon, kTransport, middleKey);
        findCommon.sql << bench::InlineStatement(source->CountBeforeStatement(source->KeyOf(foundCommon)));
    }
    // The carrier in every column ("Todas as colunas"): one statement over all of them.
    LocalizarOptions everywhere = o;
    everywhere.thisColumnOnly = false;
    LocalizarHit foundEverywhere;
    std::vector<double> everywhereFinds;
    for (int k = 0; k < 3; ++k)
        everywhereFinds.push_back(Ms([&] { foundEverywhere = w.FindInDatabase(everywhere, 0, 1).value_or(LocalizarHit{}); }));
    Figure findEverywhere{"find in every column (from the top)", bench::Median(everywhereFinds)};
    figures << find << place << findValue << findDay << findCommon << findEverywhere;

    // Each re-sort reads the new order afresh (its blocks read before are not kept).
    std::vector<double> resorts;
    for (int k = 0; k < 3; ++k)
        resorts.push_back(Ms([&] {
            w.VS_Click(8, 0);
            w.GridBrowserToolbar(w.Toolbar1->Button("Desc"));
            vs.SetActiveCell(5, 1);
            WaitRow(vs, 20);
        }));
    Figure resort{"re-sort by Embarque (Desc)", bench::Median(resorts)};
    source = &BrowseRecordset->Rows();
    resort.sql = Inline({source->CountStatement(), source->LastStatement()});
    figures << resort;
    const int held = vs.HeldRowCount();
    const long peakKb = bench::SelfPeakKb();

    // A full read in the grid's first order, on a connection of its own, with each row's
    // own identity as its only column.
    db::RowQuery all = source->Query();
    all.columns = "cast(averbacao.ctid as varchar)";
    all.order = {};
    db::Connection reader;
    reader.SetCommandTimeout(0);
    reader.Open(db.ConnectionString());
    db::PagedRows full(reader, all);
    QSet<QString> seen;
    qint64 read = 0;
    const double fullMs = Ms([&] {
        for (qint64 r = 1;; r += 100) {
            const db::RowBlock b = full.Block(r, 100);
            for (const db::ValueRow& row : b.rows) seen.insert(row[0].ToString());
            read += b.rows.size();
            if (b.rows.size() < 100) break;
        }
    });
    const qint64 pairs = cn.Execute("select count(*) from averbacao where av_filial is null and av_numero in (select "
                                    "av_numero from averbacao group by av_serie, av_numero, av_cgc, av_cxpostal, "
                                    "av_data_emissao, av_tipo_docto having count(*) > 1)")
                             .Field(0)
                             .ToInt64();

    // psql: the same statements, each run twice, the second counted.
    QStringList script;
    for (const Figure& f : figures)
        for (const QString& s : f.sql) script << s << s;
    for (const QString& s : pageSql) script << s << s;
    QString text;
    for (const QString& s : script) text += s + ";\n";
    const std::vector<double> t =
        bench::PsqlStatementTimes({"-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U",
                                   db.Pg().User(), "-d", db.Pg().Name()},
                                  db.Pg().Password(), text);
    if (t.size() != size_t(script.size())) {
        std::fprintf(stderr, "psql gave %zu times for %lld statements\n", t.size(), (long long)script.size());
        return 1;
    }
    size_t k = 0;
    for (Figure& f : figures) {
        for (qsizetype i = 0; i < f.sql.size(); ++i, k += 2) {
            f.psql += t[k + 1];
            f.each << t[k + 1];
        }
    }
    double psqlPage = 0;
    for (qsizetype i = 0; i < pageSql.size(); ++i, k += 2) psqlPage += t[k + 1];

    std::printf("  %lld endorsements (load average %s)\n", static_cast<long long>(rows), qPrintable(LoadAverage()));
    for (const Figure& f : figures) Print(f);
    std::printf("    %-40s %s\n", "", countKnownAtFirst < 0 ? "(the count was not known yet)" : "(counted by the first block)");
    std::printf("    %-40s row %lld, \"%s\"; by its amount row %lld, by its day row %lld; in every column row %lld, "
                "column %d; a common text from the middle row %lld\n",
                "", static_cast<long long>(found), qPrintable(foundText), static_cast<long long>(foundByValue),
                static_cast<long long>(foundByDay), static_cast<long long>(foundEverywhere.row), foundEverywhere.column,
                static_cast<long long>(foundCommon));
    std::printf("    page-down from the middle, 300 presses 33 ms apart: p50 %.2f ms   p95 %.2f ms   max %.2f ms   "
                "(psql, a block's last range: %.2f ms)\n",
                Percentile(presses, 0.5), Percentile(presses, 0.95), Percentile(presses, 1.0), psqlPage);
    std::printf("    full read by blocks of 100: %lld rows read, %lld distinct, %lld expected, %lld rows in key pairs; "
                "%.0f ms\n",
                static_cast<long long>(read), static_cast<long long>(seen.size()), static_cast<long long>(rows),
                static_cast<long long>(pairs), fullMs);
    std::printf("    rows held by the grid: %d; peak memory of this size's process: %ld KiB\n", held, peakKb);
    std::printf("    statements:\n");
    for (const Figure& f : figures)
        for (qsizetype i = 0; i < f.sql.size(); ++i)
            std::printf("      [%s, psql %.2f ms] %s\n", qPrintable(f.name.trimmed()), f.each.value(i),
                        qPrintable(f.sql[i].left(400)));
    std::fflush(stdout);
    QFile out(figuresFile);
    if (!figuresFile.isEmpty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        WriteFigure(out, "first", first.window);
        WriteFigure(out, "p95", Percentile(presses, 0.95));
        WriteFigure(out, "max", Percentile(presses, 1.0));
        WriteFigure(out, "find", find.window + place.window);
        WriteFigure(out, "findValue", findValue.window);
        WriteFigure(out, "findDay", findDay.window);
        WriteFigure(out, "findEverywhere", findEverywhere.window);
        WriteFigure(out, "findCommon", findCommon.window);
        for (const Figure& f : figures)
            if (f.psql > 0) WriteFigure(out, "psql:" + f.name.trimmed(), f.window / f.psql);
        WriteFigure(out, "peak", double(peakKb));
    }
    window->Unload();
    window.reset();
    MainConnection.Close();
    return 0;
}

// The table rows from the figures of the last size (and the peak memory of the first beside
// it when more than one size ran).
void PrintRows(qint64 rows, const QString& figuresFile, long smallKb, long largeKb) {
    QFile in(figuresFile);
    if (!in.open(QIODevice::ReadOnly)) return;
    QList<QPair<QString, double>> got;
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() == 2) got.append({QString::fromUtf8(f[0]), f[1].toDouble()});
    }
    auto value = [&](const QString& name) {
        for (const auto& [n, v] : got)
            if (n == name) return v;
        return 0.0;
    };
    const QString at = QStringLiteral(" (%1 rows)").arg(rows);
    const QString none = QStringLiteral("(none: time against the aim)");
    bench::PrintRow("endorsement_grid", "first screen / 50 ms" + at, none, value("first") / 50, 1, smallKb, largeKb);
    bench::PrintRow("endorsement_grid", "page-down p95 / 20 ms" + at, none, value("p95") / 20, 1, smallKb, largeKb);
    bench::PrintRow("endorsement_grid", "page-down max / 100 ms" + at, none, value("max") / 100, 1, smallKb, largeKb);
    bench::PrintRow("endorsement_grid", "find near the end, grid placed / 1 s" + at, none, value("find") / 1000, 1,
                    smallKb, largeKb);
    bench::PrintRow("endorsement_grid", "find an amount near the end / 1 s" + at, none, value("findValue") / 1000, 1,
                    smallKb, largeKb);
    bench::PrintRow("endorsement_grid", "find a day kept as text / 1 s" + at, none, value("findDay") / 1000, 1, smallKb,
                    largeKb);
    bench::PrintRow("endorsement_grid", "find a common text from the middle / 1 s" + at, none,
                    value("findCommon") / 1000, 1, smallKb, largeKb);
    // Every column (42 conditions over every row): a time, no aim was set for it.
    bench::PrintRow("endorsement_grid", "find in every column, s" + at, "(none: a time, no aim)",
                    value("findEverywhere") / 1000, 0, smallKb, largeKb);
    // Beside psql for the same statements: a reference, no aim was set for these ratios.
    for (const auto& [n, v] : got)
        if (n.startsWith("psql:"))
            bench::PrintRow("endorsement_grid", n.mid(5) + at, "psql, the same statements", v, 0, smallKb, largeKb);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/endorsement_grid/run\n");
        return 1;
    }
    platform::SetMsgBoxHandler([](const platform::MsgBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return platform::vbOK;
    });
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == "--size")
        return bench::Guarded([&] { return Child(args[1].toLongLong(), args.value(2)); });
    QList<qint64> sizes;
    for (const QString& a : args) sizes << std::max<qint64>(1000, a.toLongLong());
    if (sizes.isEmpty()) sizes = {100000, 1000000};
    std::printf("Endorsement grid window on PostgreSQL, offscreen: one national search, blocks of 100 rows, 20 in view; "
                "each size in a process of its own (aims at 1,000,000 rows: first screen under 50 ms, find under 1 s, "
                "page-down p95 under 20 ms and max under 100 ms)\n");
    std::fflush(stdout);
    int rc = 0;
    QTemporaryFile figures;
    if (!figures.open()) return 1;
    figures.close();
    long smallKb = 0, largeKb = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const qint64 n = sizes[i];
        const bool last = i == sizes.size() - 1;
        QStringList childArgs = {"--size", QString::number(n)};
        if (last) childArgs << figures.fileName();
        const bench::Timed t = bench::RunMeasured(QCoreApplication::applicationFilePath(), childArgs);
        std::printf("  %lld rows: child process %.1f s, peak memory %ld KiB, exit %d\n", static_cast<long long>(n),
                    t.ms / 1000, t.maxRssKb, t.exitCode);
        std::fflush(stdout);
        if (t.exitCode != 0) rc = 1;
        if (last) largeKb = t.maxRssKb;
        else if (smallKb == 0) smallKb = t.maxRssKb;
    }
    if (rc == 0) PrintRows(sizes.last(), figures.fileName(), smallKb, largeKb);
    return rc;
}
