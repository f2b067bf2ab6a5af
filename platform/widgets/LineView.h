#pragma once
// A read-only view of a large text file in Windows-1252: it keeps the file's bytes as they
// are and where each line starts, and decodes and draws only the lines in view, so a log of
// hundreds of megabytes opens in the time it takes to read it and costs little more memory
// than its size. Lines end at LF; a CR before the LF is not part of the line; the text
// after the last LF is the last line (empty when the file ends with LF). One character is
// one byte. Tabs stop every eight columns; other control characters show as blanks.
//
// The mouse selects (drag, shift-click, double click for a word); Ctrl+A selects all and
// Ctrl+C copies the selection; the arrow and page keys scroll. Print pages the text (or
// the selection) to a printer or a PDF in the view's font: a form feed starts a new page
// and a line wider than the page goes on in the next line.
//
//     auto* view = new platform::LineView(parent);
//     view->SetBytes(file.readAll());
//     view->ScrollToLine(view->LineCount() - 1);
//     QString chosen = view->SelectedText();
//     view->Print(&printer, view->HasSelection());

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QString>
#include <vector>

class QPagedPaintDevice;

namespace platform {

class LineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A place in the text: the line (from 0) and the character in it (from 0; the line's
    // length is the place after its last character).
    struct Position {
        qsizetype line = 0;
        qsizetype column = 0;
        friend bool operator==(const Position&, const Position&) = default;
        friend auto operator<=>(const Position&, const Position&) = default;
    };

    explicit LineView(QWidget* parent = nullptr);

    // Shows these bytes, from the first line, with nothing selected.
    void SetBytes(QByteArray bytes);
    void Clear() { SetBytes({}); }

    qsizetype LineCount() const { return qsizetype(starts_.size()); }
    // Line i (0 <= i < LineCount()) without its end.
    QString Line(qsizetype i) const;
    // The whole text, lines joined by LF; and its length in characters.
    QString Text() const;
    qsizetype CharacterCount() const;

    bool HasSelection() const { return anchor_ != cursor_; }
    QString SelectedText() const;
    // Selects from anchor to cursor (either order); a place before the text is its start,
    // one after it its end, one past a line's end that end.
    void Select(Position anchor, Position cursor);
    void SelectAll();
    void ClearSelection() { Select(cursor_, cursor_); }

    // The place under a point of the viewport.
    Position PositionAt(QPoint point) const;
    // Scrolls so that line is the first shown (or as near as the end allows).
    void ScrollToLine(qsizetype line);
    qsizetype FirstVisibleLine() const;
    int VisibleLineCount() const;

    void Print(QPagedPaintDevice* device, bool selectionOnly) const;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Byte range [begin, end) of line i, its end (LF and a CR before it) left out.
    std::pair<qsizetype, qsizetype> Range(qsizetype i) const;
    bool HasTab(qsizetype i) const;
    // The display column (tabs expanded) of a character of line i, and back.
    qsizetype DisplayColumn(qsizetype i, qsizetype column) const;
    qsizetype ColumnAtDisplay(qsizetype i, qsizetype display) const;
    // Line i as shown from display column first, at most count columns.
    QString DisplaySlice(qsizetype i, qsizetype first, qsizetype count) const;
    QString Decode(qsizetype begin, qsizetype end) const;
    Position Clamp(Position p) const;
    void UpdateMetrics();
    void UpdateScrollBars();
    void CopySelection() const;

    QByteArray bytes_;
    std::vector<qsizetype> starts_;  // where each line starts
    std::vector<qsizetype> tabbed_;  // lines that hold a tab, ascending
    qsizetype widest_ = 0;           // the widest line's display columns
    Position anchor_, cursor_;
    double cell_ = 8;                // the font's character width
    int lineHeight_ = 16;
    int ascent_ = 12;
};

} // namespace platform
