#include "StringList.h"

#include "Cp1252.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString TStringList::Text() const {
    if (text_.size() >= 2 && text_.endsWith(kCrLf)) return text_.left(text_.size() - 2);
    return text_;
}

void TStringList::SetText(const QString& Value) { text_ = Value; }

bool TStringList::GetLineBounds(int Line, qsizetype* first, qsizetype* end) const {
    if (Line < 0) return false;
    qsizetype start = 0;
    for (int n = 0; n < Line; ++n) {
        const qsizetype pair = text_.indexOf(kCrLf, start);
        if (pair < 0) return false;
        start = pair + 2;
    }
    if (start >= text_.size() && Line > 0) return false;
    const qsizetype next = text_.indexOf(kCrLf, start);
    *first = start;
    *end = next < 0 ? text_.size() : next;
    return true;
}

QString TStringList::Strings(int Index) const {
    qsizetype first, end;
    if (!GetLineBounds(Index, &first, &end)) return {};
    return text_.mid(first, end - first);
}

void TStringList::Add(const QString& sString) {
    if (!text_.isEmpty() && !text_.endsWith(kCrLf)) text_ += kCrLf;
    text_ += sString + kCrLf;
}

void TStringList::Delete(int Line) {
    qsizetype first, end;
    if (!GetLineBounds(Line, &first, &end)) return;
    text_.remove(first, qMin(end + 2, text_.size()) - first);
}

int TStringList::Count() {
    if (text_.isEmpty()) return 0;
    if (!text_.endsWith(kCrLf)) text_ += kCrLf;
    return static_cast<int>(text_.count(kCrLf));
}

QString TStringList::Names(int Index) const {
    const QString line = Strings(Index);
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? line : line.left(eq);
}

QString TStringList::Values(const QString& Name) {
    const QString wanted = Name.trimmed().toUpper();
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const QString line = Strings(i);
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && line.left(eq).trimmed().toUpper() == wanted) return line.mid(eq + 1);
    }
    return {};
}

bool TStringList::SaveToFile(const QString& FileName, QString* error) const {
    return platform::WriteCp1252File(FileName, text_, error);
}

bool TStringList::LoadFromFile(const QString& FileName, QString* error) {
    QString loaded;
    if (!platform::ReadCp1252File(FileName, &loaded, error)) return false;
    text_ = loaded;
    return true;
}
