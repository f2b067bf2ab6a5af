#pragma once
// The spreadsheet grid of the browsers and editors, on QTableView with a model of its own.
//
// Addressing works as in the grid the windows were designed for:
//  - rows and columns count from 1; row 0 is the column-header row and column 0 the
//    row-header column; -1 in Row or Col means every row or every column;
//  - Row/Col name one cell, Row2/Col2 the opposite corner of a block; with BlockMode on, the
//    cell settings (CellType and its Type* settings, TypeHAlign, Lock, ForeColor, BackColor)
//    act on the block, with it off on the cell Row/Col;
//  - a setting given to a block whose Row is -1 (whole columns) becomes the columns' own, so
//    rows added later have it too. Cell kinds and their Type* settings are always held per
//    column: a kind given to a block of some rows applies to the block's columns.
//  - Action runs an operation (the Action* values below) on Row/Col, or on the block
//    Row..Row2 x Col..Col2 (sort, clear, borders, block selection).
//
// Texts are kept as written; a decimal cell shows and reads back (Text, the cell editor)
// its number with its places and the regional decimal separator ("1234.5" reads
// "1234,50"); a check-box cell holds "1" (ticked) or "0"/"" (clear). A text written below
// the last row of a plain grid is held and shows once MaxRows reaches its row (windows
// write their rows and then set the count); lowering MaxRows drops it.
//
// Lock, colours and borders given to a block of a virtual grid reach the rows it holds
// now and are kept as range settings for the rows it fetches later (and fetches again
// after forgetting them); MaxRows 0 forgets the range settings.
//
// Virtual mode: with VirtualMode on the grid keeps no copy of the result. Before it draws,
// it asks its window for the rows it is about to show that it does not hold, in blocks of
// VirtualRows rows aligned on multiples of VirtualRows (1..100, 101..200, ...), through the
// QueryData handler, which writes them with Row/Col/Text like any other rows. It never asks
// for rows past VirtualMaxRows. It holds a few blocks at a time and forgets the ones used
// longest ago, so its memory does not grow with the row count. Reading Text of a row that
// is not held gives "" (it does not ask for it). The rows of a virtual grid are the
// window's: sorting, deleting and inserting rows do nothing there (the window re-queries).
//
// Events: Click(Col, Row) and DblClick(Col, Row) on a cell; Row 0 for a column header,
// Col 0 for a row header, (0, 0) for the corner. KeyPress(KeyAscii) for a key with a
// character code (Enter 13, Esc 27, Backspace 8, printable characters). MouseDown(Button,
// Shift, X, Y) with the VB button and shift bits and X, Y in pixels of the grid. Change(Col,
// Row) after the user changed a cell (never for a change made from code).
// Drag and drop between grids: a MouseDown handler calls Drag(); the grid the user drops
// on emits DragDrop(Source, X, Y) with the source grid and the drop point in its pixels.

#include <QColor>
#include <QMimeData>
#include <QTableView>
#include <functional>
#include <map>
#include <memory>

namespace platform {

class GridModel;
class GridDelegate;

class Grid : public QTableView {
    Q_OBJECT
public:
    // Cell kinds, with the numbers of the original control.
    enum CellTypeCode {
        CellTypeDate = 0, CellTypeEdit = 1, CellTypeFloat = 2, CellTypeInteger = 3,
        CellTypeStaticText = 5, CellTypeTime = 6, CellTypeCheckBox = 10
    };
    enum HAlign { TypeHAlignLeft = 0, TypeHAlignRight = 1, TypeHAlignCenter = 2 };
    enum OperationModeCode {
        OperationModeNormal = 0,    // cells and blocks; rows, columns, all through the headers
        OperationModeReadOnly = 1,  // cells, nothing editable
        OperationModeRow = 2,       // whole rows, one at a time, cells editable
        OperationModeSingle = 3,    // whole rows, one at a time, nothing editable
        OperationModeMulti = 4,     // whole rows, each click adds or removes a row
        OperationModeExtended = 5   // whole rows, several, contiguous or not (Ctrl, Shift)
    };
    enum HeaderDisplay { DispBlank = 0, DispNumbers = 1, DispLetters = 2 };
    enum ActionCode {
        ActionActiveCell = 0,       // Row/Col becomes the active cell, scrolled into view
        ActionGotoCell = 1,         // Row/Col scrolled into view
        ActionSelectBlock = 2,      // the block is selected
        ActionClear = 3,            // the block's texts and cell colours are cleared
        ActionDeleteRow = 5,        // row Row is deleted, the rows below move up; MaxRows stays
        ActionInsertRow = 7,        // a blank row is put at Row, the rows below move down
        ActionClearText = 12,       // the block's texts are cleared
        ActionDeselectBlock = 14,   // nothing selected
        ActionSetBorder = 16,       // CellBorderType/Style/Color on the block's cells
        ActionSort = 25,            // the block sorted by SortKey/SortKeyOrder
        ActionSelModeClear = 29,    // no row selected (multiple selection)
        ActionVModeRefresh = 30     // virtual mode forgets its rows and asks again
    };
    enum SortOrder { SortOrderNone = 0, SortOrderAscending = 1, SortOrderDescending = 2 };
    enum ScrollBarsCode { ScrollBarsNone = 0, ScrollBarsHorizontal = 1, ScrollBarsVertical = 2, ScrollBarsBoth = 3 };
    enum UserResizeCode { UserResizeDefault = 0, UserResizeOn = 1, UserResizeOff = 2 };
    // Border sides for CellBorderType (added together); 0 takes the borders off.
    enum BorderSide { BorderLeft = 1, BorderRight = 2, BorderTop = 4, BorderBottom = 8 };

    // Arguments as the original event gives them; RowsLoaded counts the rows written.
    using QueryDataHandler = std::function<void(int Row, int RowsNeeded, int& RowsLoaded,
                                                int Direction, bool& AtTop, bool& AtBottom)>;

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Addressing.
    int Row() const { return row_; }
    void SetRow(int row) { row_ = row; }
    int Col() const { return col_; }
    void SetCol(int col) { col_ = col; }
    int Row2() const { return row2_; }
    void SetRow2(int row) { row2_ = row; }
    int Col2() const { return col2_; }
    void SetCol2(int col) { col2_ = col; }
    bool BlockMode() const { return blockMode_; }
    void SetBlockMode(bool on) { blockMode_ = on; }

    // Size. Lowering a count drops the cells beyond it; MaxRows 0 empties the grid.
    int MaxRows() const;
    void SetMaxRows(int rows);
    int MaxCols() const;
    void SetMaxCols(int cols);

    // Text of the cell Row/Col (a header when Row or Col is 0).
    QString Text() const;
    void SetText(const QString& text);
    QString CellText(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);

    // Column width in the grid's character units; 0 hides the column by width.
    double ColWidth(int col) const;
    void SetColWidth(int col, double width);
    // Widens each shown column that is narrower than its header or than the widest value of
    // its first rows (the widths the window set stay the least); the grid's font decides.
    void WidenColumnsToContents(int rows = 100);
    // A small grid whose design widths reach past its view: its columns are narrowed, the
    // widest first and none below its header or values, so that all show side by side;
    // applied whenever the view is resized.
    void SetFitColumnsToView(bool on);
    void FitColumnsToView();
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    // Where column col's header title stands (a TypeHAlign code); centred unless set.
    int ColHeaderAlign(int col) const;
    void SetColHeaderAlign(int col, int align);
    // Pixels of a width in character units.
    int ColWidthToPixels(double width) const;
    // Row Row hidden (RowHidden of the original); read back for Row.
    bool RowHidden() const;
    void SetRowHidden(bool hidden);
    // The first column in view right of the frozen ones; setting it scrolls sideways so that
    // the column is the first one shown there.
    int LeftCol() const;
    void SetLeftCol(int col);

    // Cell kind and its settings, on the addressed cells (see the top of this file); read
    // back for column Col.
    int CellType() const;
    void SetCellType(int type);
    int TypeHAlign() const;
    void SetTypeHAlign(int align);
    int TypeFloatDecimalPlaces() const;
    void SetTypeFloatDecimalPlaces(int places);
    QString TypeFloatMin() const;        // "." as decimal point
    void SetTypeFloatMin(QString min);
    QString TypeFloatMax() const;
    void SetTypeFloatMax(QString max);
    bool TypeDateCentury() const;
    void SetTypeDateCentury(bool on);
    int TypeDateFormat() const;          // 1 day/month/year
    void SetTypeDateFormat(int format);
    bool TypeSpin() const;
    void SetTypeSpin(bool on);
    int TypeTime24Hour() const;          // 1 the 24-hour clock
    void SetTypeTime24Hour(int code);
    bool TypeTimeSeconds() const;
    void SetTypeTimeSeconds(bool on);

    // Per-cell lock and colours, on the addressed cells; read back for the cell Row/Col.
    bool Lock() const;
    void SetLock(bool locked);
    QColor ForeColor() const;            // the palette's text colour when none was set
    void SetForeColor(const QColor& color);
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    // Borders for ActionSetBorder; read back for the cell Row/Col.
    int CellBorderType() const { return borderType_; }
    void SetCellBorderType(int sides) { borderType_ = sides; }
    int CellBorderStyle() const { return borderStyle_; }
    void SetCellBorderStyle(int style) { borderStyle_ = style; }
    QColor CellBorderColor() const { return borderColor_; }
    void SetCellBorderColor(const QColor& color) { borderColor_ = color; }
    int CellBorderAt(int col, int row) const;

    // Selection.
    int OperationMode() const { return operationMode_; }
    void SetOperationMode(int mode);
    // The selected block: first and last row and column; -1 as first column means whole
    // rows, -1 as first row whole columns, both the whole grid. With nothing marked, the
    // active cell.
    int SelBlockRow() const;
    int SelBlockCol() const;
    int SelBlockRow2() const;
    int SelBlockCol2() const;
    void SetSelection(int col, int row, int col2, int row2);
    void ClearBlockSelection();
    // Whole selected rows (the row modes, or rows selected through their header).
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);
    // The first selected row after the given one; -1 when there is none.
    int NextSelectedRow(int afterRow) const;
    int SelectedRowCount() const;
    // Every whole selected row, ascending, each once (one pass over the selection).
    QList<int> SelectedRows() const;
    // Removes the rows in one pass (not in virtual mode): the rows below move up and MaxRows
    // falls by their number; the selection is cleared.
    void RemoveRows(const QList<int>& rows);

    // The active cell.
    int ActiveRow() const;
    int ActiveCol() const;
    void SetActiveCell(int col, int row);
    int TopRow() const;
    void SetTopRow(int row);

    // Sorting (ActionSort): up to three keys, numbered from 1.
    int SortBy() const { return sortBy_; }
    void SetSortBy(int by) { sortBy_ = by; }
    int SortKey(int index) const;
    void SetSortKey(int index, int col);
    int SortKeyOrder(int index) const;
    void SetSortKeyOrder(int index, int order);

    void SetAction(int action);

    // Frozen leading columns: they stay in view when the grid scrolls sideways.
    int ColsFrozen() const { return colsFrozen_; }
    void SetColsFrozen(int cols);

    // Look. ReDraw off stops drawing while a window fills many rows; on draws again.
    bool ReDraw() const { return updatesEnabled(); }
    void SetReDraw(bool on);
    bool GridShowHoriz() const { return showHoriz_; }
    void SetGridShowHoriz(bool on);
    bool GridShowVert() const { return showVert_; }
    void SetGridShowVert(bool on);
    bool GridSolid() const { return gridSolid_; }
    void SetGridSolid(bool on);
    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int code);
    int UserResizeCol() const { return userResizeCol_; }
    void SetUserResizeCol(int code);
    int UserResizeRow() const { return userResizeRow_; }
    void SetUserResizeRow(int code);
    int ColHeaderDisplay() const;
    void SetColHeaderDisplay(int code);
    int RowHeaderDisplay() const;
    void SetRowHeaderDisplay(int code);
    bool DisplayColHeaders() const;
    void SetDisplayColHeaders(bool on);
    bool DisplayRowHeaders() const;
    void SetDisplayRowHeaders(bool on);

    // Virtual mode.
    bool VirtualMode() const;
    void SetVirtualMode(bool on);
    int VirtualMaxRows() const;
    void SetVirtualMaxRows(int rows);
    // A virtual grid whose row count becomes known after its first rows show: the row
    // count and the virtual row count to `rows`, the rows held kept (those past the new
    // end go), the view where it was.
    void ExtendVirtualRows(int rows);
    int VirtualRows() const;             // rows asked for and held at a time
    void SetVirtualRows(int rows);
    int VirtualOverlap() const { return virtualOverlap_; }
    void SetVirtualOverlap(int rows) { virtualOverlap_ = rows; }
    int VisibleCols() const { return visibleCols_; }
    void SetVisibleCols(int cols) { visibleCols_ = cols; }
    int VisibleRows() const { return visibleRows_; }
    void SetVisibleRows(int rows) { visibleRows_ = rows; }
    void SetQueryData(QueryDataHandler handler);
    const QueryDataHandler& QueryData() const;
    // Rows the grid holds in virtual mode (for the benchmark and the tests).
    int HeldRowCount() const;

    // Starts dragging this grid (from a MouseDown handler); returns when it is dropped.
    void Drag();
    // What a drag of this grid carries (the tests drop it themselves).
    QMimeData* DragData() const;

signals:
    void Click(int Col, int Row);
    void DblClick(int Col, int Row);
    void KeyPress(int KeyAscii);
    void MouseDown(int Button, int Shift, int X, int Y);
    void Change(int Col, int Row);
    void DragDrop(platform::Grid* Source, int X, int Y);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool fitToView_ = false;
    bool fitPending_ = false;
    struct Span { int first, last; };
    Span RowSpan(int from, int to) const;
    Span ColSpan(int from, int to) const;
    // The cells the cell settings act on; wholeColumns when the rows are "all rows".
    void Addressed(Span& rows, Span& cols, bool& wholeColumns) const;
    void ApplyColumnWidth(int col);
    void ApplySelectionBehaviour();
    void ApplyHeaders();
    void ApplyGridLines();
    void UpdateFrozen();
    void UpdateFrozenGeometry();
    // With frozen columns the sideways scroll bar counts the scrolled columns: at value n
    // the n-th of them after the frozen ones starts at the frozen border, so none is cut
    // there; its range ends where the last columns fit right of the border.
    void ApplyFrozenScroll();
    int FrozenScrollOffset(int steps) const;
    void LoadVisibleRows();
    void SortBlock();
    bool RowModeSelection() const;
    void HeaderPressed(int col, int row);

    std::unique_ptr<GridModel> model_;
    GridDelegate* delegate_ = nullptr;
    QTableView* frozen_ = nullptr;
    int row_ = 1, col_ = 1, row2_ = 1, col2_ = 1;
    bool blockMode_ = false;
    int activeRow_ = 1, activeCol_ = 1;
    int operationMode_ = OperationModeNormal;
    int sortBy_ = 0;
    int sortKey_[3] = {0, 0, 0};
    int sortOrder_[3] = {SortOrderAscending, SortOrderNone, SortOrderNone};
    int borderType_ = 0, borderStyle_ = 1;
    QColor borderColor_ = Qt::black;
    int colsFrozen_ = 0;
    bool showHoriz_ = true, showVert_ = true, gridSolid_ = true;
    int scrollBars_ = ScrollBarsBoth;
    int userResizeCol_ = UserResizeDefault, userResizeRow_ = UserResizeDefault;
    int virtualOverlap_ = 0, visibleCols_ = 0, visibleRows_ = 0;
    bool loadingVisible_ = false;
    std::map<int, double> pendingWidths_;  // widths given before their column existed
    bool wholeRows_ = false, wholeCols_ = false;  // how the selection was made
};

} // namespace platform
