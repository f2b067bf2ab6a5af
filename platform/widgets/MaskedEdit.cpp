/*
 * Translates the control's mask into a Qt input mask and switches an unmasked box between its raw
 * text and its formatted display as the focus moves. Apply builds the Qt mask and input_ together,
 * and BlankText and ClipText rely on input_ to tell typed positions from literals. While
 * formatted_ is set, the widget holds the formatted text and raw_ the real one, which Text
 * returns.
 */
#include "MaskedEdit.h"

#include "Format.h"

namespace platform {

namespace {
// Qt mask characters that the original control's masks use as literals.
const QString kQtSpecial = "AaNnXx90DdHhBb><!#[]{};\\";
}

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

void MaskedEdit::SetMask(const QString& mask) {
    // Read before mask_ changes, since both calls interpret the content by the current mask.
    const QString old = IsBlank() ? QString() : Text();
    mask_ = mask;
    Apply(old);
}

void MaskedEdit::SetPromptChar(QChar prompt) {
    // ClipText leaves out the old prompts, which would otherwise come back as typed characters.
    const QString old = IsBlank() ? QString() : ClipText();
    prompt_ = prompt;
    Apply(old);
}

// Mask "99/99/9999" with prompt "_" becomes "00/00/0000;_" in Qt's notation.
void MaskedEdit::Apply(const QString& old) {
    QString qt;
    input_.clear();
    for (int i = 0; i < mask_.size(); ++i) {
        const QChar c = mask_[i];
        QString code;
        switch (c.unicode()) {
        case '#': code = "9"; break;
        case '9': code = "0"; break;
        case '?': code = "A"; break;
        case 'A': code = "N"; break;
        case 'a': code = "n"; break;
        case '&': code = "X"; break;
        case 'C': code = "x"; break;
        default: break;
        }
        if (!code.isEmpty()) {
            qt += code;
            input_.push_back(true);
            continue;
        }
        QChar literal = c;
        // An escape uses two mask characters but one displayed position, so it adds one entry to
        // input_: "\A9" gives false, true.
        if (c == '\\' && i + 1 < mask_.size()) literal = mask_[++i];
        if (kQtSpecial.contains(literal)) qt += '\\';
        qt += literal;
        input_.push_back(false);
    }
    const QString qtMask = mask_.isEmpty() ? QString() : qt + ';' + prompt_;
    if (qtMask == inputMask()) return;
    setInputMask(qtMask);
    if (!old.isEmpty()) setText(old);
}

QString MaskedEdit::Text() const {
    if (formatted_) return raw_;
    return mask_.isEmpty() ? text() : displayText();
}

QString MaskedEdit::FormattedText() const { return mask_.isEmpty() ? text() : displayText(); }

void MaskedEdit::ShowFormatted() {
    // Only a box without a mask shows its display format: a masked box shows its mask.
    if (format_.isEmpty() || !mask_.isEmpty() || hasFocus() || formatted_) return;
    const QString raw = text();
    const QString shown = platform::Format(raw, format_);
    if (shown == raw) return;
    raw_ = raw;
    formatted_ = true;
    // Swapping the display is no edit, so Change must not fire.
    QSignalBlocker block(this);
    setText(shown);
}

void MaskedEdit::ShowRaw() {
    if (!formatted_) return;
    formatted_ = false;
    QSignalBlocker block(this);
    setText(raw_);
}

void MaskedEdit::SetFormat(const QString& format) {
    // Back to the raw text first, so the new format is not applied to already formatted text.
    ShowRaw();
    format_ = format;
    ShowFormatted();
}

void MaskedEdit::focusInEvent(QFocusEvent* event) {
    // Done before the base handler, so that replacing the text cannot undo a selection it makes.
    ShowRaw();
    QLineEdit::focusInEvent(event);
}

QString MaskedEdit::BlankText() const {
    if (mask_.isEmpty()) return QString();
    QString s;
    int pos = 0;
    // i walks the mask and pos the displayed positions; they part after an escape.
    for (int i = 0; i < mask_.size(); ++i, ++pos) {
        QChar c = mask_[i];
        if (c == '\\' && i + 1 < mask_.size()) c = mask_[++i];
        else if (input_[pos]) c = prompt_;
        s += c;
    }
    return s;
}

void MaskedEdit::SetText(const QString& text) {
    // Clears formatted_, or Text would go on returning the old raw_.
    ShowRaw();
    if (text.isEmpty() || (!mask_.isEmpty() && text == BlankText())) clear();
    else setText(text);
    ShowFormatted();
}

QString MaskedEdit::ClipText() const {
    if (mask_.isEmpty()) return Text();
    const QString shown = displayText();
    QString s;
    for (int i = 0; i < shown.size() && i < int(input_.size()); ++i)
        if (input_[i] && shown[i] != prompt_) s += shown[i];
    return s;
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Emitted before formatting, so handlers run while the box still holds its raw text.
    emit LostFocus();
    ShowFormatted();
}

MaskedEdit* NewDateBox(QWidget* parent, const char* name) {
    auto* e = new MaskedEdit(parent);
    e->setObjectName(name);
    e->SetMask("99/99/9999");
    e->SetPromptChar('_');
    e->SetFormat("dd/mm/yyyy");
    return e;
}

} // namespace platform
