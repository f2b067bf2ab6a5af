/*
 * Builds the toolbar and the status bar on Qt's own bars, with small button and panel objects that
 * wrap an action or a label. Each bar owns its wrappers and hands out plain pointers to them,
 * valid while the bar lives. A click travels from the action to the bar's ButtonClick signal,
 * while layout events make the bar move its placed controls clear of the buttons. In the status
 * bar one timer ticks the panels, and those with a clock style rewrite their label.
 */
#include "Toolbar.h"

#include "Regional.h"
#include "Screen.h"

#include <QDate>
#include <QEvent>
#include <QPainter>
#include <QTime>

namespace platform {

namespace {

// The image as large as the bar's buttons: a smaller picture is scaled up and centred on a
// square of the bar's icon size, so every button of the bar shows one size.
QIcon Fitted(const QIcon& icon, const QSize& size) {
    if (icon.isNull()) return icon;
    const QPixmap source = icon.pixmap(size);
    // QIcon may return a pixmap smaller than asked but does not enlarge one, so only smaller
    // pictures go on to be scaled.
    if (source.size() == size) return icon;
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    const QPixmap scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&canvas);
    // Centres what the kept aspect ratio leaves free: a 16x8 picture on a 24x24 square becomes
    // 24x12 and is drawn at y = 6.
    p.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    // Painting must end before the canvas is copied into the icon.
    p.end();
    return QIcon(canvas);
}

// Name of the action property that holds the picture as it was given, before fitting.
constexpr char kImage[] = "mervanImage";

void SetFitted(QAction* action, const QIcon& icon, const QSize& size) {
    // Keeping the unscaled picture lets a later change of icon size start from it again, rather
    // than enlarging an already scaled copy and blurring it further.
    action->setProperty(kImage, QVariant::fromValue(icon));
    action->setIcon(Fitted(icon, size));
}

} // namespace

// --- toolbar -----------------------------------------------------------------------------

int ToolbarButton::Value() const { return action_ && action_->isChecked() ? tbrPressed : tbrUnpressed; }

void ToolbarButton::SetValue(int value) {
    if (!action_ || !action_->isCheckable()) return;
    // Keeps the action's toggled and changed signals from reaching listeners when code sets the
    // state; a value other than tbrPressed releases the button.
    QSignalBlocker block(action_);
    action_->setChecked(value == tbrPressed);
}

bool ToolbarButton::Visible() const { return action_ && action_->isVisible(); }
void ToolbarButton::SetVisible(bool on) { if (action_) action_->setVisible(on); }
bool ToolbarButton::Enabled() const { return action_ && action_->isEnabled(); }
void ToolbarButton::SetEnabled(bool on) { if (action_) action_->setEnabled(on); }
QString ToolbarButton::ToolTipText() const { return action_ ? action_->toolTip() : QString(); }
void ToolbarButton::SetToolTipText(const QString& tip) { if (action_) action_->setToolTip(tip); }
QString ToolbarButton::Caption() const { return action_ ? action_->text() : QString(); }
void ToolbarButton::SetCaption(const QString& caption) { if (action_) action_->setText(caption); }
void ToolbarButton::SetImage(const QIcon& icon) { if (action_) SetFitted(action_, icon, bar_->iconSize()); }
// A separator answers with its gap widget; for other buttons the bar is asked for the widget it
// made for the action.
QWidget* ToolbarButton::Widget() const { return gap_ ? gap_ : (action_ ? bar_->widgetForAction(action_) : nullptr); }

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Refits the pictures when the bar's icon size changes; separators are passed over because
    // they have none.
    connect(this, &QToolBar::iconSizeChanged, this, [this](const QSize& size) {
        for (const auto& b : buttons_)
            if (b->action_ && b->style_ != tbrSeparator)
                SetFitted(b->action_, b->action_->property(kImage).value<QIcon>(), size);
    });
}

Toolbar::~Toolbar() = default;

ToolbarButton* Toolbar::Add(const QString& key, const QString& toolTip, int style, const QIcon& icon,
                            const QString& caption) {
    // A separator asked for here drops the key, tool tip, picture and caption and takes the
    // default width, 300 twips or 20 pixels.
    if (style == tbrSeparator) return AddSeparator();
    auto b = std::make_unique<ToolbarButton>();
    b->bar_ = this;
    b->key_ = key;
    b->style_ = style;
    // Taken before the button joins the list, so the first one gets 1.
    b->index_ = Count() + 1;
    // Without a caption the key becomes the action's text, so Caption() then returns the key.
    b->action_ = addAction(caption.isEmpty() ? key : caption);
    SetFitted(b->action_, icon, iconSize());
    b->action_->setToolTip(toolTip);
    b->action_->setCheckable(style == tbrCheck || style == tbrButtonGroup);
    if (!icon.isNull() && caption.isEmpty()) b->action_->setIconText(QString());
    // The vector may move its unique_ptrs as it grows, but the buttons themselves stay put, so
    // this pointer remains good for the signal and the caller.
    ToolbarButton* raw = b.get();
    // QAction emits triggered when activated, not from setChecked, so SetValue raises no
    // ButtonClick.
    connect(raw->action_, &QAction::triggered, this, [this, raw] { emit ButtonClick(raw); });
    buttons_.push_back(std::move(b));
    return raw;
}

ToolbarButton* Toolbar::AddSeparator(double widthTwips) {
    auto b = std::make_unique<ToolbarButton>();
    b->bar_ = this;
    b->style_ = tbrSeparator;
    b->index_ = Count() + 1;
    auto* gap = new QWidget(this);
    gap->setFixedWidth(TwipsToPixels(widthTwips));
    b->gap_ = gap;
    // The action returned for the gap is what SetVisible acts on, so a separator can be hidden
    // like a button.
    b->action_ = addWidget(gap);
    ToolbarButton* raw = b.get();
    buttons_.push_back(std::move(b));
    return raw;
}

ToolbarButton* Toolbar::Button(int index) const {
    return (index >= 1 && index <= Count()) ? buttons_[index - 1].get() : nullptr;
}

ToolbarButton* Toolbar::Button(const QString& key) const {
    // Keys are compared exactly, and with duplicates the first button added wins.
    for (const auto& b : buttons_)
        if (b->style_ != tbrSeparator && b->key_ == key) return b.get();
    return nullptr;
}

void Toolbar::Place(QWidget* control, double leftTwips, double widthTwips) {
    // Changing the parent hides a widget, which is why show() is called at the end.
    control->setParent(this);
    // A negative width, the default, means the control's own preferred width.
    const int w = widthTwips >= 0 ? TwipsToPixels(widthTwips) : control->sizeHint().width();
    const int h = control->sizeHint().height();
    control->setGeometry(TwipsToPixels(leftTwips), std::max(0, (height() - h) / 2), w, h);
    setMinimumHeight(std::max(minimumHeight(), h));
    // Placing the same control again replaces its entry, so the newest offset counts.
    placed_.removeIf([control](const Placed& p) { return p.control == control; });
    placed_.append({control, TwipsToPixels(leftTwips)});
    LayPlaced();
    control->show();
    control->raise();
}

// The placed controls at their offsets, or right of the last button shown when the
// buttons reach further.
void Toolbar::LayPlaced() {
    int right = 0;
    for (const auto& b : buttons_) {
        if (!b->action_ || !b->action_->isVisible()) continue;
        // QRect's right() is the last pixel inside, so one is added to get the first free one.
        // Hidden buttons take no part.
        if (QWidget* w = b->Widget(); w && w->isVisibleTo(this)) right = std::max(right, w->geometry().right() + 1);
    }
    // The farthest pixel the visible placed controls need, with a margin of 4. It only ever raises
    // the minimum width, so the layout pass that this causes finds nothing more to change.
    int reach = 0;
    for (const Placed& p : placed_) {
        QRect g = p.control->geometry();
        // With buttons ending at 230, a control meant for 200 moves to 234; with buttons ending at
        // 150 it stays at 200. With no button shown its own offset holds.
        g.moveLeft(std::max(p.left, right > 0 ? right + 4 : 0));
        g.moveTop(std::max(0, (height() - g.height()) / 2));
        p.control->setGeometry(g);
        if (p.control->isVisibleTo(this)) reach = std::max(reach, g.right() + 1 + 4);
    }
    // The bar is never narrower than its placed controls reach, so none lies past the
    // window's edge (the window grows instead).
    if (reach > minimumWidth()) setMinimumWidth(reach);
}

bool Toolbar::event(QEvent* e) {
    const bool done = QToolBar::event(e);
    // The buttons' places are known once the bar has laid them out.
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize || e->type() == QEvent::Show) LayPlaced();
    return done;
}

// --- status bar --------------------------------------------------------------------------

void StatusPanel::SetStyle(int style) {
    style_ = style;
    // Shows the clock or date at once instead of at the next timer tick. Changing to another style
    // leaves the last text until SetText replaces it.
    Tick();
}

QString StatusPanel::Text() const { return label_->text(); }

void StatusPanel::SetText(const QString& text) {
    if (style_ == sbrTime || style_ == sbrDate) return;  // those show the clock
    label_->setText(text);
}

// Read back from whole pixels, so it can differ from what was set: 1000 twips become 67 pixels,
// which read as 1005.
double StatusPanel::Width() const { return PixelsToTwips(label_->minimumWidth()); }
void StatusPanel::SetWidth(double twips) { label_->setMinimumWidth(TwipsToPixels(twips)); }

void StatusPanel::Tick() {
    if (style_ == sbrTime) label_->setText(QTime::currentTime().toString("hh:mm"));
    else if (style_ == sbrDate) label_->setText(FormatRegionalDate(QDate::currentDate()));
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    clock_.setInterval(1000);
    // Checking each second keeps the shown minute, and the date past midnight, about a second
    // behind at most while the event loop runs.
    connect(&clock_, &QTimer::timeout, this, [this] { for (auto& p : panels_) p->Tick(); });
    clock_.start();
}

StatusBar::~StatusBar() = default;

StatusPanel* StatusBar::AddPanel(const QString& key, const QString& text, int style, double widthTwips, bool spring) {
    auto p = std::make_unique<StatusPanel>();
    p->key_ = key;
    p->index_ = PanelCount() + 1;
    p->label_ = new QLabel(text, this);
    p->label_->setFrameShape(QFrame::Panel);
    p->label_->setFrameShadow(QFrame::Sunken);
    p->SetWidth(widthTwips);
    // Must follow the creation of the label, since a clock style writes to it immediately and
    // replaces the text passed in.
    p->SetStyle(style);
    // A stretch of 1 lets a spring panel take up spare width; with 0 the others do not compete for
    // it.
    addWidget(p->label_, spring ? 1 : 0);
    panels_.push_back(std::move(p));
    return panels_.back().get();
}

StatusPanel* StatusBar::Panel(int index) const {
    return (index >= 1 && index <= PanelCount()) ? panels_[index - 1].get() : nullptr;
}

StatusPanel* StatusBar::Panel(const QString& key) const {
    // An empty key matches nothing, so panels added without a key are reached by index only.
    for (const auto& p : panels_)
        if (!key.isEmpty() && p->key_ == key) return p.get();
    return nullptr;
}

void StatusBar::Refresh() { repaint(); }

} // namespace platform
