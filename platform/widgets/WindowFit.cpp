#include "WindowFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace platform {

namespace {

// A widget's object name, else its class's name without the namespace of its area: the
// window's own name either way.
QString NameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty()) return w->objectName();
    const QString name = QString::fromLatin1(w->metaObject()->className());
    return name.mid(name.lastIndexOf(':') + 1);
}

QString PathOf(const QWidget* w, const QWidget* window)
{
    if (w == window) return NameOf(w);
    QStringList parts;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) parts.prepend(NameOf(p));
    return parts.join('/');
}

QString Plain(QString text)
{
    // A mnemonic's '&' takes no room; "&&" shows one.
    text.replace("&&", QString(QChar(0x1))).remove('&').replace(QChar(0x1), "&");
    return text;
}

// A text cut on purpose: it ends in the ellipsis and the whole text is its tool tip.
bool ElidedOnPurpose(const QWidget* w, const QString& text)
{
    return text.contains(QChar(0x2026)) && !w->toolTip().isEmpty();
}

// Qt's own pieces inside a composite control (a scroll area's bars and viewport, a combo's
// line edit and list, a spin box's editor, a tool bar's extension): not the window's.
bool IsInternal(const QWidget* w)
{
    if (w->objectName().startsWith("qt_")) return true;
    if (qobject_cast<const QSizeGrip*>(w)) return true;
    const QWidget* p = w->parentWidget();
    return p && (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
                 qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabWidget*>(p));
}

class Walker {
public:
    explicit Walker(QWidget* window) : window_(window) {}

    QList<FitProblem> Run()
    {
        CheckOnScreen();
        Visit(window_);
        return problems_;
    }

private:
    void Add(const QWidget* w, const QString& text, const QString& what)
    {
        problems_.append({PathOf(w, window_), text, what});
    }

    void Visit(QWidget* parent)
    {
        QList<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisible()) continue;
            shown.append(w);
        }
        const bool scrolls = parent->objectName() == "qt_scrollarea_viewport";
        QList<QWidget*> placed;
        for (QWidget* w : shown) {
            if (!IsInternal(w)) {
                CheckText(w);
                if (!scrolls) CheckInside(w, parent);
                placed.append(w);
            } else if (auto* edit = qobject_cast<QLineEdit*>(w);
                       edit && (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))) {
                // The text of an editable combo box or of a date or number box.
                CheckEditText(edit, parent);
            }
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                CheckColumns(view);
                CheckReach(view);
            }
            if (auto* bar = qobject_cast<QToolBar*>(w)) {
                CheckIcons(bar);
                CheckToolbarItems(bar);
            }
            if (auto* tabs = qobject_cast<QTabBar*>(w)) CheckTabs(tabs);
            // The columns of a view are its header's business; what a view paints in its
            // viewport is its items, checked above.
            if (!qobject_cast<QAbstractItemView*>(w)) Visit(w);
        }
        if (scrolls) return;
        for (int i = 0; i < placed.size(); ++i)
            for (int j = i + 1; j < placed.size(); ++j)
                if (placed[i]->geometry().intersects(placed[j]->geometry()))
                    Add(placed[j], PathOf(placed[i], window_),
                        QString("overlaps its sibling (%1 and %2)")
                            .arg(Rect(placed[j]->geometry()), Rect(placed[i]->geometry())));
    }

    static QString Rect(const QRect& r)
    {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    void CheckInside(const QWidget* w, const QWidget* parent)
    {
        if (!parent->rect().contains(w->geometry()))
            Add(w, NameOf(w), QString("lies outside its parent (%1 in %2x%3)")
                                  .arg(Rect(w->geometry()))
                                  .arg(parent->width())
                                  .arg(parent->height()));
    }

    void Wide(const QWidget* w, const QString& text, int needed, int width)
    {
        if (needed > width) Add(w, text, QString("needs %1 px, has %2").arg(needed).arg(width));
    }

    void CheckText(QWidget* w)
    {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || !label->pixmap().isNull() || ElidedOnPurpose(w, text)) return;
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height())
                    Add(w, text, QString("needs %1 px of height, has %2").arg(needed).arg(label->height()));
                return;
            }
            Wide(w, text, label->sizeHint().width(), label->width());
            if (label->fontMetrics().height() > label->height())
                Add(w, text, QString("a line needs %1 px of height, has %2")
                                 .arg(label->fontMetrics().height())
                                 .arg(label->height()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = Plain(button->text());
            if (text.isEmpty() || ElidedOnPurpose(w, text)) return;
            if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            int needed = button->sizeHint().width();
            if (qobject_cast<QPushButton*>(w)) {
                // The style's least width of a push button is no part of its text.
                const QStyle* s = button->style();
                needed = button->fontMetrics().horizontalAdvance(text) + s->pixelMetric(QStyle::PM_ButtonMargin) +
                         2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth);
                if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
            }
            Wide(w, text, needed, button->width());
            // A line of its text stands whole in its height.
            if (button->fontMetrics().height() > button->height())
                Add(w, text, QString("a line needs %1 px of height, has %2")
                                 .arg(button->fontMetrics().height())
                                 .arg(button->height()));
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            const QString title = Plain(box->title());
            if (title.isEmpty()) return;
            QFont f = box->font();
            const int needed = QFontMetrics(f).horizontalAdvance(title) + 16 +
                               (box->isCheckable() ? box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4 : 0);
            Wide(w, title, needed, box->width());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            CheckEditText(edit, edit);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() || combo->currentText().isEmpty()) return;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = false;
            opt.frame = combo->hasFrame();
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
            int needed = combo->fontMetrics().horizontalAdvance(combo->currentText()) + 4;
            if (!combo->itemIcon(combo->currentIndex()).isNull()) needed += combo->iconSize().width() + 4;
            Wide(w, combo->currentText(), needed, field.width());
        }
    }

    // A box's text shown whole in its edit field; reported on the control that shows it.
    void CheckEditText(const QLineEdit* edit, const QWidget* control)
    {
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal) return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins m = edit->textMargins();
        // Two pixels of margin each side and the cursor, as the line edit draws.
        const int needed = edit->fontMetrics().horizontalAdvance(edit->displayText()) + 5;
        Wide(control, edit->displayText(), needed, contents.width() - m.left() - m.right());
        if (edit->fontMetrics().height() > contents.height() - m.top() - m.bottom())
            Add(control, edit->displayText(), QString("a line needs %1 px of height, has %2")
                                                  .arg(edit->fontMetrics().height())
                                                  .arg(contents.height() - m.top() - m.bottom()));
    }

    // The window lies on its screen: no part of it is out of the user's sight.
    void CheckOnScreen()
    {
        const QScreen* screen = window_->screen();
        if (!screen || !window_->isWindow()) return;
        const QRect area = screen->geometry();
        const QRect at(window_->mapToGlobal(QPoint(0, 0)), window_->size());
        if (!area.contains(at))
            Add(window_, NameOf(window_), QString("lies outside its screen (%1 on %2)").arg(Rect(at), Rect(area)));
    }

    // What a view holds beyond its edge can be scrolled to: a view without the scroll bar
    // hides the columns or rows past it for good.
    void CheckReach(const QAbstractItemView* view)
    {
        const QScrollBar* across = view->horizontalScrollBar();
        const QScrollBar* down = view->verticalScrollBar();
        const bool scrollsAcross = view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || across->isVisible();
        const bool scrollsDown = view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || down->isVisible();
        const QSize port = view->viewport()->size();
        const QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<const QTableView*>(view)) header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<const QTreeView*>(view)) header = tree->header();
        if (!scrollsAcross) {
            const int wide = header ? header->length() : view->horizontalScrollBar()->maximum() + port.width();
            if (wide > port.width())
                Add(view, NameOf(view), QString("holds columns past its right edge and cannot scroll to them "
                                                "(%1 px in a view %2 px wide)").arg(wide).arg(port.width()));
        }
        if (!scrollsDown && down->maximum() > 0)
            Add(view, NameOf(view), QString("holds rows past its bottom edge and cannot scroll to them"));
    }

    // Every item of a tool bar on the bar: none hidden behind its extension button.
    void CheckToolbarItems(const QToolBar* bar)
    {
        for (const QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->objectName() == "qt_toolbar_ext_button" && b->isVisible())
                Add(bar, NameOf(bar), QString("hides items behind its extension button (%1 px wide)").arg(bar->width()));
    }

    // Each tab's title whole on its tab, and every tab on the bar.
    void CheckTabs(const QTabBar* bar)
    {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i)) continue;
            const QString text = Plain(bar->tabText(i));
            const QRect r = bar->tabRect(i);
            // Tabs past the bar's edge are reached by its scroll buttons, when it has them.
            if (!bar->usesScrollButtons() && !bar->rect().contains(r))
                Add(bar, text, QString("tab %1 lies outside its bar (%2 in %3 px)").arg(i + 1).arg(Rect(r)).arg(bar->width()));
            if (text.isEmpty()) continue;
            // As the bar sizes a tab: its title and the style's room each side.
            const int needed = bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(i)).width() +
                               bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            Wide(bar, text, needed, r.width());
        }
    }

    void CheckColumns(QAbstractItemView* view)
    {
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
        QAbstractItemModel* model = view->model();
        if (!model) return;
        // The item the view was brought to lies whole in view, not under its edge or bar.
        const QModelIndex current = view->currentIndex();
        if (current.isValid()) {
            const QRect r = view->visualRect(current);
            const QRect port = view->viewport()->rect();
            if (r.intersects(port) && (r.top() < 0 || r.bottom() > port.bottom()))
                Add(view, current.data().toString(),
                    QString("the current item is half hidden (%1 in a view %2 px high)")
                        .arg(Rect(r))
                        .arg(port.height()));
        }
        const QModelIndex root = view->rootIndex();
        const int columns = model->columnCount(root);
        const bool headed = header && header->isVisible();
        if (!header) {
            // A list: its values as wide as the view, or the view scrolls sideways.
            return;
        }
        // Columns kept in view over the left of the scrolled ones (a grid's frozen columns):
        // a scrolled column starting under them and reaching past them is half hidden.
        int coveredTo = 0;
        const QTableView* cover = nullptr;
        for (QTableView* over : view->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
            if (over->isVisible() && over->model() == model) {
                cover = over;
                coveredTo = over->geometry().right() + 1 - view->viewport()->x();
            }
        bool anyHeader = false;
        for (int c = 0; c < columns; ++c)
            if (!model->headerData(c, Qt::Horizontal).toString().isEmpty()) anyHeader = true;
        for (int c = 0; c < columns; ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
            const int width = header->sectionSize(c);
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            const int at = header->sectionViewportPosition(c);
            if (cover && cover->isColumnHidden(c) && at < coveredTo && at + width > coveredTo)
                Add(header, "column " + QString::number(c + 1) + " \"" + title + "\"",
                    QString("lies half under the columns kept in view (%1 px of %2 hidden)")
                        .arg(coveredTo - at)
                        .arg(width));
            // A column wider than the view shows neither its header nor its neighbours.
            if (headed && width > view->viewport()->width())
                Add(header, "column " + QString::number(c + 1) + " \"" + title + "\"",
                    QString("is wider than its view (%1 px of %2)").arg(width).arg(view->viewport()->width()));
            if (headed && !title.isEmpty()) {
                QStyleOptionHeader opt;
                opt.initFrom(header);
                opt.text = title;
                QFont f = header->font();
                const QVariant vf = model->headerData(c, Qt::Horizontal, Qt::FontRole);
                if (vf.canConvert<QFont>()) f = qvariant_cast<QFont>(vf);
                f.setBold(f.bold() || header->highlightSections());
                const QFontMetrics fm(f);
                int needed = 0;
                for (const QString& line : title.split('\n')) needed = std::max(needed, fm.horizontalAdvance(line));
                needed += 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                    needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &opt, header) +
                              header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
                Wide(header, "column " + QString::number(c + 1) + " \"" + title + "\"", needed, width);
                // A column with room in view for its title shows it: placed as the header
                // aligns it, the title is not wholly outside the view.
                const QVariant va = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
                const Qt::Alignment align = va.isValid() ? Qt::Alignment(va.toInt()) : header->defaultAlignment();
                const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
                const int textWidth = needed - 2 * margin;
                const int textAt = (align & Qt::AlignRight)     ? at + width - margin - textWidth
                                   : (align & Qt::AlignHCenter) ? at + (width - textWidth) / 2
                                                                : at + margin;
                const int port = view->viewport()->width();
                const int shown = std::min(port, at + width) - std::max(0, at);
                if (shown >= textWidth && (textAt >= port || textAt + textWidth <= 0))
                    Add(header, "column " + QString::number(c + 1) + " \"" + title + "\"",
                        QString("shows its column but not its title (at %1 px in a view %2 px wide)")
                            .arg(textAt)
                            .arg(port));
            }
            // The widest value of the rows in view.
            int widest = 0;
            QString widestText;
            const int viewHeight = view->viewport()->height();
            // The rows in view from the top one down: a tree's expanded items among them.
            auto* tree = qobject_cast<QTreeView*>(view);
            QModelIndex at0 = view->indexAt(QPoint(1, 1));
            if (!at0.isValid()) at0 = model->index(0, 0, root);
            at0 = at0.sibling(at0.row(), 0);
            for (int shown = 0; at0.isValid() && shown < 200; ++shown,
                     at0 = tree ? tree->indexBelow(at0) : at0.sibling(at0.row() + 1, 0)) {
                const QModelIndex index = at0.sibling(at0.row(), c);
                const QRect r = view->visualRect(index);
                if (r.top() > viewHeight) break;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                QStyleOptionViewItem opt;
                opt.initFrom(view);
                opt.font = view->font();
                const QVariant vf = index.data(Qt::FontRole);
                if (vf.canConvert<QFont>()) opt.font = qvariant_cast<QFont>(vf);
                opt.fontMetrics = QFontMetrics(opt.font);
                opt.features = QStyleOptionViewItem::HasDisplay;
                opt.text = text;
                opt.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
                if (!index.data(Qt::DecorationRole).isNull()) opt.features |= QStyleOptionViewItem::HasDecoration;
                int needed = view->itemDelegateForIndex(index)->sizeHint(opt, index).width();
                if (tree && c == 0) {
                    int depth = 0;
                    for (QModelIndex p = index.parent(); p.isValid() && p != root; p = p.parent()) ++depth;
                    needed += tree->indentation() * (depth + (tree->rootIsDecorated() ? 1 : 0));
                }
                if (needed > widest) {
                    widest = needed;
                    widestText = text;
                }
            }
            if (!widestText.isEmpty()) {
                Wide(header, "column " + QString::number(c + 1) + " value \"" + widestText + "\"", widest, width);
                if (headed && anyHeader && title.isEmpty())
                    Add(header, "column " + QString::number(c + 1), "shows values under no header");
            }
        }
    }

    void CheckIcons(QToolBar* bar)
    {
        QSet<QString> sizes;
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!b->isVisible() || b->icon().isNull() || b->objectName().startsWith("qt_")) continue;
            const QSize s = b->icon().actualSize(bar->iconSize());
            sizes.insert(QString("%1x%2").arg(s.width()).arg(s.height()));
        }
        if (sizes.size() > 1) {
            QStringList list(sizes.begin(), sizes.end());
            list.sort();
            Add(bar, NameOf(bar), "icons of several sizes: " + list.join(", "));
        }
    }

    QWidget* window_;
    QList<FitProblem> problems_;
};

} // namespace

QList<FitProblem> WindowFitProblems(QWidget* window)
{
    return Walker(window).Run();
}

QString FitProblemText(const FitProblem& p)
{
    return QString("%1 \"%2\": %3").arg(p.control, p.text, p.what);
}

} // namespace platform
