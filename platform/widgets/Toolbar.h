#pragma once
// The toolbar and the status bar of the windows.
//
// Toolbar: buttons told apart by key (exact) or by position, counted from 1 with the
// separators, as the windows count them; plain and toggle buttons (a toggle stays pressed;
// code presses and releases it through SetValue without raising ButtonClick, as in the
// original); hidden and disabled buttons keep their position; a picture and a tool tip per
// button. ButtonClick(button) is raised when the user clicks a button (a toggle after its
// state changed). Place() lays a control (the column chooser of the browsers) on the bar
// at a left offset in twips, outside the buttons' count.
//
// StatusBar: panels by index (from 1) and by key, each with its text, width in twips and
// style; the time and date styles show the clock (hh:mm) and the regional short date and
// keep them current.

#include <QIcon>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <vector>

namespace platform {

class Toolbar;

enum ButtonStyleCode { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4 };
enum ButtonValueCode { tbrUnpressed = 0, tbrPressed = 1 };

class ToolbarButton {
public:
    QString Key() const { return key_; }
    int Index() const { return index_; }
    int Style() const { return style_; }
    // Pressed state of a toggle (tbrPressed / tbrUnpressed); never raises ButtonClick.
    int Value() const;
    void SetValue(int value);
    bool Visible() const;
    void SetVisible(bool on);
    bool Enabled() const;
    void SetEnabled(bool on);
    QString ToolTipText() const;
    void SetToolTipText(const QString& tip);
    QString Caption() const;
    void SetCaption(const QString& caption);
    void SetImage(const QIcon& icon);
    QAction* Action() const { return action_; }
    // The widget the bar shows for the button (tests click it).
    QWidget* Widget() const;

private:
    friend class Toolbar;
    Toolbar* bar_ = nullptr;
    QString key_;
    int index_ = 0;
    int style_ = tbrDefault;
    QAction* action_ = nullptr;
    QWidget* gap_ = nullptr;  // a separator's gap
};

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;

    // Appends a button; a separator takes no key, its width in twips.
    ToolbarButton* Add(const QString& key, const QString& toolTip, int style = tbrDefault,
                       const QIcon& icon = QIcon(), const QString& caption = QString());
    ToolbarButton* AddSeparator(double widthTwips = 300);
    int Count() const { return int(buttons_.size()); }
    // By position (1..Count) or key; nullptr when there is none.
    ToolbarButton* Button(int index) const;
    ToolbarButton* Button(const QString& key) const;
    // Lays a control on the bar, at a left offset and width in twips (the bar's own height);
    // where the buttons shown reach past that offset, the control moves to their right, so
    // it never covers a button (a member that adds buttons after the family's).
    void Place(QWidget* control, double leftTwips, double widthTwips = -1);

signals:
    void ButtonClick(platform::ToolbarButton* Button);

protected:
    bool event(QEvent* e) override;

private:
    struct Placed { QWidget* control; int left; };
    void LayPlaced();
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
    QList<Placed> placed_;
};

enum PanelStyleCode { sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrIns = 3, sbrScrl = 4, sbrTime = 5, sbrDate = 6 };

class StatusBar;

class StatusPanel {
public:
    QString Key() const { return key_; }
    int Index() const { return index_; }
    int Style() const { return style_; }
    void SetStyle(int style);
    // What the panel shows (the clock or the date for those styles).
    QString Text() const;
    void SetText(const QString& text);
    double Width() const;
    void SetWidth(double twips);
    QLabel* Label() const { return label_; }

private:
    friend class StatusBar;
    void Tick();
    QString key_;
    int index_ = 0;
    int style_ = sbrText;
    QLabel* label_ = nullptr;
};

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;
    StatusPanel* AddPanel(const QString& key = QString(), const QString& text = QString(),
                          int style = sbrText, double widthTwips = 1440, bool spring = false);
    int PanelCount() const { return int(panels_.size()); }
    StatusPanel* Panel(int index) const;
    StatusPanel* Panel(const QString& key) const;
    // Redraws at once (the windows refresh the bar after writing a panel).
    void Refresh();

private:
    std::vector<std::unique_ptr<StatusPanel>> panels_;
    QTimer clock_;
};

} // namespace platform
