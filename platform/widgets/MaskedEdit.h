#pragma once
// The masked edit box on QLineEdit. The mask is written as the original control wrote it:
// "#" a digit, "9" an optional digit, "?" a letter, "A"/"a" a letter or digit (required /
// optional), "&"/"C" any character (required / optional), "\" makes the next character a
// literal; every other character ("/", ":", ".") is a literal. Each input position shows
// PromptChar until it is filled ("_" unless the window sets another, often a blank).
//
// Text reads like the original control: the literals and the prompts included, so an empty
// "##/##/####" box with a blank prompt reads "  /  /    " and with "_" reads "__/__/____".
// Writing the empty text, or that blank text, clears the box. ClipText is the text without
// literals and prompts. Change() follows every change, from code or from the user (see
// VbEvents.h); LostFocus() follows the loss of the focus.

#include <QLineEdit>
#include <vector>

namespace platform {

class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);

    QString Mask() const { return mask_; }
    void SetMask(const QString& mask);
    QChar PromptChar() const { return prompt_; }
    void SetPromptChar(QChar prompt);
    // The display format ("#,##0.00", "dd/mm/yyyy", see platform::Format): a box without a
    // mask shows its text in it while it does not have the focus; Text stays the text as
    // typed or written, FormattedText is what the box shows.
    QString Format() const { return format_; }
    void SetFormat(const QString& format);
    QString FormattedText() const;

    QString Text() const;
    void SetText(const QString& text);
    QString ClipText() const;
    // The text of the box with nothing typed into it.
    QString BlankText() const;
    bool IsBlank() const { return Text() == BlankText(); }

signals:
    void Change();
    void LostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ShowFormatted();
    void ShowRaw();
    QString raw_;
    bool formatted_ = false;
    void Apply(const QString& old);

    QString mask_;
    QChar prompt_ = '_';
    QString format_;
    std::vector<bool> input_;  // per displayed position: an input position (not a literal)
};

// A date field as the windows have it: mask "99/99/9999", prompt "_", display format
// "dd/mm/yyyy", named for its handlers.
MaskedEdit* NewDateBox(QWidget* parent, const char* name);

} // namespace platform
