/*
 * Shows, selects and prints text straight from a byte array, through an index of line starts and a
 * list of the lines with tabs. SetBytes builds both, and Range turns a line number into the byte
 * range that the other methods decode or measure. Positions count bytes in a line, while drawing
 * and the mouse count display columns; DisplayColumn and ColumnAtDisplay convert between them, and
 * both are the same number on a line without tabs. Selection changes go through Select, which
 * clamps, repaints and signals, except the reset in SetBytes. Painting fetches just the slice of
 * each visible line that fits the viewport.
 */
#include "LineView.h"

#include "Cp1252.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr qsizetype kTabStop = 8;
constexpr int kMargin = 4;  // blank pixels left of and above the text

// The result is strictly greater than display, so a tab takes at least one column: 7 gives 8, and
// 8 gives 16.
qsizetype NextTabStop(qsizetype display) { return (display / kTabStop + 1) * kTabStop; }

// The character a byte shows as: control characters are blanks (a form feed too, unless
// the caller keeps it to break pages).
QChar Shown(unsigned char byte, bool keepFormFeed = false)
{
    if (byte < 0x20 || byte == 0x7F) return keepFormFeed && byte == 0x0C ? QChar(0x0C) : QChar(' ');
    return Cp1252Char(byte);
}

// A line's text with its tabs expanded and control characters blank.
QString Expanded(const QString& line, bool keepFormFeed)
{
    QString out;
    out.reserve(line.size());
    for (QChar ch : line) {
        if (ch == '\t') {
            // Each character appended so far takes one column, so out.size() is the current
            // display column: after "ab" a tab adds 6 blanks.
            out.append(QString(NextTabStop(out.size()) - out.size(), ' '));
        } else if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
            out.append(keepFormFeed && ch.unicode() == 0x0C ? ch : QChar(' '));
        } else {
            out.append(ch);
        }
    }
    return out;
}

} // namespace

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    SetBytes({});
}

void LineView::SetBytes(QByteArray bytes)
{
    bytes_ = std::move(bytes);
    starts_.clear();
    tabbed_.clear();
    // A guess of 64 bytes a line, to save regrowing the vector; a wrong guess costs only time or
    // memory.
    starts_.reserve(std::size_t(bytes_.size() / 64 + 1));
    // Even empty bytes make one line, so LineCount() is at least 1 and LineCount() - 1 is a valid
    // line for SelectAll, Clamp and PositionAt.
    starts_.push_back(0);
    const char* data = bytes_.constData();
    const qsizetype size = bytes_.size();
    for (qsizetype at = 0; at < size;) {
        const void* lf = std::memchr(data + at, '\n', std::size_t(size - at));
        if (!lf) break;
        at = static_cast<const char*>(lf) - data + 1;
        starts_.push_back(at);
    }
    for (qsizetype at = 0; at < size;) {
        const void* tab = std::memchr(data + at, '\t', std::size_t(size - at));
        if (!tab) break;
        const qsizetype offset = static_cast<const char*>(tab) - data;
        // The line is the last one starting at or before the tab. With starts 0 and 4, a tab at
        // offset 5 gives index 2 - 1 = 1.
        const qsizetype line = qsizetype(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin()) - 1;
        // Offsets rise, so comparing with the last entry is enough to keep the list free of
        // duplicates and sorted, as the binary search in HasTab requires.
        if (tabbed_.empty() || tabbed_.back() != line) tabbed_.push_back(line);
        at = offset + 1;
    }
    // This pass needs starts_ and tabbed_ complete, as Range and HasTab read them. Only lines with
    // tabs are walked byte by byte; for the rest the byte length is the width.
    widest_ = 0;
    for (qsizetype i = 0; i < LineCount(); ++i) {
        const auto [begin, end] = Range(i);
        widest_ = std::max(widest_, HasTab(i) ? DisplayColumn(i, end - begin) : end - begin);
    }
    anchor_ = cursor_ = {};
    // Sets the scroll ranges for the new text, from the line count and widest_, before the bars go
    // back to the start.
    UpdateMetrics();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit selectionChanged();
}

std::pair<qsizetype, qsizetype> LineView::Range(qsizetype i) const
{
    const qsizetype begin = starts_[std::size_t(i)];
    // The last line has no LF to leave out, so it runs to the end of the bytes, and a CR standing
    // there stays part of it.
    if (i + 1 >= LineCount()) return {begin, bytes_.size()};
    qsizetype end = starts_[std::size_t(i + 1)] - 1;
    // The end > begin test keeps the look back inside this line, so an empty line does not examine
    // the byte before it.
    if (end > begin && bytes_[end - 1] == '\r') --end;
    return {begin, end};
}

bool LineView::HasTab(qsizetype i) const { return std::binary_search(tabbed_.begin(), tabbed_.end(), i); }

QString LineView::Decode(qsizetype begin, qsizetype end) const
{
    QString text(end - begin, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype at = begin; at < end; ++at) *out++ = Cp1252Char(static_cast<unsigned char>(bytes_[at]));
    return text;
}

QString LineView::Line(qsizetype i) const
{
    const auto [begin, end] = Range(i);
    return Decode(begin, end);
}

QString LineView::Text() const
{
    QString text = FromCp1252(bytes_);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

qsizetype LineView::CharacterCount() const
{
    // One LF between each two lines, which makes the count agree with Text(): "ab\r\nc" has 1 + 2
    // + 1 = 4 characters.
    qsizetype count = LineCount() - 1;
    for (qsizetype i = 0; i < LineCount(); ++i) {
        const auto [begin, end] = Range(i);
        count += end - begin;
    }
    return count;
}

qsizetype LineView::DisplayColumn(qsizetype i, qsizetype column) const
{
    if (!HasTab(i)) return column;
    const qsizetype begin = Range(i).first;
    qsizetype display = 0;
    // Walks from the line's start because a tab's width depends on what precedes it: in "a\tb",
    // column 1 is at display 1 and column 2 at display 8. The caller must pass a column within the
    // line, since bytes are read without a check.
    for (qsizetype k = 0; k < column; ++k) display = bytes_[begin + k] == '\t' ? NextTabStop(display) : display + 1;
    return display;
}

qsizetype LineView::ColumnAtDisplay(qsizetype i, qsizetype display) const
{
    const auto [begin, end] = Range(i);
    const qsizetype length = end - begin;
    if (!HasTab(i)) return std::clamp<qsizetype>(display, 0, length);
    qsizetype shown = 0;
    for (qsizetype k = 0; k < length; ++k) {
        if (display <= shown) return k;
        const qsizetype next = bytes_[begin + k] == '\t' ? NextTabStop(shown) : shown + 1;
        // Only a tab spans more than one column, so this picks the nearer side of a tab. For one
        // covering columns 1 to 7, display 4 gives the place before it (6 < 7) and display 5 the
        // place after it (8 is not below 7).
        if (display < next) return (display - shown) * 2 < next - shown ? k : k + 1;
        shown = next;
    }
    return length;
}

QString LineView::DisplaySlice(qsizetype i, qsizetype first, qsizetype count) const
{
    const auto [begin, end] = Range(i);
    // A line with tabs has to be expanded from its start before it can be cut, so its cost grows
    // with the whole line. Other lines are cut directly in the bytes.
    if (HasTab(i)) return Expanded(Decode(begin, end), false).mid(first, count);
    // A line that ends left of the visible part gives from == to == end, hence an empty string.
    const qsizetype from = std::min(end, begin + first);
    const qsizetype to = std::min(end, from + count);
    QString text(to - from, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype at = from; at < to; ++at) *out++ = Shown(static_cast<unsigned char>(bytes_[at]));
    return text;
}

LineView::Position LineView::Clamp(Position p) const
{
    if (p.line < 0) return {0, 0};
    // The huge column is cut down below to the last line's length, so a place past the text
    // becomes its end and not a column in the last line.
    if (p.line >= LineCount()) p = {LineCount() - 1, std::numeric_limits<qsizetype>::max()};
    const auto [begin, end] = Range(p.line);
    p.column = std::clamp<qsizetype>(p.column, 0, end - begin);
    return p;
}

QString LineView::SelectedText() const
{
    if (!HasSelection()) return {};
    const Position a = std::min(anchor_, cursor_);
    const Position b = std::max(anchor_, cursor_);
    // Clamped columns stop before a line's CR and LF, so the range cannot split such a pair, and
    // each one inside it becomes a single LF.
    QString text = Decode(Range(a.line).first + a.column, Range(b.line).first + b.column);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

void LineView::Select(Position anchor, Position cursor)
{
    anchor_ = Clamp(anchor);
    cursor_ = Clamp(cursor);
    viewport()->update();
    emit selectionChanged();
}

void LineView::SelectAll()
{
    const auto [begin, end] = Range(LineCount() - 1);
    // The end is given as the last line's length, so a file ending in LF is selected up to its
    // empty last line.
    Select({0, 0}, {LineCount() - 1, end - begin});
}

qsizetype LineView::FirstVisibleLine() const { return verticalScrollBar()->value(); }

// At least 1 even when the viewport is lower than a line, so the page step built from it is not
// zero or negative.
int LineView::VisibleLineCount() const { return std::max(1, (viewport()->height() - kMargin) / lineHeight_); }

void LineView::ScrollToLine(qsizetype line) { verticalScrollBar()->setValue(int(std::clamp<qsizetype>(line, 0, INT_MAX))); }

LineView::Position LineView::PositionAt(QPoint point) const
{
    const int y = point.y() - kMargin;
    // Integer division rounds towards zero, so a point just above the text would otherwise count
    // as row 0. The -1 gives the line above the first visible one, which lets an upward drag
    // extend the selection.
    const qsizetype row = y < 0 ? -1 : y / lineHeight_;
    const qsizetype line = std::clamp<qsizetype>(FirstVisibleLine() + row, 0, LineCount() - 1);
    const double x = point.x() - kMargin + horizontalScrollBar()->value();
    // Rounds to the nearest gap between characters: with 8 pixel cells, x = 11 gives column 1 and
    // x = 13 gives column 2.
    const qsizetype display = std::max<qsizetype>(0, qsizetype(std::lround(x / cell_)));
    return {line, ColumnAtDisplay(line, display)};
}

void LineView::UpdateScrollBars()
{
    const int rows = VisibleLineCount();
    const qsizetype lastFirst = std::max<qsizetype>(0, LineCount() - rows);
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(lastFirst, INT_MAX)));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // The extra column leaves room for the blank that paintEvent highlights after a line whose end
    // is selected.
    const double width = double(widest_ + 1) * cell_ + 2 * kMargin;
    // The limit is applied while the value is still a double, because converting one beyond
    // INT_MAX to int is undefined.
    const int overflow = int(std::min<double>(INT_MAX, std::ceil(width - viewport()->width())));
    horizontalScrollBar()->setRange(0, std::max(0, overflow));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(std::max(1, int(cell_)));
}

void LineView::UpdateMetrics()
{
    const QFontMetricsF metrics(font());
    // One width serves all characters, so drawing and mouse positions agree only with a
    // fixed-pitch font. The lower bounds here and on lineHeight_ keep the divisions elsewhere from
    // dividing by zero.
    cell_ = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
    lineHeight_ = std::max(1, int(std::ceil(metrics.lineSpacing())));
    ascent_ = int(std::ceil(metrics.ascent()));
    UpdateScrollBars();
    viewport()->update();
}

void LineView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) UpdateMetrics();
    QAbstractScrollArea::changeEvent(event);
}

void LineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's size decides the page steps and how far both bars can go, so the ranges are
    // worked out again.
    UpdateScrollBars();
}

void LineView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setFont(font());
    const int hx = horizontalScrollBar()->value() - kMargin;
    const qsizetype firstColumn = std::max<qsizetype>(0, qsizetype(hx / cell_));
    // Two more columns than fit, to cover cells cut at the left and right edges.
    const qsizetype columns = qsizetype(viewport()->width() / cell_) + 2;
    // The slice starts at a whole column, so textX carries the remainder. With 8 pixel cells,
    // scrolling by 103 gives hx 99, first column 12 and textX -3; unscrolled, textX is the margin,
    // 4.
    const double textX = double(firstColumn) * cell_ - hx;
    const Position a = std::min(anchor_, cursor_);
    const Position b = std::max(anchor_, cursor_);
    const qsizetype first = FirstVisibleLine();
    const qsizetype last = std::min(LineCount() - 1, first + viewport()->height() / lineHeight_ + 1);
    for (qsizetype i = first; i <= last; ++i) {
        const int y = kMargin + int(i - first) * lineHeight_;
        const QString shown = DisplaySlice(i, firstColumn, columns);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPointF(textX, y + ascent_), shown);
        if (!HasSelection() || i < a.line || i > b.line) continue;
        const qsizetype from = i == a.line ? DisplayColumn(i, a.column) : 0;
        const auto [begin, end] = Range(i);
        // A selected line end shows as one selected blank after the line.
        const qsizetype to = i == b.line ? DisplayColumn(i, b.column) : DisplayColumn(i, end - begin) + 1;
        // Happens when the selection ends at column 0 of its last line, where there is nothing to
        // highlight.
        if (to <= from) continue;
        const QRectF band(double(from) * cell_ - hx, y, double(to - from) * cell_, lineHeight_);
        painter.fillRect(band, palette().highlight());
        painter.save();
        // The whole slice is drawn again from the same origin and clipped to the band, so the
        // selected characters fall exactly on those drawn first.
        painter.setClipRect(band);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(QPointF(textX, y + ascent_), shown);
        painter.restore();
    }
}

void LineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const Position at = PositionAt(event->position().toPoint());
    // With Shift the old anchor stays and only the cursor end moves; a plain click puts both on
    // one place, which clears the selection.
    Select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
}

void LineView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    // Dragging past the top or the bottom scrolls the text on.
    if (p.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Scrolling comes before PositionAt, which reads the scroll bar, so the selection reaches the
    // line just brought into view.
    if (p.y() > viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Select(anchor_, PositionAt(p));
}

void LineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const Position at = PositionAt(event->position().toPoint());
    const auto [begin, end] = Range(at.line);
    // The cast matters where char is signed: bytes from 0x80 up, such as accented letters, would
    // be negative and count as blanks. Tabs and other control characters do count as blanks.
    auto blank = [&](qsizetype k) { return static_cast<unsigned char>(bytes_[begin + k]) <= ' '; };
    qsizetype from = at.column, to = at.column;
    while (from > 0 && !blank(from - 1)) --from;
    while (to < end - begin && !blank(to)) ++to;
    // In "ab cd", column 4 gives 3 to 5. Column 2, just after a word, takes "ab", and a place
    // between two blanks gives an empty selection.
    Select({at.line, from}, {at.line, to});
}

void LineView::CopySelection() const
{
    // With nothing selected the clipboard keeps what it had.
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void LineView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const bool control = event->modifiers() & Qt::ControlModifier;
    // The shortcuts are matched before the switch. The keys below move only the scroll bars and
    // leave the selection alone.
    if (event->matches(QKeySequence::Copy)) return CopySelection();
    if (event->matches(QKeySequence::SelectAll)) return SelectAll();
    switch (event->key()) {
    case Qt::Key_Up: return v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    case Qt::Key_Down: return v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    case Qt::Key_PageUp: return v->triggerAction(QAbstractSlider::SliderPageStepSub);
    case Qt::Key_PageDown: return v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    case Qt::Key_Left: return h->triggerAction(QAbstractSlider::SliderSingleStepSub);
    case Qt::Key_Right: return h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    case Qt::Key_Home: return control ? v->setValue(v->minimum()) : h->setValue(h->minimum());
    case Qt::Key_End: return control ? v->setValue(v->maximum()) : h->setValue(h->maximum());
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void LineView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QString::fromUtf8("Copiar"), this, &LineView::CopySelection);
    // The menu is built anew for each request, so the state is current when it opens.
    copy->setEnabled(HasSelection());
    menu.addAction(QString::fromUtf8("Selecionar tudo"), this, &LineView::SelectAll);
    menu.exec(event->globalPos());
}

void LineView::Print(QPagedPaintDevice* device, bool selectionOnly) const
{
    QPainter painter(device);
    // The painter is inactive when it could not start on the device; nothing is printed then.
    if (!painter.isActive()) return;
    painter.setFont(font());
    // Measured for the device, whose resolution differs from the screen's, so cell_ and
    // lineHeight_ cannot be used here.
    const QFontMetricsF metrics(font(), device);
    const double cell = std::max(1e-3, metrics.horizontalAdvance(QLatin1Char('M')));
    const double height = metrics.lineSpacing();
    const qsizetype perLine = std::max<qsizetype>(1, qsizetype(device->width() / cell));
    const int perPage = std::max(1, int(device->height() / height));
    int row = 0;
    auto newPage = [&] {
        device->newPage();
        row = 0;
    };
    auto put = [&](const QString& text) {
        // The at == 0 test gives an empty line its row. With 80 characters a row, 200 characters
        // take three rows, from 0, 80 and 160.
        for (qsizetype at = 0; at == 0 || at < text.size(); at += perLine) {
            // The page turns only when another row needs space, so text that exactly fills a page
            // leaves no blank one after it.
            if (row == perPage) newPage();
            painter.drawText(QPointF(0, row * height + metrics.ascent()), text.mid(at, perLine));
            ++row;
        }
    };
    // A form feed ends the page: what follows it on its line starts the next one.
    auto printLine = [&](const QString& line) {
        const QStringList parts = Expanded(line, true).split(QChar(0x0C));
        for (qsizetype k = 0; k < parts.size(); ++k) {
            if (k > 0) newPage();
            // An empty piece beside a form feed takes no row, so a line holding just a form feed
            // only turns the page. A line without one is printed even when empty.
            if (parts.size() == 1 || !parts[k].isEmpty()) put(parts[k]);
        }
    };
    // Asking for the selection when there is none prints the whole text.
    if (selectionOnly && HasSelection()) {
        for (const QString& line : SelectedText().split('\n')) printLine(line);
    } else {
        for (qsizetype i = 0; i < LineCount(); ++i) printLine(Line(i));
    }
}

} // namespace platform
