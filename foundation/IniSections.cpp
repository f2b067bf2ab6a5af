#include "IniSections.h"

#include "Cp1252.h"
#include "SettingsFile.h"

#include <QFile>

namespace {
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

bool IniSections::Load(const QString& path, QString* error) {
    lines_.clear();
    QFile f(path);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    for (const QString& raw : platform::SplitLines(platform::DecodeSettingsText(f.readAll()))) {
        const QString t = raw.trimmed();
        Line l;
        if (t.startsWith('[') && t.indexOf(']') > 0) {
            l.kind = Line::Section;
            l.name = t.mid(1, t.indexOf(']') - 1).trimmed();
        } else if (!t.isEmpty() && !t.startsWith(';') && t.indexOf('=') > 0) {
            l.kind = Line::Entry;
            l.name = t.left(t.indexOf('=')).trimmed();
            l.value = t.mid(t.indexOf('=') + 1).trimmed();
        } else {
            l.text = raw;
        }
        lines_ << l;
    }
    return true;
}

QString IniSections::Text() const {
    QString out;
    for (const Line& l : lines_) {
        switch (l.kind) {
        case Line::Section: out += '[' + l.name + ']'; break;
        case Line::Entry: out += l.name + '=' + l.value; break;
        case Line::Other: out += l.text; break;
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

bool IniSections::Save(const QString& path, QString* error) const {
    // Not secret (colours, names): readable by every account, as the files it replaces.
    const platform::FileResult written = platform::WriteSettingsFile(path, platform::ToCp1252(Text()), {0644});
    if (!written.ok && error) *error = written.text;
    return written.ok;
}

int IniSections::FindSection(const QString& section) const {
    const QString wanted = section.trimmed();
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && SameName(lines_[i].name, wanted)) return i;
    return -1;
}

int IniSections::SectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
    return i;
}

int IniSections::FindKey(const QString& section, const QString& key) const {
    const int s = FindSection(section);
    if (s < 0) return -1;
    const QString wanted = key.trimmed();
    for (int i = s + 1, end = SectionEnd(s); i < end; ++i)
        if (lines_[i].kind == Line::Entry && SameName(lines_[i].name, wanted)) return i;
    return -1;
}

bool IniSections::HasSection(const QString& section) const { return FindSection(section) >= 0; }
bool IniSections::HasKey(const QString& section, const QString& key) const { return FindKey(section, key) >= 0; }

QString IniSections::Value(const QString& section, const QString& key, const QString& fallback) const {
    const int k = FindKey(section, key);
    return k < 0 ? fallback : lines_[k].value;
}

void IniSections::SetValue(const QString& section, const QString& key, const QString& value) {
    const int k = FindKey(section, key);
    if (k >= 0) {
        lines_[k].value = value.trimmed();
        return;
    }
    int s = FindSection(section);
    if (s < 0) {
        Line head;
        head.kind = Line::Section;
        head.name = section.trimmed();
        lines_ << head;
        s = lines_.size() - 1;
    }
    // After the section's last entry, so that blank lines that part sections stay between them.
    int at = SectionEnd(s);
    while (at - 1 > s && lines_[at - 1].kind == Line::Other && lines_[at - 1].text.trimmed().isEmpty()) --at;
    Line entry;
    entry.kind = Line::Entry;
    entry.name = key.trimmed();
    entry.value = value.trimmed();
    lines_.insert(at, entry);
}

void IniSections::EraseSection(const QString& section) {
    const int s = FindSection(section);
    if (s < 0) return;
    lines_.erase(lines_.begin() + s, lines_.begin() + SectionEnd(s));
}

QStringList IniSections::Sections() const {
    QStringList out;
    for (const Line& l : lines_)
        if (l.kind == Line::Section) out << l.name;
    return out;
}

QStringList IniSections::Keys(const QString& section) const {
    QStringList out;
    const int s = FindSection(section);
    if (s < 0) return out;
    for (int i = s + 1, end = SectionEnd(s); i < end; ++i)
        if (lines_[i].kind == Line::Entry) out << lines_[i].name;
    return out;
}
