#include "frmAverbaGeral2.h"

#include "EndorsementBrowser.h"
#include "Entries.h"
#include "Globals.h"
#include "GridTools.h"
#include "ListHelpers.h"
#include "MsgBox.h"
#include "ProgramState.h"
#include "Screen.h"
#include "UserRights.h"
#include "frmLocalizar2.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <mutex>

namespace endorsements {

using mainwin::MainWindow;
using mainwin::NotAuthorisedMessage;
using mainwin::UserRights;
using mainwin::frmPrincipal;

using browser::GridBrowser;

using platform::Grid;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::ToolbarButton;

namespace {

frmAverbaGeral2::RecordViewOpener& Opener(bool national) {
    static frmAverbaGeral2::RecordViewOpener openers[2];
    return openers[national ? 1 : 0];
}

// The main window's wait label, when there is a main window.
void WaitLabel(const QString& caption) {
    if (frmPrincipal* main = MainWindow()) main->WaitLabel().Status(caption);
}

// Up to this many values of a column, its cells are matched value by value.
std::atomic<int>& FewValues() {
    static std::atomic<int> few{10000};
    return few;
}

// The rows just after the start that a search of one column looks at first.
std::atomic<int>& NearRows() {
    static std::atomic<int> near{2000};
    return near;
}

// The condition on a column whose cells the server cannot write as the grid does: each of
// the column's values (the one column `cellsQuery` reads) has its cell formed here and
// matched once, and the rows holding a matching value are those the condition takes.
struct ValueCondition {
    bool few = true;  // false: the column holds too many values (or matching ones) for it
    QString text;     // empty: no value matches
    QList<platform::Value> params;
};

ValueCondition CellValueCondition(db::Connection& cn, const db::RowQuery& cellsQuery, const LocalizarOptions& o,
                                  int column, const EndorsementRowContext& context) {
    constexpr int kFewMatches = 500;
    const int kFewValues = FewValues();
    const QString sought = LocalizarSought(o);
    const QString& f = cellsQuery.columns;
    const QString where = cellsQuery.where.trimmed().isEmpty() ? QString() : " where (" + cellsQuery.where + ')';
    // Each value with its text, by which it is compared again (exact whatever the type).
    db::Recordset values = cn.Execute("select distinct " + f + ", cast(" + f + " as varchar) from " + cellsQuery.from +
                                          where + " limit " + QString::number(kFewValues + 1),
                                      cellsQuery.params, db::CursorKind::Static);
    ValueCondition out;
    QStringList marks;
    bool nullMatches = false;
    qint64 count = 0;
    for (EndorsementFieldPositions fields; !values.Eof() && out.few; values.MoveNext(), ++count) {
        if (fields.isEmpty()) fields = EndorsementFields(values.FieldNames().mid(0, 1), context);
        const db::ValueRow value = values.Row();
        const EndorsementCells cells = EndorsementRowCells(value.mid(0, 1), fields, context);
        if (!LocalizarMatches(o, sought, cells.value(column - 1).value_or(QString()))) continue;
        if (value[0].IsNull()) {
            nullMatches = true;
            continue;
        }
        marks << "?";
        out.params << value[1];
        out.few = out.params.size() <= kFewMatches;
    }
    out.few = out.few && count <= kFewValues;
    if (!out.few) return out;
    QStringList either;
    if (!marks.isEmpty()) either << "cast(" + f + " as varchar) in (" + marks.join(", ") + ')';
    if (nullMatches) either << f + " is null";
    out.text = either.join(" or ");
    return out;
}

// The keys of the first row after the row of `after` (from the first with none) in the
// order of `source` whose cell in grid column `column` matches as `o` says, the column
// read in the order piece by piece (`read` told the rows looked at) until a match, the end,
// `stop` or (with `pieces`) that many pieces.
db::ValueRow FirstCellMatchInPieces(db::Connection& cn, const db::RowQuery& cellsQuery, const db::ValueRow& after,
                                    const LocalizarOptions& o, int column, const EndorsementRowContext& context,
                                    const std::function<void(qint64)>& read, const std::function<bool()>& stop,
                                    int pieceRows = 5000, int pieces = -1) {
    const QString sought = LocalizarSought(o);
    db::PagedRows reader(cn, cellsQuery, pieceRows, 1);
    EndorsementFieldPositions fields;
    for (db::ValueRow from = after; pieces != 0; --pieces) {
        const db::CachedBlock piece = reader.RowsAfter(from, pieceRows);
        if (fields.isEmpty()) fields = EndorsementFields(reader.ColumnNames(), context);
        for (qsizetype i = 0; i < piece.rows.size(); ++i) {
            const EndorsementCells cells = EndorsementRowCells(piece.rows[i], fields, context);
            if (LocalizarMatches(o, sought, cells.value(column - 1).value_or(QString()))) return piece.rowKeys[i];
        }
        read(piece.rows.size());
        if (piece.rows.size() < pieceRows || stop()) return {};
        from = piece.lastKey;
    }
    return {};
}

// The keys of the first row after the row of `after` that meets `condition`, or none.
db::ValueRow FirstAfter(db::Connection& cn, const db::PagedRows& source, const db::ValueRow& after,
                        const QString& condition, const QList<platform::Value>& params) {
    const db::PagedStatement first = source.FirstAfterStatement(after, condition, params);
    db::Recordset rs = cn.Execute(first.sql, first.params, db::CursorKind::Static);
    return rs.Eof() ? db::ValueRow{} : rs.Row().mid(0, source.KeyCount());
}

} // namespace

void frmAverbaGeral2::SetFindLimitsForTests(int fewValues, int nearRows) {
    FewValues() = fewValues < 0 ? 10000 : fewValues;
    NearRows() = nearRows < 0 ? 2000 : nearRows;
}

void frmAverbaGeral2::SetRecordViewOpener(bool national, RecordViewOpener opener) {
    Opener(national) = std::move(opener);
}

frmAverbaGeral2::frmAverbaGeral2(QWidget* parent) : GridBrowser(parent) {
    setObjectName("frmAverbaGeral2");
    SetCaption(QString::fromUtf8("Averbação"));
    SetWidth(16125);
    SetHeight(8460);
    Toolbar1->Button("Consulta")->SetToolTipText("Consulta Registro(s).");
    // Nothing to add, change or delete here.
    for (const char* key : {"Inclusão", "Alteração", "Delete"}) Toolbar1->Button(QString::fromUtf8(key))->SetVisible(false);
    Toolbar1->AddSeparator(300);
    Toolbar1->Add("Exporta", "Exporta dados", platform::tbrDefault, style()->standardIcon(QStyle::SP_DialogSaveButton));
    Toolbar1->Add("Limpar", "Limpa tabelas do sistema", platform::tbrDefault, style()->standardIcon(QStyle::SP_DialogResetButton));
    Toolbar1->Add("Print", QString::fromUtf8("Relatórios"), platform::tbrDefault,
                  style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SSPanel1 = new QFrame(Frame1);
    SSPanel1->setObjectName("SSPanel1");
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    auto* waitLayout = new QVBoxLayout(SSPanel1);
    auto* wait = new QLabel("Aguarde. Carregando...", SSPanel1);
    wait->setStyleSheet("background: yellow; font: bold 12pt \"MS Sans Serif\";");
    wait->setAlignment(Qt::AlignCenter);
    waitLayout->addWidget(wait);
    SSPanel1->resize(289, 49);
    SSPanel1->hide();
    connect(VS, &Grid::Click, this, [this](int Col, int Row) {
        if (Row > 0) RowHeaderClicked = Col == 0;
    });
    VS->SetQueryData([this](int Row, int RowsNeeded, int& RowsLoaded, int, bool&, bool&) {
        QueryData(Row, RowsNeeded, RowsLoaded);
    });
}

void frmAverbaGeral2::DefineColumns() {
    set_ = DefineEndorsementColumns(SearchIsNational(), SearchIsImporter());
    SetCaption(set_.caption);
    TB::Columns columns;
    for (int c = 1; c <= set_.Count(); ++c)
        columns.append({set_.ColumnTitles[c - 1], double(set_.ColumnWidths[c - 1]), set_.ColumnTypes[c - 1],
                        set_.ColumnFields[c - 1]});
    SetColumns(columns);
}

void frmAverbaGeral2::Form_Load() {
    FilterColumn = 0;
    FilterValue.clear();
    FilterOn = false;
    filter_.reset();
    RowHeaderClicked = false;
    GridBrowser::Form_Load();  // columns, grid set-up, cboFields, widths and headers
    VS->SetColHeaderDisplay(Grid::DispLetters);
    VS->SetRowHeaderDisplay(Grid::DispNumbers);
    TB::SetGridColumnTypes(*VS, set_.ColumnTypes);
    context_.national = SearchIsNational();
    context_.importer = SearchIsImporter();
    Toolbar1->Button("Exporta")->SetVisible(schema::HasUserRight(UserRights, schema::UserRight::Export));
    Toolbar1->Button("Limpar")->SetVisible(CurrentUser == "BASE");
    WaitLabel(QString());
    CenterOnScreen();
}

void frmAverbaGeral2::Form_Activate() {
    if (!GridQueryDone) {
        GridQueryDone = true;
        platform::HourglassScope hourglass;
        RunQuery(std::nullopt);
    }
    VS->setFocus();
}

void frmAverbaGeral2::Form_Unload(int&) {
    side_.reset();  // a count or search still running is cancelled
    try {
        BrowseRecordset.reset();
    } catch (...) {
    }
}

void frmAverbaGeral2::RunQuery(const std::optional<EndorsementFilter>& filter) {
    PrepareVirtualGrid(*VS);
    SSPanel1->move(std::max(0, (Frame1->width() - SSPanel1->width()) / 2), std::max(0, (Frame1->height() - SSPanel1->height()) / 2));
    SSPanel1->show();
    SSPanel1->raise();
    SSPanel1->repaint();
    const EndorsementQueryOutcome out = RunQueryEndorsements(filter, true);
    SSPanel1->hide();
    if (out.filterRefused) {
        if (ToolbarButton* b = Toolbar1->Button("Filtro")) b->SetValue(platform::tbrUnpressed);
        FilterOn = false;
        FilterColumn = 0;
        FilterValue.clear();
        filter_.reset();
    } else {
        filter_ = filter;
    }
    try {
        context_.codes = CodeTableTexts::Read(MainConnection);
    } catch (const std::exception&) {
        context_.codes = {};  // the codes show as they are stored
    }
    if (out.ok && BrowseRecordset && out.count < 0) {
        // More rows than the first block: it shows now (the grid one row longer, so it
        // scrolls on), the count follows.
        ApplyCount(BrowseRecordset->Rows().Cache().BlockRows() + 1);
        StartCount();
    } else {
        ApplyCount(out.ok && BrowseRecordset ? out.count : 0);
    }
}

db::SideConnection& frmAverbaGeral2::Side() {
    if (!side_) side_ = std::make_unique<db::SideConnection>(MainConnection.ConnectionString());
    return *side_;
}

void frmAverbaGeral2::StartCount() {
    if (!BrowseRecordset || BrowseRecordset->KnownCount() >= 0) return;
    db::PagedRows& rows = BrowseRecordset->Rows();
    const quint64 generation = rows.FilterGeneration();
    if (countingFor_ == generation) return;
    countingFor_ = generation;
    const db::PagedStatement st = rows.CountStatement();
    QPointer<frmAverbaGeral2> self(this);
    Side().Post([st, generation, self](db::Connection& cn) {
        db::Recordset rs = cn.Execute(st.sql, st.params, db::CursorKind::Static);
        const qint64 n = rs.Eof() ? 0 : rs.Field(0).ToInt64();
        QMetaObject::invokeMethod(qApp, [self, generation, n] {
            if (self) self->CountArrived(generation, n);
        }, Qt::QueuedConnection);
    }, [self, generation](const std::exception&) {
        // No count from the side: the main connection counts when it is asked for.
        QMetaObject::invokeMethod(qApp, [self, generation] {
            if (self && self->countingFor_ == generation) self->countingFor_ = 0;
        }, Qt::QueuedConnection);
    });
}

void frmAverbaGeral2::CountArrived(quint64 filterGeneration, qint64 count) {
    if (!BrowseRecordset) return;
    db::PagedRows& rows = BrowseRecordset->Rows();
    if (rows.FilterGeneration() != filterGeneration) return;  // counted for an earlier filter
    rows.SetCount(filterGeneration, count);
    GrowTo(count);
}

// The grid to the counted rows, keeping what it shows.
void frmAverbaGeral2::GrowTo(qint64 count) {
    const int before = VS->MaxRows();
    VS->ExtendVirtualRows(int(std::min<qint64>(count, std::numeric_limits<int>::max())));
    if (VS->MaxRows() > before) platform::LockRows(*VS, before + 1, VS->MaxRows());
    if (VS->ColsFrozen() > 0 && FrozenColumn() >= 1 && count > 0)
        platform::SetBorder(*VS, FrozenColumn(), 1, FrozenColumn(), VS->MaxRows(), Grid::BorderRight, QColor(0, 0, 255), 15);
}

void frmAverbaGeral2::ReadAhead(int Row) {
    if (!BrowseRecordset) return;
    db::PagedRows& rows = BrowseRecordset->Rows();
    if (!rows.ByKeys()) return;
    const int B = rows.Cache().BlockRows();
    const qint64 b = (Row - 1) / B;
    const std::optional<db::CachedBlock> from = rows.HeldBlock(b);
    if (!from || from->rows.isEmpty()) return;
    const quint64 generation = rows.Generation();
    if (generation != aheadGeneration_) {
        aheadGeneration_ = generation;
        aheadBlocks_.clear();
    }
    const qint64 known = rows.KnownCount();
    const quint64 filter = rows.FilterGeneration();  // unique: tells this result from a later one
    const db::RowQuery query = rows.Query();
    QPointer<frmAverbaGeral2> self(this);
    for (const qint64 next : {b + 1, b - 1}) {
        if (next < 0 || (known >= 0 && next * B >= known) || (next > b && from->rows.size() < B)) continue;
        if (rows.HeldBlock(next) || aheadBlocks_.contains(next)) continue;
        aheadBlocks_.insert(next);
        Side().Post([self, query, B, b, next, generation, filter, seed = *from](db::Connection& cn) {
            // A row source of the same query here, started from the block the grid holds.
            db::PagedRows reader(cn, query, B, 4);
            reader.Seed(b, seed);
            reader.Block(next * B + 1, B);
            const std::optional<db::CachedBlock> got = reader.HeldBlock(next);
            if (!got) return;
            QMetaObject::invokeMethod(qApp, [self, generation, filter, next, block = *got] {
                if (self && BrowseRecordset && BrowseRecordset->Rows().FilterGeneration() == filter)
                    BrowseRecordset->Rows().Adopt(generation, next, block);
            }, Qt::QueuedConnection);
        });
    }
}

std::optional<LocalizarHit> frmAverbaGeral2::FindInDatabase(const LocalizarOptions& o, int column, qint64 startRow) {
    if (!BrowseRecordset) return LocalizarHit{};
    db::PagedRows& rows = BrowseRecordset->Rows();
    // What each column searched takes: the condition on its cell text as the server writes
    // it, or (none) its values' cells formed here; the dialog upper-cases both texts when its
    // box is clear (see LocalizarScan).
    struct ColumnSearch {
        int column = 0;
        std::optional<FindCondition> match;
        db::RowQuery cells;  // the column alone, in the grid's order (no match)
    };
    const bool cellsReadable =
        rows.ByKeys() && (rows.SqlDialect() == db::Dialect::PostgreSql || rows.SqlDialect() == db::Dialect::Sqlite);
    QList<ColumnSearch> searches;
    for (int c = column == 0 ? 1 : column; c <= (column == 0 ? set_.Count() : column); ++c) {
        ColumnSearch s{c, EndorsementFindCondition(context_, c, o.text, !o.matchCase, o.wholeCells, rows.SqlDialect()),
                       rows.Query()};
        s.cells.columns = set_.Field(c);
        if (!s.match && (!cellsReadable || s.cells.columns.isEmpty())) return std::nullopt;
        searches << s;
    }
    db::ValueRow after;
    try {
        if (startRow > 1) {
            after = rows.KeyOf(startRow - 1);
            if (after.isEmpty()) return LocalizarHit{};  // past the last row: nothing after it
        }
    } catch (const platform::NumberedError& e) {
        MsgBox(QueryErrorMessage(e.Number(), e.Text()));
        return LocalizarHit{};
    }
    struct Shared {
        std::mutex mutex;
        bool started = false, done = false, dropped = false;
        qint64 row = 0;
        int column = 0;
        qint64 read = 0;  // rows whose cells were looked at here (a column read in pieces)
        db::ValueRow key;
        std::optional<platform::NumberedError> error;
    };
    auto shared = std::make_shared<Shared>();
    const auto dropped = [shared] {
        std::lock_guard lock(shared->mutex);
        return shared->dropped;
    };
    const db::PagedRows* source = &rows;  // its order and filter stay while the dialog waits
    Side().Post(
        [shared, dropped, searches, source, after, o, context = context_](db::Connection& cn) {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->dropped) return;
                shared->started = true;
            }
            const auto read = [&](qint64 n) {
                std::lock_guard lock(shared->mutex);
                shared->read += n;
            };
            db::ValueRow key;
            int found = 0;
            // One column: first the rows just after the start, read in the order with the
            // column's cells formed here, where a common text is found at once (the search
            // over every row would read and sort all of its matches).
            if (searches.size() == 1 && !searches[0].cells.columns.isEmpty() && NearRows() > 0) {
                key = FirstCellMatchInPieces(cn, searches[0].cells, after, o, searches[0].column, context,
                                             [](qint64) {}, dropped, NearRows(), 1);
                if (!key.isEmpty()) found = searches[0].column;
            }
            // Each column's condition, those of columns read in pieces apart.
            QList<std::pair<int, FindCondition>> conditions;
            QList<const ColumnSearch*> inPieces;
            for (const ColumnSearch& s : searches) {
                if (!key.isEmpty()) break;  // found just after the start
                if (s.match) {
                    conditions.append({s.column, *s.match});
                    continue;
                }
                const ValueCondition v = CellValueCondition(cn, s.cells, o, s.column, context);
                if (!v.few) inPieces << &s;
                else if (!v.text.isEmpty()) conditions.append({s.column, {v.text, v.params}});
                if (dropped()) return;
            }
            if (conditions.size() == 1) {
                found = conditions[0].first;
            } else if (!conditions.isEmpty()) {
                // Every column at once: the last column with a match after the start row.
                QString cases = "max(case";
                QList<platform::Value> params;
                for (qsizetype i = conditions.size() - 1; i >= 0; --i) {
                    cases += " when (" + conditions[i].second.text + ") then " + QString::number(conditions[i].first);
                    params += conditions[i].second.params;
                }
                const db::PagedStatement last = source->SelectAfterStatement(after, cases + " else 0 end)", params);
                db::Recordset rs = cn.Execute(last.sql, last.params, db::CursorKind::Static);
                found = rs.Eof() ? 0 : int(rs.Field(0).ToInt64());
            }
            if (found > 0) {
                for (const auto& [c, condition] : conditions)
                    if (c == found) key = FirstAfter(cn, *source, after, condition.text, condition.params);
                if (key.isEmpty()) found = 0;  // the rows moved on meanwhile
            }
            // A column read in pieces decides where it comes after every column with a match.
            for (qsizetype i = inPieces.size() - 1; i >= 0 && !dropped(); --i) {
                if (inPieces[i]->column < found) break;
                const db::ValueRow k =
                    FirstCellMatchInPieces(cn, inPieces[i]->cells, after, o, inPieces[i]->column, context, read, dropped);
                if (!k.isEmpty()) {
                    key = k;
                    found = inPieces[i]->column;
                    break;
                }
            }
            qint64 row = 0;
            // Cancelled on the way: the place is not wanted.
            if (dropped()) return;
            if (!key.isEmpty()) {
                const db::PagedStatement before = source->CountBeforeStatement(key);
                db::Recordset n = cn.Execute(before.sql, before.params, db::CursorKind::Static);
                row = (n.Eof() ? 0 : n.Field(0).ToInt64()) + 1;
            }
            std::lock_guard lock(shared->mutex);
            shared->row = row;
            shared->column = found;
            shared->key = key;
            shared->done = true;
        },
        [shared](const std::exception& e) {
            std::lock_guard lock(shared->mutex);
            if (const auto* n = dynamic_cast<const platform::NumberedError*>(&e)) shared->error = *n;
            else shared->error = platform::NumberedError(0, QString::fromUtf8(e.what()));
            shared->done = true;
        });
    QProgressDialog progress(QString::fromUtf8("Localizando..."), "Cancelar", 0, 0, QApplication::activeModalWidget()
                                                                                   ? QApplication::activeModalWidget()
                                                                                   : this);
    progress.setObjectName("FindProgress");
    progress.setWindowTitle("Localizar");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    progress.reset();  // shown by the timer below only
    QEventLoop loop;
    QTimer moment;  // a quick find shows nothing
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &progress, [&] { progress.show(); });
    moment.start(400);
    QTimer poll;
    bool cancelled = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        qint64 read = 0;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->done) {
                loop.quit();
                return;
            }
            read = shared->read;
        }
        // A column read in pieces: the rows looked at against the rows after the start.
        const qint64 total = BrowseRecordset ? BrowseRecordset->KnownCount() - (startRow - 1) : -1;
        if (read > 0 && total > 0 && total < std::numeric_limits<int>::max()) {
            progress.setMaximum(int(total));
            progress.setValue(int(std::min(read, total - 1)));
        }
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        std::lock_guard lock(shared->mutex);
        shared->dropped = true;
        if (shared->started && !shared->done) side_->Cancel();  // reaches the server
        loop.quit();
    });
    poll.start(10);
    bool done = false;
    {
        std::lock_guard lock(shared->mutex);
        done = shared->done;
    }
    if (!done) loop.exec();  // the poll ends it once the side connection answered
    poll.stop();
    moment.stop();
    progress.hide();
    if (cancelled) return LocalizarHit{-1, 0};
    std::lock_guard lock(shared->mutex);
    if (shared->error) {
        MsgBox(QueryErrorMessage(shared->error->Number(), shared->error->Text()));
        return LocalizarHit{};
    }
    // Its block is read by key when the grid comes to it.
    if (shared->row > 0) {
        try {
            rows.Note(shared->row, shared->key);
        } catch (const std::exception&) {
        }
    }
    return LocalizarHit{shared->row, shared->row > 0 ? shared->column : 0};
}

void frmAverbaGeral2::ApplyCount(qint64 count) {
    VS->SetMaxRows(0);  // the blocks and the settings of the old rows go
    SetVirtualRowCount(*VS, count);
    // Loaded rows are read-only; the frozen column keeps its border on rows fetched later.
    if (count > 0) platform::LockRows(*VS, 1, VS->MaxRows());
    if (VS->ColsFrozen() > 0 && FrozenColumn() >= 1 && count > 0)
        platform::SetBorder(*VS, FrozenColumn(), 1, FrozenColumn(), VS->MaxRows(), Grid::BorderRight, QColor(0, 0, 255), 15);
    VS->SetTopRow(1);
}

void frmAverbaGeral2::RefreshCount() {
    if (!BrowseRecordset) return;
    try {
        BrowseRecordset->Refresh();
        BrowseRecordset->TakeCountChanged();
        ApplyCount(BrowseRecordset->RecordCount());
    } catch (const platform::NumberedError& e) {
        MsgBox(QueryErrorMessage(e.Number(), e.Text()));
    }
}

void frmAverbaGeral2::QueryData(int Row, int RowsNeeded, int& RowsLoaded) {
    if (!BrowseRecordset) return;
    const QueryDataOutcome out = EndorsementQueryData(*VS, *BrowseRecordset, context_, Row, RowsNeeded, RowsLoaded);
    if (!out.message.isEmpty()) MsgBox(out.message);
    else if (RowsNeeded > 0) ReadAhead(Row);
    // A block came back short: rows went away; the grid takes the new count afterwards.
    if (BrowseRecordset && BrowseRecordset->TakeCountChanged())
        QTimer::singleShot(0, this, [this] {
            if (BrowseRecordset) ApplyCount(BrowseRecordset->RecordCount());
        });
}

void frmAverbaGeral2::GridBrowserToolbar(ToolbarButton* Button) {
    const platform::GridSelection sel = platform::Selection(*VS);
    if (sel.IsWholeGrid()) return;
    const QString key = Button->Key();
    if (key == "Consulta") {
        OpenSelectedRecord();
    } else if (key == QString::fromUtf8("Inclusão") || key == QString::fromUtf8("Alteração") || key == "Delete") {
        // nothing here
    } else if (key == "Filtro") {
        FilterKey(Button);
    } else if (key == "Find") {
        frmLocalizar2 find(VS, cboFields, this, [this](const LocalizarOptions& o, int column, qint64 startRow) {
            return FindInDatabase(o, column, startRow);
        });
        find.exec();
        Reactivate();
    } else if (key == "Asc" || key == "Desc") {
        SortKey(key == "Asc" ? 1 : 0);
    } else if (key == "Exporta") {
        OpenSideWindow(SideWindow::Export, this);
    } else if (key == "Limpar") {
        if (CurrentUser == "BASE") {
            OpenSideWindow(SideWindow::Cleanup, this);
            RefreshCount();  // the one writer this window opens
        } else {
            MsgBox(NotAuthorisedMessage());
        }
    } else if (key == "Print") {
        OpenSideWindow(SideWindow::Report, this);
    } else {
        GridBrowser::GridBrowserToolbar(Button);  // Close, Frozzen, Hide, RetornaHide
        return;
    }
    platform::SetScreenMousePointer(platform::vbDefault);
}

void frmAverbaGeral2::FilterKey(ToolbarButton* button) {
    if (HeaderClicked || RowHeaderClicked) return;
    const platform::GridSelection sel = platform::Selection(*VS);
    if (sel.IsWholeRows() || sel.IsWholeColumns()) {
        button->SetValue(platform::tbrUnpressed);
        return;
    }
    platform::HourglassScope hourglass;
    if (button->Value() == platform::tbrPressed) {
        const int col = std::max(1, sel.col), row = std::max(1, sel.row);
        EndorsementFilter f;
        f.column = col;
        f.value = VS->CellText(col, row);
        // The stored value behind a shown conversion, from the row's own record.
        if (BrowseRecordset && BrowseRecordset->SetAbsolutePosition(row)) {
            try {
                f.stored = BrowseRecordset->Field(set_.Field(col));
            } catch (const std::exception&) {
            }
        }
        FilterColumn = col;
        FilterValue = f.value;
        FilterOn = true;
        RunQuery(f);
    } else {
        FilterColumn = 0;
        FilterValue.clear();
        FilterOn = false;
        RunQuery(std::nullopt);
    }
}

void frmAverbaGeral2::SortKey(int order) {
    WaitLabel("Aguarde.Processando...");
    if (HeaderClicked) {
        Sorteionew(HeaderColumn, order);
        cboFields->setCurrentIndex(platform::FindItemData(cboFields, HeaderColumn));
    } else if (cboFields->currentIndex() >= 0) {
        Sorteionew(cboFields->currentData().toInt(), order);
    }
    WaitLabel(QString());
    VS->setFocus();
}

void frmAverbaGeral2::Sorteionew(int nCol, int nOrdem) {
    const QString clause = SortOrderClause(set_, nCol, nOrdem);
    if (clause.isEmpty()) return;
    PendingOrderClause = clause;
    RunQuery(FilterOn ? filter_ : std::nullopt);
}

void frmAverbaGeral2::VS_KeyPress(int KeyAscii) {
    if (KeyAscii == 13) OpenSelectedRecord();
}

void frmAverbaGeral2::VS_DblClick(int Col, int Row) {
    if (Row >= 1 && Col >= 1) VS->SetSelection(Col, Row, Col, Row);
    OpenSelectedRecord();
}

void frmAverbaGeral2::OpenSelectedRecord() {
    const platform::GridSelection sel = platform::Selection(*VS);
    if (sel.row == -1 || sel.row < 1) {
        platform::SetScreenMousePointer(platform::vbDefault);
        return;
    }
    QStringList keys;
    for (short c : set_.KeyColumns) keys << VS->CellText(c, sel.row);
    OpenEndorsementRecord(sel.row, keys);
    platform::SetScreenMousePointer(platform::vbDefault);
}

void frmAverbaGeral2::OpenEndorsementRecord(int row, const QStringList& keys) {
    try {
        // The row's position is its record's position in the current order; its key texts
        // must be those the record shows, else the rows moved since the grid showed it.
        bool found = BrowseRecordset && BrowseRecordset->SetAbsolutePosition(row);
        if (found) {
            const db::ValueRow record = BrowseRecordset->CurrentRow();
            const EndorsementCells cells = EndorsementRowCells(record, BrowseRecordset->Rows().ColumnNames(), context_);
            for (int k = 0; k < set_.KeyColumns.size() && found; ++k) {
                const int c = set_.KeyColumns[k];
                const QString shown = c >= 1 && c <= cells.size() ? cells[c - 1].value_or(QString()) : QString();
                found = k < keys.size() && keys[k] == shown;
            }
        }
        if (!found) {
            MsgBox(QString::fromUtf8("Registro não encontrado"), MsgButtons::OK, MsgIcon::None, "Erro");
            return;
        }
        if (const RecordViewOpener& open = Opener(context_.national)) open(this);
    } catch (const platform::NumberedError& e) {
        MsgBox(QueryErrorMessage(e.Number(), e.Text()));
    }
}

} // namespace endorsements
