/*
 * Shows and edits a table whose cells are addressed from 1, with 0 for the headers and -1 for a
 * whole span of rows or columns. Grid turns the address it was given into spans and passes them to
 * GridModel, which holds texts, formats and settings; GridDelegate draws the cells and checks what
 * is typed before it reaches the model. In virtual mode a paint first calls LoadVisibleRows, which
 * lets the model ask a handler for missing blocks of rows and forget old ones. Frozen columns are
 * a second view laid over the first that shares its model, selection and delegate.
 */
#include "Grid.h"

#include "MaskedEdit.h"
#include "Regional.h"
#include "Value.h"

#include <QAbstractButton>
#include <QDrag>
#include <QHash>
#include <QSet>
#include <QApplication>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform {

namespace {

// Roles of the grid's own, above Qt::UserRole, through which the delegate asks the model for a
// cell's border and kind.
constexpr int kBorderRole = Qt::UserRole + 1;
constexpr int kBorderColorRole = Qt::UserRole + 2;
constexpr int kCellTypeRole = Qt::UserRole + 3;
// Blocks a virtual grid holds at least, besides the ones in view.
constexpr int kMinHeldBlocks = 8;

// A "Has" flag says that the cell carries its own setting instead of the column's. Locked is the
// value that goes with HasLock, so an unlocked cell in a locked column has HasLock without Locked.
enum CellFlag : quint8 { HasFore = 1, HasBack = 2, HasLock = 4, Locked = 8 };

// One stored cell. fore and back count only while HasFore or HasBack is set; without the flag the
// column's colour shows. border is a set of side bits, 0 for none.
struct GridCell {
    QString text;
    QRgb fore = 0, back = 0, borderColor = 0;
    quint8 flags = 0;
    quint8 border = 0;
};
using GridRow = std::vector<GridCell>;

// A lock, colour or border given to a block of cells. On a virtual grid a block over rows
// the grid does not hold is kept as a range setting and given to those rows when they
// are fetched, so that the setting outlives the rows the grid forgets.
struct BlockSetting {
    enum Kind { Lock, Fore, Back, Border } kind;
    // Rows and columns are 1-based and both ends belong to the block.
    int r1, r2, c1, c2;
    QRgb color = 0;
    // For Lock 1 or 0, for Border the side bits; the two colour kinds use color alone.
    int value = 0;
};

// What a column gives to all its cells. The limits are kept as text, because one that does not
// read as a number means no limit on that side (see CheckedText). The width counts characters, not
// pixels, and a width of 0 or less hides the column just as hidden does.
struct ColumnFormat {
    int type = Grid::CellTypeEdit;
    int align = Grid::TypeHAlignLeft;
    int places = 2;
    QString min = "-9999999999.99", max = "9999999999.99";
    bool century = false;
    int dateFormat = 0;
    bool spin = false;
    int time24 = 0;
    bool seconds = false;
    double width = 9;
    bool hidden = false;
    QString header;
    int headerAlign = Grid::TypeHAlignCenter;
    bool locked = false;
    // An invalid colour means that the column has none, and the view's palette decides.
    QColor fore, back;
};

// "A".."Z", "AA".. as the column headers without text show them.
QString ColumnLetters(int col) {
    // There is no digit for zero here, hence the n - 1 in both places. Column 28: 27 % 26 = 1
    // gives "B", then n = 27 / 26 = 1 gives "A" in front, so "AB". Column 26 stops after "Z",
    // because 25 / 26 is 0.
    QString s;
    for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar('A' + (n - 1) % 26));
    return s;
}

// Blank text stays blank instead of becoming a zero, and text that is no number comes back as it
// was, so nothing written to a cell is lost from view. A value of 3.14159 with 2 places gives
// "3.14", or "3,14" where the regional separator is a comma.
QString FormatFloat(const QString& text, int places) {
    if (text.trimmed().isEmpty()) return text;
    bool ok = false;
    const double v = Value(text).ToDouble(&ok);
    if (!ok) return text;
    QString s = QString::number(v, 'f', std::max(0, places));
    return s.replace('.', Regional().decimalSeparator);
}

// Three spellings count as ticked; all else, blank included, is unticked. A user's click writes
// only "1" or "0" (see setData), so a cell holding "-1" becomes "0" and then "1".
bool IsTicked(const QString& text) {
    return text == "1" || text.compare("true", Qt::CaseInsensitive) == 0 || text == "-1";
}

} // namespace

// ---------------------------------------------------------------------------------------
// The model: cells, column formats, headers, and the virtual mode's held blocks.

class GridModel : public QAbstractTableModel {
public:
    // The grid owns the model through a unique_ptr; the pointer back is there to raise its Change
    // signal.
    explicit GridModel(Grid* grid) : grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }

    // Qt's indexes count from 0 and the cell functions from 1, hence the + 1. c is null for a row
    // that was never written or a block that is not held; such a cell has no text but still takes
    // the colours, alignment and kind of its column.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const ColumnFormat& f = columns_[index.column()];
        const GridCell* c = Cell(index.column() + 1, index.row() + 1);
        switch (role) {
        case Qt::DisplayRole:
            // A check box shows no text: its "1" or "0" reaches the view as a check state only.
            if (!c || f.type == Grid::CellTypeCheckBox) return {};
            return f.type == Grid::CellTypeFloat ? FormatFloat(c->text, f.places) : c->text;
        case Qt::EditRole:
            if (!c) return QString();
            return f.type == Grid::CellTypeFloat ? FormatFloat(c->text, f.places) : c->text;
        case Qt::CheckStateRole:
            if (f.type != Grid::CellTypeCheckBox) return {};
            return (c && IsTicked(c->text)) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole: {
            const Qt::Alignment h = f.align == Grid::TypeHAlignRight ? Qt::AlignRight
                                  : f.align == Grid::TypeHAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        case Qt::ForegroundRole: {
            const QColor col = (c && (c->flags & HasFore)) ? QColor(c->fore) : f.fore;
            return col.isValid() ? QVariant(col) : QVariant();
        }
        case Qt::BackgroundRole: {
            const QColor col = (c && (c->flags & HasBack)) ? QColor(c->back) : f.back;
            return col.isValid() ? QVariant(col) : QVariant();
        }
        case kBorderRole: return c ? int(c->border) : 0;
        case kBorderColorRole: return c ? QColor(c->borderColor) : QColor();
        case kCellTypeRole: return f.type;
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A locked cell, or one in an operation mode that does not edit, can still be selected; it
        // only loses the flags that let an editor or a tick change it.
        if (!editable_ || IsLocked(index.column() + 1, index.row() + 1)) return fl;
        const int type = columns_[index.column()].type;
        // Checkable but not editable, so that a key or a double click toggles the box at most and
        // opens no text editor over it.
        if (type == Grid::CellTypeCheckBox) return fl | Qt::ItemIsUserCheckable;
        if (type == Grid::CellTypeStaticText) return fl;
        return fl | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // The way in for the user's changes, from an editor or a tick. The flags are asked again
        // here, so a locked cell refuses the value whoever calls. Unlike SetText, which code uses,
        // this raises the grid's Change signal.
        if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
        QString text;
        if (role == Qt::CheckStateRole) text = value.toInt() == Qt::Checked ? "1" : "0";
        else if (role == Qt::EditRole) text = value.toString();
        else return false;
        const int col = index.column() + 1, row = index.row() + 1;
        CellForWrite(col, row).text = text;
        emit dataChanged(index, index);
        emit grid_->Change(col, row);
        return true;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role == Qt::TextAlignmentRole) {
            // Row headers are centred; just the column headers carry an alignment of their own.
            if (o != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return int(Qt::AlignCenter);
            const int a = columns_[section].headerAlign;
            return int((a == Grid::TypeHAlignLeft ? Qt::AlignLeft : a == Grid::TypeHAlignRight ? Qt::AlignRight
                                                                                            : Qt::AlignHCenter) |
                       Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Horizontal) {
            if (section < 0 || section >= int(columns_.size())) return {};
            if (!columns_[section].header.isEmpty()) return columns_[section].header;
            return HeaderFor(colHeaderDisplay_, section + 1);
        }
        // rowHeaders_ is keyed by the 1-based row. A header set to empty text counts as not set,
        // so the number or letters show again.
        const auto it = rowHeaders_.find(section + 1);
        if (it != rowHeaders_.end() && !it->isEmpty()) return *it;
        return HeaderFor(rowHeaderDisplay_, section + 1);
    }

    static QString HeaderFor(int display, int n) {
        if (display == Grid::DispNumbers) return QString::number(n);
        if (display == Grid::DispLetters) return ColumnLetters(n);
        return QString();
    }

    // --- cells -----------------------------------------------------------------------
    const GridRow* RowPtr(int row) const {
        // Finds the stored row without creating it; null means that nothing is stored and the row
        // reads blank. In virtual mode the row number splits into a block and a place in it: with
        // blocks of 100, row 250 is in block 249 / 100 = 2 at place 249 % 100 = 49.
        if (row < 1 || row > rows_) return nullptr;
        if (!virtual_) return row <= int(plain_.size()) ? &plain_[row - 1] : nullptr;
        const auto it = blocks_.find((row - 1) / block_);
        return it == blocks_.end() ? nullptr : &it->second[(row - 1) % block_];
    }
    const GridCell* Cell(int col, int row) const {
        // A stored row can be narrower than the grid, because adding columns does not touch the
        // rows already held. The width is therefore checked on the row itself, not on columns_.
        const GridRow* r = RowPtr(row);
        return (r && col >= 1 && col <= int(r->size())) ? &(*r)[col - 1] : nullptr;
    }
    GridRow& RowForWrite(int row) {
        // Gives the row to write to, creating what is lacking; row must be 1 or more. The
        // reference is good only until the next call for another row, since growing plain_ moves
        // the rows and a new block can push out an old one.
        GridRow* r;
        if (!virtual_) {
            if (row > int(plain_.size())) plain_.resize(row);  // rows are held from their first write
            r = &plain_[row - 1];
        } else {
            const int b = (row - 1) / block_;
            auto it = blocks_.find(b);
            if (it == blocks_.end()) it = NewBlock(b);
            r = &it->second[(row - 1) % block_];
        }
        // Rows reach the full width on their first write, so callers can index any existing column
        // afterwards.
        if (int(r->size()) < int(columns_.size())) r->resize(columns_.size());
        return *r;
    }
    GridCell& CellForWrite(int col, int row) { return RowForWrite(row)[col - 1]; }
    bool ValidCell(int col, int row) const { return col >= 1 && col <= int(columns_.size()) && row >= 1 && row <= rows_; }
    // A text may be written below the last row of a plain grid: the row is held and shows
    // once the row count reaches it (windows write their rows, then set the count).
    bool WritableCell(int col, int row) const {
        return col >= 1 && col <= int(columns_.size()) && row >= 1 && (row <= rows_ || !virtual_);
    }
    bool IsLocked(int col, int row) const {
        // The cell's own lock comes first. A cell without storage is answered from the range
        // settings kept for it, the column's lock is last. A held cell needs no look at the
        // ranges, because EnsureLoaded gave them to it when its block was fetched. col must be an
        // existing column.
        const GridCell* c = Cell(col, row);
        if (c && (c->flags & HasLock)) return c->flags & Locked;
        if (!c)
            if (const BlockSetting* s = LatestRange(BlockSetting::Lock, col, row)) return s->value;
        return columns_[col - 1].locked;
    }
    // The last range setting of the kind over a cell a virtual grid does not hold.
    const BlockSetting* LatestRange(BlockSetting::Kind kind, int col, int row) const {
        // Searched from the newest back, since a later setting over the same cell replaces an
        // earlier one.
        for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it)
            if (it->kind == kind && it->r1 <= row && row <= it->r2 && it->c1 <= col && col <= it->c2) return &*it;
        return nullptr;
    }
    void CellChanged(int col, int row) {
        // While a block is being fetched the view is about to paint anyway, so the handler's many
        // writes send no signals.
        if (loading_) return;
        const QModelIndex i = index(row - 1, col - 1);
        emit dataChanged(i, i);
    }
    void BlockChanged(int r1, int c1, int r2, int c2) {
        // An empty block must not reach index(), which would give invalid corners to dataChanged.
        if (loading_ || r1 > r2 || c1 > c2) return;
        emit dataChanged(index(r1 - 1, c1 - 1), index(r2 - 1, c2 - 1));
    }

    QString Text(int col, int row) const {
        if (row == 0) {
            // Headers read back only the text that was set; the letters or numbers shown in place
            // of a missing text are not returned.
            if (col == 0) return corner_;
            return (col >= 1 && col <= int(columns_.size())) ? columns_[col - 1].header : QString();
        }
        if (col == 0) return rowHeaders_.value(row);
        const GridCell* c = Cell(col, row);  // a row below the last reads nothing yet
        if (!c) return QString();
        // A decimal cell reads as it shows: its places and the regional separator.
        const ColumnFormat& f = columns_[col - 1];
        return f.type == Grid::CellTypeFloat ? FormatFloat(c->text, f.places) : c->text;
    }
    // The text as it was written (sorting and the editor's check read this one).
    QString RawText(int col, int row) const {
        const GridCell* c = Cell(col, row);
        return c ? c->text : QString();
    }
    void SetText(int col, int row, const QString& text) {
        if (row == 0) {
            if (col == 0) { corner_ = text; return; }
            if (col < 1 || col > int(columns_.size())) return;
            columns_[col - 1].header = text;
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
            return;
        }
        if (col == 0) {
            // A row header is taken only for a row that exists, so the row count has to be set
            // before the row headers, unlike the cell texts.
            if (row < 1 || row > rows_) return;
            rowHeaders_[row] = text;
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
            return;
        }
        if (!WritableCell(col, row)) return;
        CellForWrite(col, row).text = text;
        // A row written below the last has no index yet, so there is nothing to announce;
        // SetRowCount shows it later by inserting rows.
        if (row <= rows_) CellChanged(col, row);
    }

    // --- block settings --------------------------------------------------------------
    static void ApplyToRow(const BlockSetting& s, GridRow& row, size_t columns) {
        // Widened first so that cells never written take the setting too. s.c2 may lie beyond the
        // row, and the loop stops at the row's own end.
        if (row.size() < columns) row.resize(columns);
        for (int c = s.c1; c <= s.c2 && c <= int(row.size()); ++c) {
            GridCell& cell = row[c - 1];
            switch (s.kind) {
            // The old Locked bit goes before the new one is set. A cell with a colour and a lock
            // has flags 1 + 4 + 8 = 13; unlocking gives 13 & ~8 = 5, which keeps the colour and
            // still overrides a locked column.
            case BlockSetting::Lock: cell.flags = (cell.flags & ~Locked) | HasLock | (s.value ? Locked : 0); break;
            case BlockSetting::Fore: cell.flags |= HasFore; cell.fore = s.color; break;
            case BlockSetting::Back: cell.flags |= HasBack; cell.back = s.color; break;
            case BlockSetting::Border: cell.border = quint8(s.value); cell.borderColor = s.color; break;
            }
        }
    }
    void ApplyBlock(const BlockSetting& s) {
        // Takes a setting to every cell of the block. A plain grid stores it in the cells and so
        // holds all the rows of the block from then on. A virtual grid gives it to the blocks it
        // holds and remembers the range for the others, which costs the same for ten rows as for a
        // million.
        if (s.r1 > s.r2 || s.c1 > s.c2) return;
        if (!virtual_) {
            for (int r = s.r1; r <= s.r2; ++r) ApplyToRow(s, RowForWrite(r), columns_.size());
        } else {
            // Only the rows held now; the others get it when they are fetched. Settings
            // made while a block is being fetched belong to that block's rows.
            if (!loading_) ranges_.push_back(s);
            for (auto& [b, rows] : blocks_) ApplyToHeldBlock(s, b, rows);
        }
        BlockChanged(s.r1, s.c1, std::min(s.r2, rows_), s.c2);
    }
    void ApplyToHeldBlock(const BlockSetting& s, int b, std::vector<GridRow>& rows) {
        // Only the rows that the setting and the block share. With blocks of 100, block 2 holds
        // rows 201 to 300; a setting for rows 250 to 1000 reaches 250 to 300 there, places 49 to
        // 99.
        const int r0 = b * block_ + 1;
        const int from = std::max(s.r1, r0), to = std::min(s.r2, r0 + block_ - 1);
        for (int r = from; r <= to; ++r) ApplyToRow(s, rows[r - r0], columns_.size());
    }

    // --- size ------------------------------------------------------------------------
    void SetRowCount(int rows) {
        rows = std::max(0, rows);
        // An emptied grid forgets its range settings, so the rows of the next filling do not
        // inherit them.
        if (rows == 0) ranges_.clear();
        if (rows == rows_) {
            // Setting the same count again still drops the rows that were written below the last
            // one.
            if (!virtual_ && int(plain_.size()) > rows) plain_.resize(rows);
            return;
        }
        if (virtual_) {
            // A virtual grid can change by very many rows at once, so it resets the views instead
            // of reporting rows one range at a time, and it keeps the held blocks that are still
            // inside.
            beginResetModel();
            rows_ = rows;
            for (auto it = blocks_.begin(); it != blocks_.end();) {
                // Block b starts at row b * block_ + 1. With blocks of 100 and a new count of 300,
                // block 3 would start at 301 and goes. lru_ has to lose it together with blocks_,
                // because Evict expects both to name the same blocks.
                if (it->first * block_ >= rows_) { DropFromLru(it->first); it = blocks_.erase(it); }
                else ++it;
            }
            endResetModel();
        } else if (rows < rows_) {
            // Qt wants the count changed between the begin and end calls; the views adjust their
            // selection and scroll range from them.
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            if (int(plain_.size()) > rows) plain_.resize(rows);
            endRemoveRows();
        } else {
            beginInsertRows({}, rows_, rows - 1);
            // Rows written earlier below the last one come into view with this count; those still
            // beyond it are dropped just below.
            rows_ = rows;
            endInsertRows();
            if (!virtual_ && int(plain_.size()) > rows) plain_.resize(rows);
        }
        // Headers of rows that no longer exist go as well, or they would return when the grid
        // grows again.
        for (auto it = rowHeaders_.begin(); it != rowHeaders_.end();)
            it = it.key() > rows_ ? rowHeaders_.erase(it) : std::next(it);
    }
    void SetColumnCount(int cols) {
        cols = std::max(0, cols);
        const int old = int(columns_.size());
        if (cols == old) return;
        if (cols < old) {
            beginRemoveColumns({}, cols, old - 1);
            columns_.resize(cols);
            // The cells of removed columns are cut off, so a column added later at the same place
            // starts blank. Growing leaves the stored rows narrow, and RowForWrite widens them
            // when needed.
            auto trim = [cols](GridRow& r) { if (int(r.size()) > cols) r.resize(cols); };
            for (GridRow& r : plain_) trim(r);
            for (auto& b : blocks_) for (GridRow& r : b.second) trim(r);
            endRemoveColumns();
        } else {
            beginInsertColumns({}, old, cols - 1);
            columns_.resize(cols);
            endInsertColumns();
        }
    }

    // --- rows moving -----------------------------------------------------------------
    void DeleteRow(int row) {
        // The row count stays the same: the rows below move up and a row is added at the end. In a
        // grid of 5 rows, deleting row 2 turns rows 3 to 5 into 2 to 4. The views are told of a
        // removal and an insertion, each complete in itself. Virtual grids are left alone, since
        // their rows belong to the handler.
        if (virtual_ || row < 1 || row > rows_) return;
        beginRemoveRows({}, row - 1, row - 1);
        if (row <= int(plain_.size())) plain_.erase(plain_.begin() + (row - 1));
        --rows_;
        endRemoveRows();
        beginInsertRows({}, rows_, rows_);
        ++rows_;
        endInsertRows();
    }
    // Removes the rows (1-based, each once) in one pass; the rows below move up.
    void RemoveRows(const QList<int>& rows) {
        if (virtual_ || rows.isEmpty()) return;
        // Marks by 1-based row, with place 0 unused. Numbers outside the grid and repeated ones
        // are passed over, so count is exactly the number of rows that go. Unlike DeleteRow this
        // lowers the row count. The cost grows with the rows held and not with held rows times
        // removed rows.
        std::vector<bool> doomed(size_t(rows_) + 1, false);
        int count = 0;
        for (int r : rows)
            if (r >= 1 && r <= rows_ && !doomed[size_t(r)]) {
                doomed[size_t(r)] = true;
                ++count;
            }
        if (count == 0) return;
        // Removed rows can lie scattered over the grid, so the views are reset once; that also
        // empties the selection the row numbers may have come from.
        beginResetModel();
        std::vector<GridRow> kept;
        kept.reserve(plain_.size());
        for (size_t i = 0; i < plain_.size(); ++i)
            if (!doomed[i + 1]) kept.push_back(std::move(plain_[i]));
        plain_.swap(kept);
        rows_ -= count;
        endResetModel();
    }
    void InsertRow(int row) {
        // The reverse of DeleteRow: the last row falls off the end and a blank one opens at row,
        // so the row count stays the same.
        if (virtual_ || row < 1 || row > rows_) return;
        beginRemoveRows({}, rows_ - 1, rows_ - 1);
        if (int(plain_.size()) >= rows_) plain_.pop_back();
        --rows_;
        endRemoveRows();
        beginInsertRows({}, row - 1, row - 1);
        // Beyond the held rows nothing needs storing, as a row without storage already reads
        // blank.
        if (row <= int(plain_.size())) plain_.insert(plain_.begin() + (row - 1), GridRow());
        ++rows_;
        endInsertRows();
    }
    // Sorts rows r1..r2 of the block's columns c1..c2 by the keys (column, ascending).
    void SortBlock(int r1, int r2, int c1, int c2, const std::vector<std::pair<int, bool>>& keys) {
        // Only the cells in columns c1 to c2 change places; the rest of each row stays where it
        // is. A cell moves as a whole, so its colours, lock and border travel with its text.
        if (virtual_ || r1 >= r2 || keys.empty()) return;
        std::vector<GridRow> block;
        block.reserve(r2 - r1 + 1);
        for (int r = r1; r <= r2; ++r) {
            // RowForWrite gives each row its full width, without which the copy of c1 to c2 could
            // run past the end of a short row.
            GridRow& src = RowForWrite(r);
            block.emplace_back(src.begin() + (c1 - 1), src.begin() + c2);
        }
        auto key = [&](const GridRow& r, int col) -> const QString& { return r[col - c1].text; };  // as written
        // The sort is stable: rows equal in all the keys keep their order, so sorting by one
        // column and then by another builds on the first result. A key column outside the block is
        // skipped, because its cells were not copied.
        std::stable_sort(block.begin(), block.end(), [&](const GridRow& a, const GridRow& b) {
            for (const auto& [col, asc] : keys) {
                if (col < c1 || col > c2) continue;
                const int cmp = Compare(key(a, col), key(b, col), columns_[col - 1].type);
                if (cmp != 0) return asc ? cmp < 0 : cmp > 0;
            }
            return false;
        });
        for (int r = r1; r <= r2; ++r) {
            GridRow& dst = RowForWrite(r);
            std::move(block[r - r1].begin(), block[r - r1].end(), dst.begin() + (c1 - 1));
        }
        BlockChanged(r1, c1, r2, c2);
    }
    static int Compare(const QString& a, const QString& b, int type) {
        // Negative when a comes first. In a number column a text that is no number sorts before
        // the numbers, and two such texts are compared as text. A descending sort turns the result
        // round, which puts them last. In a text column "10" comes before "9".
        if (type == Grid::CellTypeInteger || type == Grid::CellTypeFloat) {
            bool oka = false, okb = false;
            const double x = Value(a).ToDouble(&oka), y = Value(b).ToDouble(&okb);
            if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
            if (oka != okb) return oka ? 1 : -1;  // blanks first
        } else if (type == Grid::CellTypeDate) {
            const QDate x = ParseRegionalDate(a), y = ParseRegionalDate(b);
            if (x.isValid() && y.isValid()) return x < y ? -1 : (x > y ? 1 : 0);
            if (x.isValid() != y.isValid()) return x.isValid() ? 1 : -1;
        }
        // Alphabetical without regard to case; for the same letters, lower case first.
        const int cmp = a.compare(b, Qt::CaseInsensitive);
        // The case-sensitive result is negated because "A" has a lower code than "a": for "a"
        // against "A" compare gives a positive number, and the minus sign puts "a" first.
        return cmp != 0 ? cmp : -a.compare(b);
    }

    // --- virtual mode ----------------------------------------------------------------
    void ResetVirtual(bool forgetSettings = false) {
        // Forgets every stored cell, after which the next paint asks the handler for the rows in
        // view again. The range settings stay unless the caller says otherwise, so colours and
        // locks given to blocks outlive a refresh.
        beginResetModel();
        if (forgetSettings) ranges_.clear();
        blocks_.clear();
        lru_.clear();
        std::vector<GridRow>().swap(plain_);  // gives the memory back
        endResetModel();
    }
    std::unordered_map<int, std::vector<GridRow>>::iterator NewBlock(int b) {
        // Adds a block of blank rows. It enters lru_ before Evict runs, so both containers agree,
        // and it is named as the one to keep, because the caller is about to write into it.
        blocks_.emplace(b, std::vector<GridRow>(block_));
        lru_.push_back(b);
        Evict(b);
        return blocks_.find(b);
    }
    void DropFromLru(int b) { lru_.erase(std::remove(lru_.begin(), lru_.end(), b), lru_.end()); }
    void Touch(int b) {
        // lru_ runs from the block used longest ago to the latest. A block already at the end
        // needs no search, which is the usual case while the same rows are painted again.
        if (!lru_.empty() && lru_.back() == b) return;
        DropFromLru(b);
        lru_.push_back(b);
    }
    // Forgets the blocks used longest ago beyond the capacity, never one in view.
    void Evict(int keep) {
        // The capacity follows the size of the view. With blocks of 100 and rows 150 to 420 in
        // view, blocks 1 to 4 are showing, which allows max(8, 2 * 4 + 2) = 10 blocks. That leaves
        // room on both sides for scrolling back without asking the handler again.
        const int firstView = (viewFirst_ - 1) / block_, lastView = (viewLast_ - 1) / block_;
        const int capacity = std::max(kMinHeldBlocks, 2 * (lastView - firstView + 1) + 2);
        for (size_t i = 0; int(blocks_.size()) > capacity && i < lru_.size();) {
            const int b = lru_[i];
            // A block that must stay is stepped over. When just such blocks are left the loop ends
            // at the end of lru_, even if that leaves more than the capacity. viewLast_ is 0 until
            // rows have been asked for, and then no block counts as in view.
            if (b == keep || (viewLast_ > 0 && b >= firstView && b <= lastView)) { ++i; continue; }
            blocks_.erase(b);
            lru_.erase(lru_.begin() + i);
        }
    }
    // Asks the window for the blocks of rows first..last that the grid does not hold.
    void EnsureLoaded(int first, int last) {
        if (!virtual_ || !handler_) return;
        // Rows past the handler's maximum or the grid's own count are never asked for.
        last = std::min({last, vmax_, rows_});
        if (first < 1 || first > last) return;
        // Set before any block is made, because Evict reads the view from these two fields.
        viewFirst_ = first;
        viewLast_ = last;
        for (int b = (first - 1) / block_; b <= (last - 1) / block_; ++b) {
            if (blocks_.count(b)) { Touch(b); continue; }
            // The order matters. The block has to be held before the handler runs, so that its
            // writes land in it. The remembered ranges go in first, so that what the handler sets
            // for a row wins over them.
            auto held = NewBlock(b);
            for (const BlockSetting& s : ranges_) ApplyToHeldBlock(s, b, held->second);
            const int r0 = b * block_ + 1;
            // The last block is often a short one. With blocks of 100 and a maximum of 250 rows,
            // block 2 starts at row 201 and asks for min(100, 250 - 201 + 1) = 50 rows, and
            // atBottom is true because 201 + 50 - 1 reaches 250.
            const int needed = std::min(block_, vmax_ - r0 + 1);
            int loaded = 0;
            bool atTop = r0 == 1, atBottom = r0 + needed - 1 >= vmax_;
            // 1 when this block is the last one asked for or lies after it, 2 when the user went
            // back up.
            const int direction = b >= lastBlockAsked_ ? 1 : 2;
            lastBlockAsked_ = b;
            // While this is set, cell writes send no signals and ApplyBlock adds no ranges.
            // Without it each fetch of the same rows would add its settings to ranges_ once more.
            loading_ = true;
            const auto handler = handler_;  // the handler may replace itself
            handler(r0, needed, loaded, direction, atTop, atBottom);
            loading_ = false;
        }
    }
    // Clears the flags in columns c1..c2 of every row the grid holds.
    void ClearCellFlags(int c1, int c2, quint8 flags) {
        // Only the flags go. The colour values stay in the cells but are not read without their
        // flag, so the cells follow their column again.
        auto clear = [&](GridRow& r) {
            for (int c = c1; c <= c2 && c <= int(r.size()); ++c) r[c - 1].flags &= ~flags;
        };
        for (GridRow& r : plain_) clear(r);
        for (auto& b : blocks_) for (GridRow& r : b.second) clear(r);
    }
    // In virtual mode whole blocks are counted, so a short last block counts in full: blocks of
    // 100 with 250 rows all held give 300.
    int HeldRows() const { return virtual_ ? int(blocks_.size()) * block_ : rows_; }

    Grid* grid_;
    int rows_ = 0;
    std::vector<ColumnFormat> columns_;
    // The rows of a plain grid. It may be shorter than rows_ (rows never written) or longer (rows
    // written before the count was set).
    std::vector<GridRow> plain_;
    std::unordered_map<int, std::vector<GridRow>> blocks_;
    // The keys of blocks_, each once, the one used longest ago first.
    std::vector<int> lru_;
    // In the order they were made, since the later one wins where two overlap.
    std::vector<BlockSetting> ranges_;
    QHash<int, QString> rowHeaders_;
    QString corner_;
    int colHeaderDisplay_ = Grid::DispLetters, rowHeaderDisplay_ = Grid::DispNumbers;
    bool editable_ = true;
    bool virtual_ = false;
    // vmax_ is how many rows the handler can give, kept apart from rows_, which is how many the
    // grid shows. block_ is a divisor and must be at least 1.
    int vmax_ = 0, block_ = 100;
    // The rows last asked for, 1-based, and the block the handler was last called for, counted
    // from 0.
    int viewFirst_ = 0, viewLast_ = 0, lastBlockAsked_ = 0;
    bool loading_ = false;
    Grid::QueryDataHandler handler_;
};

// ---------------------------------------------------------------------------------------
// The delegate: check boxes centred, cell borders, and the editors of each cell kind.

class GridDelegate : public QStyledItemDelegate {
public:
    // One delegate serves the main view and the frozen one. It reads the column formats straight
    // from the model for its editors.
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(kCellTypeRole).toInt() == Grid::CellTypeCheckBox) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
            // Styles put the check indicator at the start of the cell. It is taken out of the item
            // drawing, which then gives the background and the focus frame, and is drawn
            // separately below in the middle of the cell.
            opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
            QStyleOptionViewItem check = option;
            const QSize ind(style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, opt.widget),
                            style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, opt.widget));
            check.rect = QRect(QPoint(0, 0), ind);
            check.rect.moveCenter(option.rect.center());
            // Without the focus flag, so that the focus shows on the cell and not a second time on
            // the box.
            check.state = option.state & ~QStyle::State_HasFocus;
            check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, p, opt.widget);
        } else {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            if (!PaintPlainCell(p, opt)) {
                QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
                style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
            }
        }
        // Drawn last, over the background and the text. The pen is 2 pixels wide and runs along
        // its line's middle, so the rectangle is drawn in by a pixel to keep the line out of the
        // neighbouring cells.
        const int border = index.data(kBorderRole).toInt();
        if (border) {
            p->save();
            p->setPen(QPen(index.data(kBorderColorRole).value<QColor>(), 2));
            const QRect r = option.rect.adjusted(1, 1, -1, -1);
            if (border & Grid::BorderLeft) p->drawLine(r.topLeft(), r.bottomLeft());
            if (border & Grid::BorderRight) p->drawLine(r.topRight(), r.bottomRight());
            if (border & Grid::BorderTop) p->drawLine(r.topLeft(), r.topRight());
            if (border & Grid::BorderBottom) p->drawLine(r.bottomLeft(), r.bottomRight());
            p->restore();
        }
    }

    // A cell of one line of text, no icon, no check box, not in focus, left to right: its
    // panel as the style draws it and its text drawn from a cache of laid-out texts. The
    // style's own item drawing lays every text out two or three times for each paint (its
    // size, its elision, the drawing), which made a page of a large grid cost several
    // milliseconds to show. False where the style draws the cell itself.
    bool PaintPlainCell(QPainter* p, const QStyleOptionViewItem& opt) const {
        if (opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator |
                            QStyleOptionViewItem::WrapText))
            return false;
        if (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing) || opt.direction != Qt::LeftToRight)
            return false;
        // Line breaks and tabs need the layout that the style does itself, so such a text goes
        // back to it.
        for (const QChar c : opt.text)
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\t')
                return false;
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        p->save();
        p->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, opt.widget);
        if (!opt.text.isEmpty()) {
            // The colour group is chosen as the styles do it: disabled first, then inactive for a
            // window without the focus. A cell drawn here must not differ from one beside it that
            // the style drew.
            QPalette::ColorGroup cg = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active)) cg = QPalette::Inactive;
            p->setPen(opt.palette.color(cg, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
            p->setFont(opt.font);
            // The side margin the common styles leave around an item's text; another value would
            // shift the text whenever a cell gets or loses the focus, as the style draws the
            // focused one.
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
            const QRect r = opt.rect.adjusted(margin, 0, -margin, 0);
            const LaidOutText& text = LaidOut(opt, r.width());
            // Placed by its advance, as the style aligns a line (a last letter's overhang
            // does not move it).
            const Qt::Alignment a = opt.displayAlignment;
            const qreal x = a & Qt::AlignRight     ? r.x() + r.width() - text.advance
                            : a & Qt::AlignHCenter ? r.x() + (r.width() - text.advance) / 2
                                                   : r.x();
            // One line's height placed in whole pixels, as the style places its text.
            const QFontMetricsF metrics(opt.font);
            const int h = int(std::ceil(metrics.ascent() + metrics.descent()));
            const int y = a & Qt::AlignTop      ? r.y()
                          : a & Qt::AlignBottom ? r.y() + r.height() - h
                                                : r.y() + (r.height() - h) / 2;
            // A text still wider than its room would start left of the cell when aligned right or
            // centred; max keeps its beginning in view.
            p->drawStaticText(QPointF(std::max<qreal>(x, r.x()), y), text.text);
        }
        p->restore();
        return true;
    }
    // A text laid out once in the cell's font, and how far it advances.
    struct LaidOutText {
        QStaticText text;
        qreal advance = 0;
    };
    // The text laid out in the cell's font, elided to the width when wider.
    const LaidOutText& LaidOut(const QStyleOptionViewItem& opt, int width) const {
        // The key holds the text but not the font, so a change of font has to empty the cache. The
        // reference returned lasts until the next call, which may clear the cache or move its
        // entries.
        if (opt.font != cachedFont_) {
            laidOut_.clear();
            cachedFont_ = opt.font;
        }
        if (laidOut_.size() > 4096) laidOut_.clear();  // a bounded cache: the texts of a dozen screens
        const auto make = [&](const QString& text) {
            LaidOutText t{QStaticText(text), QFontMetricsF(opt.font).horizontalAdvance(text)};
            t.text.setTextFormat(Qt::PlainText);
            // Lays the text out now with the cell's font, so that asking for its size and drawing
            // it use the same layout.
            t.text.prepare(QTransform(), opt.font);
            return t;
        };
        auto whole = laidOut_.find(opt.text);
        if (whole == laidOut_.end()) whole = laidOut_.insert(opt.text, make(opt.text));
        if (whole->text.size().width() <= width) return *whole;
        // The shortened form depends on the width too, so each width has its own entry. The
        // separator is a control character that keeps the number apart from a text that ends in
        // digits: "Item 1" at width 20 does not meet "Item 12" at width 0.
        const QString key = opt.text + QChar(0x1f) + QString::number(width) + QChar(int(opt.textElideMode));
        auto elided = laidOut_.find(key);
        if (elided == laidOut_.end())
            elided = laidOut_.insert(key, make(QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, width)));
        return *elided;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // For a check box the base class would accept a click only where the style puts the
        // indicator, but paint centres it. So a left click anywhere in the cell toggles it, and so
        // does the space bar. The new state goes through setData, which checks the lock and raises
        // Change.
        if (index.data(kCellTypeRole).toInt() != Grid::CellTypeCheckBox)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease)
            toggle = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        else if (event->type() == QEvent::KeyPress)
            toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (!toggle) return false;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The validators and masks only limit what can be typed; whether the result is a value is
        // decided by CheckedText when the editor closes.
        const ColumnFormat& f = model_->columns_[index.column()];
        switch (f.type) {
        case Grid::CellTypeDate: {
            auto* e = new MaskedEdit(parent);
            e->SetMask("##/##/####");
            return e;
        }
        case Grid::CellTypeTime: {
            auto* e = new MaskedEdit(parent);
            e->SetMask(f.seconds ? "##:##:##" : "##:##");
            return e;
        }
        case Grid::CellTypeInteger: {
            auto* e = new QLineEdit(parent);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d{0,10}"), e));
            return e;
        }
        case Grid::CellTypeFloat: {
            auto* e = new QLineEdit(parent);
            // Both separators may be typed, whatever the region. With 2 places the pattern takes
            // "-12,5" and stops "1.234" at its third decimal.
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QString("-?\\d*([.,]\\d{0,%1})?").arg(std::max(0, f.places))), e));
            return e;
        }
        default:
            return new QLineEdit(parent);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* m = qobject_cast<MaskedEdit*>(editor)) m->SetText(text);
        else if (auto* e = qobject_cast<QLineEdit*>(editor)) e->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const ColumnFormat& f = model_->columns_[index.column()];
        QString text;
        // An editor still showing just its mask counts as empty, which clears the cell.
        if (auto* m = qobject_cast<MaskedEdit*>(editor)) text = m->IsBlank() ? QString() : m->Text();
        else if (auto* e = qobject_cast<QLineEdit*>(editor)) text = e->text();
        const auto accepted = CheckedText(f, text);
        // A refused text is dropped without a write, so the old value stays and no Change is
        // raised.
        if (accepted) model->setData(index, *accepted, Qt::EditRole);
    }

    // The text a cell of the column takes from what was typed; nothing when it is no
    // value of the cell's kind (the cell keeps its text).
    static std::optional<QString> CheckedText(const ColumnFormat& f, const QString& typed) {
        const QString t = typed.trimmed();
        // Blank is accepted in every kind of column; it is how a user empties a cell.
        if (t.isEmpty()) return QString();
        switch (f.type) {
        case Grid::CellTypeDate: {
            // The date is written back in one regional form, so the same day typed in different
            // ways is stored alike.
            const QDate d = ParseRegionalDate(t);
            if (!d.isValid()) return std::nullopt;
            return FormatRegionalDate(d);
        }
        case Grid::CellTypeTime: {
            const QTime tm = QTime::fromString(t, f.seconds ? "hh:mm:ss" : "hh:mm");
            if (!tm.isValid()) return std::nullopt;
            return t;
        }
        case Grid::CellTypeInteger: {
            bool ok = false;
            t.toLongLong(&ok);
            return ok ? std::optional<QString>(t) : std::nullopt;
        }
        case Grid::CellTypeFloat: {
            bool ok = false;
            // The value is stored with a point and the column's number of places, and FormatFloat
            // puts the regional separator in for display. With 2 places, "12,5" becomes 12.5 and
            // is stored as "12.50".
            const double v = QString(t).replace(',', '.').toDouble(&ok);
            if (!ok) return std::nullopt;
            bool okMin = false, okMax = false;
            const double lo = f.min.toDouble(&okMin), hi = f.max.toDouble(&okMax);
            // A limit that is blank or no number is not applied; the limits themselves are allowed
            // values.
            if ((okMin && v < lo) || (okMax && v > hi)) return std::nullopt;
            return QString::number(v, 'f', std::max(0, f.places));
        }
        default:
            return typed;
        }
    }

private:
    GridModel* model_;
    // Mutable because paint is const and yet fills the cache.
    mutable QHash<QString, LaidOutText> laidOut_;
    mutable QFont cachedFont_;
};

namespace {
constexpr const char* kGridDragType = "application/x-mervan-grid";
// The grids that exist now: each enters in its constructor and leaves in its destructor.
QSet<const Grid*>& LiveGrids() {
    static QSet<const Grid*> grids;
    return grids;
}
Grid* DraggedGrid(const QMimeData* data) {
    if (!data || !data->hasFormat(kGridDragType)) return nullptr;
    // The data holds a grid's address as a decimal number. It is only compared with the known
    // grids and not followed until it has been found, so an address from another process or of a
    // destroyed grid gives null.
    auto* g = reinterpret_cast<Grid*>(data->data(kGridDragType).toULongLong());
    return LiveGrids().contains(g) ? g : nullptr;  // only a grid of this program still alive
}
} // namespace

// ---------------------------------------------------------------------------------------

Grid::Grid(QWidget* parent) : QTableView(parent), model_(std::make_unique<GridModel>(this)) {
    // The model is set first, because the delegate, the headers and the selection settings below
    // all work on it.
    setModel(model_.get());
    delegate_ = new GridDelegate(model_.get(), this);
    setItemDelegate(delegate_);
    setWordWrap(false);
    setCornerButtonEnabled(true);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // Header sections count from 0 and are passed on from 1, with 0 as the other coordinate to say
    // that a header was pressed.
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int s) { HeaderPressed(s + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) { emit DblClick(s + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int s) { HeaderPressed(0, s + 1); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) { emit DblClick(0, s + 1); });
    // Qt offers no accessor for the corner button of a table view, so it is looked up among the
    // children.
    if (auto* corner = findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, this, [this] { HeaderPressed(0, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UpdateFrozenGeometry(); });
    ApplySelectionBehaviour();
    ApplyGridLines();
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The view starts no drags of its own; a drag begins when Drag() is called.
    setDragDropMode(DropOnly);
    LiveGrids().insert(this);
}

Grid::~Grid() {
    // Taken out first, so that DraggedGrid no longer finds a grid that is being destroyed.
    LiveGrids().remove(this);
    // The views must let go of the model before it is destroyed.
    if (frozen_) frozen_->setModel(nullptr);
    setModel(nullptr);
}

Grid::Span Grid::RowSpan(int from, int to) const {
    // Turns an address into existing rows. -1 as the start means all the rows, -1 as the end means
    // down to the last. With 10 rows, 7 to 3 becomes 3 to 7 and 4 to -1 becomes 4 to 10. An
    // address of 0, or 12 to 15, gives first greater than last, which callers treat as empty.
    if (from == -1) return {1, MaxRows()};
    if (to == -1) to = MaxRows();
    if (to < from) std::swap(from, to);
    return {std::max(1, from), std::min(MaxRows(), to)};
}

Grid::Span Grid::ColSpan(int from, int to) const {
    if (from == -1) return {1, MaxCols()};
    if (to == -1) to = MaxCols();
    if (to < from) std::swap(from, to);
    return {std::max(1, from), std::min(MaxCols(), to)};
}

void Grid::Addressed(Span& rows, Span& cols, bool& wholeColumns) const {
    // A row of -1 addresses whole columns. The setters then store their value in the column
    // instead of in each cell, so that it also covers rows added later. The second corner counts
    // only in block mode.
    wholeColumns = row_ == -1;
    if (blockMode_) {
        rows = RowSpan(row_, row2_);
        cols = ColSpan(col_, col2_);
    } else {
        rows = RowSpan(row_, row_);
        cols = ColSpan(col_, col_);
    }
}

int Grid::MaxRows() const { return model_->rows_; }
void Grid::SetMaxRows(int rows) { model_->SetRowCount(rows); }
int Grid::MaxCols() const { return int(model_->columns_.size()); }

void Grid::SetMaxCols(int cols) {
    const int old = MaxCols();
    model_->SetColumnCount(cols);
    for (int c = old + 1; c <= MaxCols(); ++c) {
        // A width given before the column existed was kept by SetColWidth and is used up here.
        if (const auto it = pendingWidths_.find(c); it != pendingWidths_.end()) {
            model_->columns_[c - 1].width = it->second;
            pendingWidths_.erase(it);
        }
        ApplyColumnWidth(c);
    }
    UpdateFrozen();
}

QString Grid::Text() const { return model_->Text(col_, row_); }
void Grid::SetText(const QString& text) { model_->SetText(col_, row_, text); }
QString Grid::CellText(int col, int row) const { return model_->Text(col, row); }
void Grid::SetCellText(int col, int row, const QString& text) { model_->SetText(col, row, text); }

int Grid::ColWidthToPixels(double width) const {
    if (width <= 0) return 0;
    // The width is counted in zeros of the grid's font plus 4 pixels of margin: where a zero is 7
    // pixels wide, a width of 9 gives 9 * 7 + 4 = 67 pixels.
    return qRound(width * fontMetrics().horizontalAdvance(QLatin1Char('0'))) + 4;
}

double Grid::ColWidth(int col) const {
    if (col == 0) return verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    return (col >= 1 && col <= MaxCols()) ? model_->columns_[col - 1].width : 0;
}

void Grid::SetColWidth(int col, double width) {
    // Column 0 is the row header, which lives in the vertical header and not in columns_.
    if (col == 0) {
        if (width <= 0) verticalHeader()->hide();
        else { verticalHeader()->show(); verticalHeader()->setFixedWidth(ColWidthToPixels(width)); }
        return;
    }
    if (col < 1) return;
    if (col > MaxCols()) {  // kept for the column until it exists
        pendingWidths_[col] = width;
        return;
    }
    model_->columns_[col - 1].width = width;
    ApplyColumnWidth(col);
}

void Grid::WidenColumnsToContents(int rows) {
    QHeaderView* header = horizontalHeader();
    // Only the first rows are measured, so the cost stays bounded on a long grid. Columns become
    // wider here but not narrower, and the format keeps its own width, to which a later
    // ApplyColumnWidth returns.
    const int shownRows = std::min(model_->rowCount(), rows);
    bool changed = false;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
        int needed = header->isHidden() ? 0 : header->sectionSizeHint(c);
        for (int r = 0; r < shownRows; ++r) {
            const QModelIndex index = model_->index(r, c);
            if (index.data(Qt::DisplayRole).toString().isEmpty()) continue;
            // One pixel more for the grid line, which takes its space from the cell.
            needed = std::max(needed, sizeHintForIndex(index).width() + (showGrid() ? 1 : 0));
        }
        if (needed > columnWidth(c)) {
            setColumnWidth(c, needed);
            changed = true;
        }
    }
    if (changed) UpdateFrozen();
}

void Grid::ApplyColumnWidth(int col) {
    const ColumnFormat& f = model_->columns_[col - 1];
    // Width and hidden flag are kept apart, so a column hidden by the flag comes back at its old
    // width.
    const bool hidden = f.hidden || f.width <= 0;
    setColumnHidden(col - 1, hidden);
    if (!hidden) setColumnWidth(col - 1, ColWidthToPixels(f.width));
    UpdateFrozen();
}

bool Grid::ColHidden(int col) const {
    return col >= 1 && col <= MaxCols() && model_->columns_[col - 1].hidden;
}

int Grid::ColHeaderAlign(int col) const {
    return col >= 1 && col <= MaxCols() ? model_->columns_[col - 1].headerAlign : TypeHAlignCenter;
}

void Grid::SetColHeaderAlign(int col, int align) {
    if (col < 1 || col > MaxCols()) return;
    model_->columns_[col - 1].headerAlign = align;
    emit model_->headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

void Grid::SetColHidden(int col, bool hidden) {
    if (col < 1 || col > MaxCols()) return;
    model_->columns_[col - 1].hidden = hidden;
    ApplyColumnWidth(col);
}

// --- cell kinds, held per column ---------------------------------------------------------

#define GRID_COLUMN_SETTING(Getter, Setter, Type, member)                                   \
    Type Grid::Getter() const {                                                             \
        const int c = std::clamp(col_, 1, std::max(1, MaxCols()));                          \
        return MaxCols() ? model_->columns_[c - 1].member : ColumnFormat().member;          \
    }                                                                                       \
    void Grid::Setter(Type value) {                                                         \
        Span rows, cols; bool whole;                                                        \
        Addressed(rows, cols, whole);                                                       \
        for (int c = cols.first; c <= cols.last; ++c) model_->columns_[c - 1].member = value; \
        if (cols.first <= cols.last && MaxRows() > 0)                                       \
            model_->BlockChanged(1, cols.first, MaxRows(), cols.last);                      \
    }

// These settings belong to the column, whatever row is addressed. A getter reads the addressed
// column, moved into the existing ones, or a default format when the grid has no columns. A setter
// writes every addressed column and then has all the rows repainted, since each cell of the column
// may look different.
GRID_COLUMN_SETTING(CellType, SetCellType, int, type)
GRID_COLUMN_SETTING(TypeHAlign, SetTypeHAlign, int, align)
GRID_COLUMN_SETTING(TypeFloatDecimalPlaces, SetTypeFloatDecimalPlaces, int, places)
GRID_COLUMN_SETTING(TypeFloatMin, SetTypeFloatMin, QString, min)
GRID_COLUMN_SETTING(TypeFloatMax, SetTypeFloatMax, QString, max)
GRID_COLUMN_SETTING(TypeDateCentury, SetTypeDateCentury, bool, century)
GRID_COLUMN_SETTING(TypeDateFormat, SetTypeDateFormat, int, dateFormat)
GRID_COLUMN_SETTING(TypeSpin, SetTypeSpin, bool, spin)
GRID_COLUMN_SETTING(TypeTime24Hour, SetTypeTime24Hour, int, time24)
GRID_COLUMN_SETTING(TypeTimeSeconds, SetTypeTimeSeconds, bool, seconds)
#undef GRID_COLUMN_SETTING

// --- lock and colours, per cell or per column ---------------------------------------------

bool Grid::Lock() const {
    if (col_ < 1 || col_ > MaxCols()) return false;
    // A row of 0 or -1 asks for the column's own lock; a row past the last is not locked.
    if (row_ < 1) return model_->columns_[col_ - 1].locked;
    return row_ <= MaxRows() && model_->IsLocked(col_, row_);
}

void Grid::SetLock(bool locked) {
    Span rows, cols; bool whole;
    Addressed(rows, cols, whole);
    if (whole) {  // the columns' own lock: their cells drop theirs
        for (int c = cols.first; c <= cols.last; ++c) model_->columns_[c - 1].locked = locked;
        // The cells have to drop their own locks, otherwise a cell unlocked earlier would stay
        // open in a column that is now locked. A later SetLock on a single cell makes an exception
        // to the column again.
        model_->ClearCellFlags(cols.first, cols.last, HasLock | Locked);
        return;
    }
    model_->ApplyBlock({BlockSetting::Lock, rows.first, rows.last, cols.first, cols.last, 0, locked ? 1 : 0});
}

QColor Grid::ForeColor() const {
    if (col_ >= 1 && col_ <= MaxCols()) {
        // For a row below 1 the index is invalid and the model answers nothing, so the lines below
        // turn to the column's colour and then to the palette. For a real row the model has
        // already put the cell's colour before the column's.
        const QVariant v = model_->data(model_->index(row_ - 1, col_ - 1), Qt::ForegroundRole);
        if (row_ >= 1 && v.isValid()) return v.value<QColor>();
        if (row_ < 1 && model_->columns_[col_ - 1].fore.isValid()) return model_->columns_[col_ - 1].fore;
    }
    return palette().color(QPalette::Text);
}

QColor Grid::BackColor() const {
    if (col_ >= 1 && col_ <= MaxCols()) {
        const QVariant v = model_->data(model_->index(row_ - 1, col_ - 1), Qt::BackgroundRole);
        if (row_ >= 1 && v.isValid()) return v.value<QColor>();
        if (row_ < 1 && model_->columns_[col_ - 1].back.isValid()) return model_->columns_[col_ - 1].back;
    }
    return palette().color(QPalette::Base);
}

namespace {
void SetCellColour(GridModel& m, int c1, int c2, int r1, int r2, bool whole, const QColor& color, bool fore) {
    const quint8 flag = fore ? HasFore : HasBack;
    if (whole) {  // the columns' own colour: their cells drop theirs
        // An invalid colour given to whole columns takes their colour away, since data() passes
        // over it.
        for (int c = c1; c <= c2; ++c) (fore ? m.columns_[c - 1].fore : m.columns_[c - 1].back) = color;
        m.ClearCellFlags(c1, c2, flag);
        m.BlockChanged(1, c1, m.rows_, c2);
        return;
    }
    m.ApplyBlock({fore ? BlockSetting::Fore : BlockSetting::Back, r1, r2, c1, c2, color.rgba(), 0});
}
} // namespace

void Grid::SetForeColor(const QColor& color) {
    Span rows, cols; bool whole;
    Addressed(rows, cols, whole);
    SetCellColour(*model_, cols.first, cols.last, rows.first, rows.last, whole, color, true);
}

void Grid::SetBackColor(const QColor& color) {
    Span rows, cols; bool whole;
    Addressed(rows, cols, whole);
    SetCellColour(*model_, cols.first, cols.last, rows.first, rows.last, whole, color, false);
}

int Grid::CellBorderAt(int col, int row) const {
    const GridCell* c = model_->Cell(col, row);
    // A cell that is not held answers from the remembered ranges, so asking for its border does
    // not depend on whether its block was fetched.
    if (!c)
        if (const BlockSetting* s = model_->LatestRange(BlockSetting::Border, col, row)) return s->value;
    return c ? c->border : 0;
}

bool Grid::RowHidden() const { return row_ >= 1 && row_ <= MaxRows() && isRowHidden(row_ - 1); }

void Grid::SetRowHidden(bool hidden) {
    if (row_ < 1 || row_ > MaxRows()) return;
    setRowHidden(row_ - 1, hidden);
    // Each view keeps its own list of hidden rows, and the two must match for the rows to stay
    // level.
    if (frozen_) frozen_->setRowHidden(row_ - 1, hidden);
}

int Grid::LeftCol() const {
    const int frozenWidth = (frozen_ && colsFrozen_ > 0) ? frozen_->width() : 0;
    // The leftmost column in view is the one just right of the frozen columns, which cover the
    // columns scrolled under them. With nothing there, the first column that can scroll is the
    // answer.
    const int c = columnAt(frozenWidth);
    return c < 0 ? std::max(1, colsFrozen_ + 1) : c + 1;
}

void Grid::SetLeftCol(int col) {
    if (col < 1 || col > MaxCols()) return;
    // The scroll bar counts columns (one step per column), hidden and frozen ones included.
    QScrollBar* bar = horizontalScrollBar();
    // The value counts the visible columns between the frozen ones and col. With 2 frozen columns
    // and column 4 hidden, column 6 gets 2, for columns 3 and 5.
    int value = 0;
    for (int c = 0; c < col - 1; ++c)
        if (c >= colsFrozen_ && !isColumnHidden(c)) ++value;
    bar->setValue(std::min(value, bar->maximum()));
}

// --- selection ---------------------------------------------------------------------------

void Grid::SetOperationMode(int mode) {
    operationMode_ = mode;
    ApplySelectionBehaviour();
}

void Grid::ApplySelectionBehaviour() {
    const int m = operationMode_;
    setSelectionBehavior(RowModeSelection() ? SelectRows : SelectItems);
    setSelectionMode(m == OperationModeMulti ? MultiSelection
                     : m == OperationModeExtended ? ExtendedSelection
                     : (m == OperationModeNormal) ? ContiguousSelection : SingleSelection);
    // Cells can be changed in the normal and row modes only; flags() reads this for every cell.
    model_->editable_ = m == OperationModeNormal || m == OperationModeRow;
    if (frozen_) {
        // The frozen view shares the selection but has its own rules for making one, so they are
        // copied.
        frozen_->setSelectionBehavior(selectionBehavior());
        frozen_->setSelectionMode(selectionMode());
    }
}

namespace {
// The block that stands for the selection: the range holding the current cell, else the last.
QItemSelectionRange CurrentRange(const QItemSelectionModel* sm) {
    const QItemSelection sel = sm->selection();
    if (sel.isEmpty()) return {};
    for (const QItemSelectionRange& r : sel)
        if (r.contains(sm->currentIndex())) return r;
    return sel.last();
}
} // namespace

bool Grid::RowModeSelection() const {
    return operationMode_ == OperationModeRow || operationMode_ == OperationModeSingle
        || operationMode_ == OperationModeMulti || operationMode_ == OperationModeExtended;
}

int Grid::SelBlockRow() const {
    const auto r = CurrentRange(selectionModel());
    if (!r.isValid()) return ActiveRow();
    // A selection of whole columns answers -1, the same value that addresses all the rows, so it
    // can be given back to SetSelection as it is. Without a selection the active cell stands for
    // the block.
    return wholeCols_ ? -1 : r.top() + 1;
}

int Grid::SelBlockRow2() const {
    const auto r = CurrentRange(selectionModel());
    if (!r.isValid()) return ActiveRow();
    return wholeCols_ ? -1 : r.bottom() + 1;
}

int Grid::SelBlockCol() const {
    const auto r = CurrentRange(selectionModel());
    if (!r.isValid()) return ActiveCol();
    return (wholeRows_ || RowModeSelection()) ? -1 : r.left() + 1;
}

int Grid::SelBlockCol2() const {
    const auto r = CurrentRange(selectionModel());
    if (!r.isValid()) return ActiveCol();
    return (wholeRows_ || RowModeSelection()) ? -1 : r.right() + 1;
}

void Grid::SetSelection(int col, int row, int col2, int row2) {
    const bool wholeRows = col == -1, wholeCols = row == -1;
    const Span rows = RowSpan(row, row2), cols = ColSpan(col, col2);
    selectionModel()->clearSelection();
    if (rows.first > rows.last || cols.first > cols.last) return;
    selectionModel()->select(QItemSelection(model_->index(rows.first - 1, cols.first - 1),
                                            model_->index(rows.last - 1, cols.last - 1)),
                             QItemSelectionModel::Select);
    // Kept because the selection model only knows real rows and columns and could not tell a
    // selection of everything from one given as -1.
    wholeRows_ = wholeRows;
    wholeCols_ = wholeCols;
}

void Grid::ClearBlockSelection() {
    selectionModel()->clearSelection();
    wholeRows_ = wholeCols_ = false;
}

bool Grid::IsRowSelected(int row) const {
    if (row < 1 || row > MaxRows() || MaxCols() == 0) return false;
    // A row counts as selected when one range covers it from the first column to the last; a block
    // over some of the columns does not select its rows.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        if (r.left() == 0 && r.right() == MaxCols() - 1 && r.top() <= row - 1 && row - 1 <= r.bottom()) return true;
    return false;
}

void Grid::SetRowSelected(int row, bool selected) {
    if (row < 1 || row > MaxRows() || MaxCols() == 0) return;
    selectionModel()->select(model_->index(row - 1, 0),
                             (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                 | QItemSelectionModel::Rows);
}

int Grid::NextSelectedRow(int afterRow) const {
    int best = -1;
    if (MaxCols() == 0) return best;
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        // The ranges come in no fixed order, so the smallest row after afterRow is sought over all
        // of them. With ranges 8 to 9 and 2 to 4, asking after 3 gives 4 and asking after 4 gives
        // 8. Start with 0; -1 means no more.
        if (r.left() != 0 || r.right() != MaxCols() - 1) continue;
        const int top = r.top() + 1, bottom = r.bottom() + 1;
        if (bottom <= afterRow) continue;
        const int candidate = std::max(top, afterRow + 1);
        if (best == -1 || candidate < best) best = candidate;
    }
    return best;
}

void Grid::RemoveRows(const QList<int>& rows) { model_->RemoveRows(rows); }

QList<int> Grid::SelectedRows() const {
    QList<int> rows;
    if (MaxCols() == 0) return rows;
    // Marking the rows first gives them in ascending order and each once, even where ranges
    // overlap, at the cost of one pass.
    std::vector<bool> marked(size_t(MaxRows()) + 1, false);
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        if (r.left() != 0 || r.right() != MaxCols() - 1) continue;
        for (int row = r.top() + 1; row <= r.bottom() + 1 && row <= MaxRows(); ++row) marked[size_t(row)] = true;
    }
    for (int row = 1; row <= MaxRows(); ++row)
        if (marked[size_t(row)]) rows << row;
    return rows;
}

int Grid::SelectedRowCount() const {
    int n = 0;
    for (int r = NextSelectedRow(0); r != -1; r = NextSelectedRow(r)) ++n;
    return n;
}

int Grid::ActiveRow() const { return activeRow_; }
int Grid::ActiveCol() const { return activeCol_; }

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // When the current cell goes away, as on a model reset, the last active cell is kept.
    if (current.isValid()) {
        activeRow_ = current.row() + 1;
        activeCol_ = current.column() + 1;
    }
}

void Grid::SetActiveCell(int col, int row) {
    if (MaxRows() == 0 || MaxCols() == 0) return;
    row = std::clamp(row, 1, MaxRows());
    col = std::clamp(col, 1, MaxCols());
    const QModelIndex idx = model_->index(row - 1, col - 1);
    // In the multi and extended modes the active cell moves without touching the selection,
    // because the user builds that up row by row. In the row and single modes the whole row is
    // selected with it.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (operationMode_ == OperationModeMulti || operationMode_ == OperationModeExtended)
        flags = QItemSelectionModel::NoUpdate;
    else if (operationMode_ == OperationModeRow || operationMode_ == OperationModeSingle)
        flags |= QItemSelectionModel::Rows;
    wholeRows_ = wholeCols_ = false;
    selectionModel()->setCurrentIndex(idx, flags);
    // Set here as well, because currentChanged does not run when the cell is already the current
    // one.
    activeRow_ = row;
    activeCol_ = col;
    scrollTo(idx);
}

// rowAt gives -1 when there is no row, which becomes 1 here.
int Grid::TopRow() const { return std::max(0, rowAt(0)) + 1; }

void Grid::SetTopRow(int row) {
    if (row < 1 || row > MaxRows()) return;
    verticalScrollBar()->setValue(row - 1);
}

int Grid::SortKey(int index) const { return (index >= 1 && index <= 3) ? sortKey_[index - 1] : 0; }
void Grid::SetSortKey(int index, int col) { if (index >= 1 && index <= 3) sortKey_[index - 1] = col; }
int Grid::SortKeyOrder(int index) const { return (index >= 1 && index <= 3) ? sortOrder_[index - 1] : 0; }
void Grid::SetSortKeyOrder(int index, int order) { if (index >= 1 && index <= 3) sortOrder_[index - 1] = order; }

void Grid::SortBlock() {
    std::vector<std::pair<int, bool>> keys;
    // The first key decides, the next ones only where it finds rows equal. Unused keys, columns
    // that do not exist and keys without an order are left out.
    for (int i = 0; i < 3; ++i)
        if (sortKey_[i] >= 1 && sortKey_[i] <= MaxCols() && sortOrder_[i] != SortOrderNone)
            keys.emplace_back(sortKey_[i], sortOrder_[i] == SortOrderAscending);
    const Span rows = RowSpan(row_, row2_), cols = ColSpan(col_, col2_);
    model_->SortBlock(rows.first, rows.last, cols.first, cols.last, keys);
}

void Grid::SetAction(int action) {
    // Carries out a command on the address set beforehand. The block commands use both corners
    // directly, without regard to block mode, so the second corner must be set too.
    switch (action) {
    case ActionActiveCell: SetActiveCell(col_, row_); break;
    case ActionGotoCell:
        if (row_ >= 1 && row_ <= MaxRows() && col_ >= 1 && col_ <= MaxCols())
            scrollTo(model_->index(row_ - 1, col_ - 1));
        break;
    case ActionSelectBlock: SetSelection(col_, row_, col2_, row2_); break;
    case ActionClear:
    case ActionClearText: {
        const Span rows = RowSpan(row_, row2_), cols = ColSpan(col_, col2_);
        for (int r = rows.first; r <= rows.last; ++r)
            for (int c = cols.first; c <= cols.last; ++c) {
                // Cells without storage are blank already. Skipping them avoids storing blank rows
                // and, on a virtual grid, making blocks the handler has not filled.
                if (!model_->Cell(c, r)) continue;
                GridCell& cell = model_->CellForWrite(c, r);
                // Clear also takes the cell's own colours, lock and border, so it looks like its
                // column again; ActionClearText leaves them.
                if (action == ActionClear) cell = GridCell();
                else cell.text.clear();
            }
        model_->BlockChanged(rows.first, cols.first, rows.last, cols.last);
        break;
    }
    case ActionDeleteRow: model_->DeleteRow(row_); break;
    case ActionInsertRow: model_->InsertRow(row_); break;
    case ActionDeselectBlock: ClearBlockSelection(); break;
    case ActionSetBorder: {
        const Span rows = RowSpan(row_, row2_), cols = ColSpan(col_, col2_);
        // The border of each cell in the block is replaced, not added to.
        model_->ApplyBlock({BlockSetting::Border, rows.first, rows.last, cols.first, cols.last,
                            borderColor_.rgba(), borderType_});
        break;
    }
    case ActionSort: SortBlock(); break;
    case ActionSelModeClear: selectionModel()->clearSelection(); break;
    case ActionVModeRefresh: if (model_->virtual_) model_->ResetVirtual(); break;
    default: break;
    }
}

// --- frozen columns ----------------------------------------------------------------------

void Grid::SetColsFrozen(int cols) {
    // Limited to the columns that exist now, so the column count has to be set first.
    colsFrozen_ = std::clamp(cols, 0, MaxCols());
    if (colsFrozen_ > 0 && !frozen_) {
        frozen_ = new QTableView(this);
        frozen_->setModel(model_.get());
        // After setModel, because a view gets a new selection model with its model. Sharing this
        // one makes both views show the same selection and the same current cell.
        frozen_->setSelectionModel(selectionModel());
        frozen_->setItemDelegate(delegate_);
        frozen_->setEditTriggers(editTriggers());
        frozen_->verticalHeader()->hide();
        // Keys stay with the main view, so there is one place that handles them.
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setWordWrap(false);
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        frozen_->setStyleSheet("QTableView { border-right: 1px solid palette(mid); }");
        // The frozen view paints on its own; eventFilter loads the missing rows before it does.
        frozen_->viewport()->installEventFilter(this);
        viewport()->stackUnder(frozen_);
        // Tied both ways so that the rows stay level whichever view scrolls. This does not run in
        // circles, because a scroll bar set to the value it has sends no signal.
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
        // A press on the frozen view does not reach the grid's mousePressEvent, so the whole-row
        // marks are cleared and Click is raised here.
        connect(frozen_, &QTableView::pressed, this, [this](const QModelIndex& i) {
            wholeRows_ = wholeCols_ = false;
            emit Click(i.column() + 1, i.row() + 1);
        });
        connect(frozen_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { emit DblClick(i.column() + 1, i.row() + 1); });
        connect(frozen_->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int s) { HeaderPressed(s + 1, 0); });
        // These three were last run without a frozen view and now bring it up to date.
        ApplySelectionBehaviour();
        ApplyGridLines();
        ApplyHeaders();
    }
    UpdateFrozen();
}

void Grid::UpdateFrozen() {
    if (!frozen_) return;
    frozen_->setVisible(colsFrozen_ > 0);
    for (int c = 0; c < MaxCols(); ++c) {
        // The frozen view holds the same columns as the main one and shows only the first
        // colsFrozen_ of them; the main view keeps those columns underneath, covered.
        frozen_->setColumnHidden(c, c >= colsFrozen_ || isColumnHidden(c));
        if (c < colsFrozen_) frozen_->setColumnWidth(c, columnWidth(c));
    }
    UpdateFrozenGeometry();
}

void Grid::UpdateFrozenGeometry() {
    if (!frozen_ || colsFrozen_ == 0) return;
    int width = 0;
    for (int c = 0; c < colsFrozen_; ++c) {
        if (!isColumnHidden(c)) width += columnWidth(c);
        frozen_->setColumnWidth(c, columnWidth(c));
    }
    // Placed right of the row header and inside the frame, as wide as its visible columns. The
    // height takes in the column header, so that the two headers line up.
    const int left = (verticalHeader()->isVisible() ? verticalHeader()->width() : 0) + frameWidth();
    const int header = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    frozen_->setGeometry(left, frameWidth(), width, viewport()->height() + header);
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void Grid::updateGeometries() {
    // The base class sets the horizontal bar as if the full width were free, so its range is
    // replaced afterwards with one that allows for the frozen columns.
    QTableView::updateGeometries();
    UpdateFrozenGeometry();
    if (frozen_ && colsFrozen_ > 0 && horizontalScrollMode() == ScrollPerItem) {
        // The scrolled columns that fit right of the frozen ones, from the last one back.
        QHeaderView* h = horizontalHeader();
        const int room = viewport()->width() - frozen_->width();
        int scrolled = 0, fitting = 0, width = 0;
        for (int c = colsFrozen_; c < h->count(); ++c)
            if (!h->isSectionHidden(c)) ++scrolled;
        for (int c = h->count() - 1; c >= colsFrozen_; --c) {
            if (h->isSectionHidden(c)) continue;
            width += h->sectionSize(c);
            if (width > room) break;
            ++fitting;
        }
        // With 300 pixels of room and 8 scrolled columns of 100, 3 fit and the range is 0 to 5. At
        // least one column counts as fitting, so even a last column wider than the room does not
        // push the range past it.
        QScrollBar* bar = horizontalScrollBar();
        bar->setRange(0, std::max(0, scrolled - std::max(1, fitting)));
        bar->setPageStep(std::max(1, fitting));
    }
    ApplyFrozenScroll();
}

void Grid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx) ApplyFrozenScroll();
}

int Grid::FrozenScrollOffset(int steps) const {
    // The pixels that a number of steps scrolls, one step per visible column after the frozen
    // ones. With widths of 100, a hidden column and 80, two steps give 180.
    const QHeaderView* h = horizontalHeader();
    int offset = 0;
    for (int c = colsFrozen_; c < h->count() && steps > 0; ++c) {
        if (h->isSectionHidden(c)) continue;
        offset += h->sectionSize(c);
        --steps;
    }
    return offset;
}

void Grid::ApplyFrozenScroll() {
    if (!frozen_ || colsFrozen_ == 0 || horizontalScrollMode() != ScrollPerItem) return;
    // The base class counts its steps from the first column, frozen ones included. Here the
    // header's offset is set so that each step moves one scrolled column under the frozen ones.
    const int offset = FrozenScrollOffset(horizontalScrollBar()->value());
    if (horizontalHeader()->offset() == offset) return;
    horizontalHeader()->setOffset(offset);
    // The whole viewport is drawn again, because the contents were shifted by the base class's
    // distance and not by this one.
    viewport()->update();
}

void Grid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateFrozenGeometry();
    if (fitToView_) FitColumnsToView();
}

void Grid::SetFitColumnsToView(bool on) {
    if (on && !fitToView_) {
        // New values may need wider columns: fitted again once the filling is done.
        auto later = [this] {
            // Filling a grid sends a signal for every cell; the mark lets the first one plan a
            // single fit and the others pass.
            if (fitPending_) return;
            fitPending_ = true;
            QTimer::singleShot(0, this, [this] {
                fitPending_ = false;
                // Asked again, since fitting may have been turned off before the timer ran.
                if (fitToView_) FitColumnsToView();
            });
        };
        connect(model_.get(), &QAbstractItemModel::dataChanged, this, later);
        connect(model_.get(), &QAbstractItemModel::rowsInserted, this, later);
        connect(model_.get(), &QAbstractItemModel::modelReset, this, later);
    }
    fitToView_ = on;
    if (on) FitColumnsToView();
}

void Grid::FitColumnsToView() {
    QHeaderView* header = horizontalHeader();
    // At most 100 rows are measured, which bounds the cost of each fit.
    const int shownRows = std::min(model_->rowCount(), 100);
    QList<int> shown, least;
    int total = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
        int needed = header->isHidden() ? 0 : header->sectionSizeHint(c);
        for (int r = 0; r < shownRows; ++r) {
            const QModelIndex index = model_->index(r, c);
            if (!index.data(Qt::DisplayRole).toString().isEmpty())
                needed = std::max(needed, sizeHintForIndex(index).width() + (showGrid() ? 1 : 0));
        }
        // The design's width stays where it is narrower than the values need.
        setColumnWidth(c, std::max(ColWidthToPixels(model_->columns_[c].width), needed));
        shown << c;
        least << needed;
        total += columnWidth(c);
    }
    const int room = viewport()->width();
    // Room 300, widths 200, 120 and 80, needs 90, 100 and 80: the first column gives 80 at once
    // and is level with the second at 120. The two then give a pixel in turn until both are 110,
    // and 110 + 110 + 80 fits.
    while (total > room) {
        // The widest column that is wider than it needs gives up width first.
        int pick = -1;
        for (int i = 0; i < shown.size(); ++i)
            if (columnWidth(shown[i]) > least[i] && (pick < 0 || columnWidth(shown[i]) > columnWidth(shown[pick])))
                pick = i;
        // Every column is down to what it needs; the rest is left to scrolling.
        if (pick < 0) break;
        const int give = std::min(total - room, columnWidth(shown[pick]) - least[pick]);
        // Shrinks step by step so the widest columns even out.
        int second = 0;
        for (int i = 0; i < shown.size(); ++i)
            if (i != pick) second = std::max(second, columnWidth(shown[i]));
        // At least 1, or two equally wide columns would give a step of 0 and the loop would not
        // end.
        const int step = std::max(1, std::min(give, columnWidth(shown[pick]) - std::max(second, least[pick])));
        setColumnWidth(shown[pick], columnWidth(shown[pick]) - step);
        total -= step;
    }
    UpdateFrozen();
}

QModelIndex Grid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // A column reached under the frozen ones is brought out by scrollTo.
    return QTableView::moveCursor(cursorAction, modifiers);
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // A frozen column is always in view: only the rows scroll for it.
    if (frozen_ && colsFrozen_ > 0 && index.column() < colsFrozen_) {
        QTableView::scrollTo(model_->index(index.row(), std::min(MaxCols() - 1, colsFrozen_)), hint);
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    // Taken before the base class scrolls, because its idea of what is in view leaves out the
    // frozen columns; the new value is worked out from the old position.
    const int before = bar->value();
    QTableView::scrollTo(index, hint);
    if (!frozen_ || colsFrozen_ == 0 || !index.isValid() || horizontalScrollMode() != ScrollPerItem) return;
    // Sideways the steps count the scrolled columns (ApplyFrozenScroll): the column is
    // brought right of the frozen border, or far enough left to end in view.
    QHeaderView* h = horizontalHeader();
    int steps = 0;
    for (int c = colsFrozen_; c < index.column(); ++c)
        if (!h->isSectionHidden(c)) ++steps;
    const int room = viewport()->width() - frozen_->width();
    const int start = FrozenScrollOffset(steps), end = start + h->sectionSize(index.column());
    int value = before;
    // With 300 pixels of room, columns of 100 and the bar at 0, the fifth scrolled column ends at
    // 500, so the bar goes to 2, where 200 + 300 reaches it. With the bar at 5, the second
    // scrolled column starts at 100, left of 500, and the bar goes straight to 1.
    if (start < FrozenScrollOffset(value)) value = steps;
    else
        while (value < std::min(steps, bar->maximum()) && end > FrozenScrollOffset(value) + room) ++value;
    bar->setValue(value);
    ApplyFrozenScroll();
}

// --- look --------------------------------------------------------------------------------

void Grid::SetReDraw(bool on) {
    setUpdatesEnabled(on);
    if (frozen_) frozen_->setUpdatesEnabled(on);
}

void Grid::SetGridShowHoriz(bool on) { showHoriz_ = on; ApplyGridLines(); }
void Grid::SetGridShowVert(bool on) { showVert_ = on; ApplyGridLines(); }
void Grid::SetGridSolid(bool on) { gridSolid_ = on; ApplyGridLines(); }

void Grid::ApplyGridLines() {
    for (QTableView* v : {static_cast<QTableView*>(this), frozen_}) {
        if (!v) continue;
        // Qt has one switch for the lines of both directions, so either setting turns them on.
        v->setShowGrid(showHoriz_ || showVert_);
        v->setGridStyle(gridSolid_ ? Qt::SolidLine : Qt::DotLine);
    }
}

void Grid::SetScrollBars(int code) {
    scrollBars_ = code;
    setHorizontalScrollBarPolicy((code & ScrollBarsHorizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((code & ScrollBarsVertical) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Grid::SetUserResizeCol(int code) {
    userResizeCol_ = code;
    horizontalHeader()->setSectionResizeMode(code == UserResizeOff ? QHeaderView::Fixed : QHeaderView::Interactive);
}

void Grid::SetUserResizeRow(int code) {
    userResizeRow_ = code;
    verticalHeader()->setSectionResizeMode(code == UserResizeOff ? QHeaderView::Fixed : QHeaderView::Interactive);
}

int Grid::ColHeaderDisplay() const { return model_->colHeaderDisplay_; }
void Grid::SetColHeaderDisplay(int code) {
    model_->colHeaderDisplay_ = code;
    // Without columns the last section would be -1, so nothing is sent.
    if (MaxCols()) emit model_->headerDataChanged(Qt::Horizontal, 0, MaxCols() - 1);
}
int Grid::RowHeaderDisplay() const { return model_->rowHeaderDisplay_; }
void Grid::SetRowHeaderDisplay(int code) {
    model_->rowHeaderDisplay_ = code;
    if (MaxRows()) emit model_->headerDataChanged(Qt::Vertical, 0, MaxRows() - 1);
}

bool Grid::DisplayColHeaders() const { return !horizontalHeader()->isHidden(); }
void Grid::SetDisplayColHeaders(bool on) { horizontalHeader()->setVisible(on); ApplyHeaders(); }
bool Grid::DisplayRowHeaders() const { return !verticalHeader()->isHidden(); }
void Grid::SetDisplayRowHeaders(bool on) { verticalHeader()->setVisible(on); UpdateFrozenGeometry(); }

void Grid::ApplyHeaders() {
    if (frozen_) frozen_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    UpdateFrozenGeometry();
}

// --- virtual mode ------------------------------------------------------------------------

bool Grid::VirtualMode() const { return model_->virtual_; }
void Grid::SetVirtualMode(bool on) {
    if (model_->virtual_ == on) return;
    // Changing the mode drops all the cells and the range settings, because the two modes store
    // rows differently; the column formats stay.
    model_->virtual_ = on;
    model_->ResetVirtual(true);
}
int Grid::VirtualMaxRows() const { return model_->vmax_; }
void Grid::SetVirtualMaxRows(int rows) {
    model_->vmax_ = std::max(0, rows);
    if (model_->virtual_) model_->ResetVirtual();
}
void Grid::ExtendVirtualRows(int rows) {
    // Unlike SetVirtualMaxRows this keeps the blocks already fetched, so a list can grow while it
    // is being read. The count change resets the model, hence the top row is noted before and set
    // again after.
    const int top = TopRow();
    model_->vmax_ = std::max(0, rows);
    model_->SetRowCount(rows);
    if (top >= 1 && top <= MaxRows()) SetTopRow(top);
}
int Grid::VirtualRows() const { return model_->block_; }
void Grid::SetVirtualRows(int rows) {
    // At least 1, since row numbers are divided by it. The held blocks were cut to the old size
    // and their numbers would now mean other rows, so they are dropped.
    model_->block_ = std::max(1, rows);
    if (model_->virtual_) model_->ResetVirtual();
}
void Grid::SetQueryData(QueryDataHandler handler) { model_->handler_ = std::move(handler); }
const Grid::QueryDataHandler& Grid::QueryData() const { return model_->handler_; }
int Grid::HeldRowCount() const { return model_->HeldRows(); }

void Grid::LoadVisibleRows() {
    // The mark stops a second load when the handler itself causes a paint while the first is still
    // running.
    if (!model_->virtual_ || loadingVisible_ || MaxRows() == 0) return;
    loadingVisible_ = true;
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    // rowAt gives -1 when the rows end above the bottom of the view; then the last row is meant.
    if (last < 0) last = MaxRows() - 1;
    model_->EnsureLoaded(first + 1, last + 1);
    loadingVisible_ = false;
}

bool Grid::viewportEvent(QEvent* event) {
    // Loaded before the base class paints, so the texts are there in the same paint. Asking here
    // and not on scrolling means that rows passed over quickly are not fetched unless they are
    // drawn.
    if (event->type() == QEvent::Paint) LoadVisibleRows();
    return QTableView::viewportEvent(event);
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (frozen_ && watched == frozen_->viewport() && event->type() == QEvent::Paint) LoadVisibleRows();
    return QTableView::eventFilter(watched, event);
}

// --- events ------------------------------------------------------------------------------

void Grid::keyPressEvent(QKeyEvent* event) {
    int ascii = 0;
    switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: ascii = 13; break;
    case Qt::Key_Escape: ascii = 27; break;
    case Qt::Key_Backspace: ascii = 8; break;
    case Qt::Key_Tab: ascii = 9; break;
    default:
        // A key that gives a character from 32 to 255 is reported by that code; keys without text,
        // such as the arrows, raise no KeyPress. The signal comes before the view acts on the key.
        if (!event->text().isEmpty() && event->text().at(0).unicode() >= 32
            && event->text().at(0).unicode() < 256)
            ascii = event->text().at(0).unicode();
    }
    if (ascii) emit KeyPress(ascii);
    if (ascii == 13) { event->accept(); return; }  // Enter belongs to the grid's window
    QTableView::keyPressEvent(event);
}

namespace {
int VbButton(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }
// Shift is 1, Ctrl 2 and Alt 4, added together: Ctrl and Shift give 3.
int VbShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

QMimeData* Grid::DragData() const {
    auto* data = new QMimeData;
    // The address travels as decimal text, which DraggedGrid reads back and looks up among the
    // living grids. The caller owns the data until it hands it on, as Drag does to the QDrag.
    data->setData(kGridDragType, QByteArray::number(quint64(reinterpret_cast<quintptr>(this))));
    return data;
}

void Grid::Drag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData());
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void Grid::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedGrid(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void Grid::dragMoveEvent(QDragMoveEvent* event) {
    if (DraggedGrid(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void Grid::dropEvent(QDropEvent* event) {
    Grid* source = DraggedGrid(event->mimeData());
    if (!source) { event->ignore(); return; }
    event->acceptProposedAction();
    // Drop positions are relative to the viewport; listeners get them relative to the grid, with
    // its headers and frame included. The source may be this same grid.
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    emit DragDrop(source, p.x(), p.y());
}

void Grid::HeaderPressed(int col, int row) {
    // A header press selects whole rows, whole columns or (the corner) the whole grid.
    wholeRows_ = col == 0;
    // In the modes that select whole rows, a press on a column header does not select the column,
    // so only the corner counts as whole columns there.
    wholeCols_ = row == 0 && (col == 0 || !RowModeSelection());
    emit Click(col, row);
}

void Grid::mousePressEvent(QMouseEvent* event) {
    // Cleared before the base class changes the selection, so that a listener asking for the
    // selected block then gets real rows and columns instead of -1.
    wholeRows_ = wholeCols_ = false;
    QTableView::mousePressEvent(event);
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    emit MouseDown(VbButton(event->button()), VbShift(event->modifiers()), p.x(), p.y());
    // Looked up after MouseDown has been raised, so Click names the cell now under the pointer. A
    // press on the empty area raises MouseDown alone.
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid()) emit Click(i.column() + 1, i.row() + 1);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid()) emit DblClick(i.column() + 1, i.row() + 1);
}

} // namespace platform
