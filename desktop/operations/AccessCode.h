#pragma once
// The key collector of the hidden access-code frames (the export operation editor and the
// schedule editor): every character that reaches the box is put in upper case and
// appended, Backspace included, and the collected text is compared with the installation's
// service access code (SERVICEACCESSCODE) in constant time. Once a check failed, the keys
// typed afterwards go on the same text, so no later try in the same window matches. The
// code and the typed keys are never logged or shown.

#include <QString>

class QKeyEvent;

namespace operations {

class AccessCodeCollector {
public:
    // A key that reached the box (its character code; 8 is Backspace).
    void Key(int keyAscii);
    void Keys(const QString& text);
    // Compares the collected keys with the service access code; true (and accepted from
    // then on) when they match.
    bool Check();
    bool Accepted() const { return accepted_; }
    void Clear();

private:
    QString collected_;
    bool accepted_ = false;
};

// The key a press in the hidden box hands to the collector: 8 for Backspace, the character
// code of a printable key, 0 for any other key.
int AccessCodeKeyOf(const QKeyEvent& event);

// The two texts equal, compared in a time that depends only on their lengths.
bool EqualInConstantTime(const QString& a, const QString& b);

} // namespace operations
