#pragma once
// A settings file of sections in the Windows form: "[section]" lines and "key=value"
// lines below them. Sections and keys are matched without regard to letter case, names
// and values are taken without surrounding blanks, and every other line (comments, lines
// before the first section) is kept as it stands when the file is written again. The text
// is Windows-1252 with CR LF line ends (a UTF-8 file with its byte-order mark is read
// too); a file is written whole through platform::WriteSettingsFile (a lock beside it, a
// temporary file renamed over the old one, the old file's permissions kept), so a reader
// never finds it half written.

#include <QList>
#include <QString>
#include <QStringList>

class IniSections {
public:
    // Reads the file; a missing file gives an empty document and true. False (and the
    // system's text in *error) when it exists but cannot be read.
    bool Load(const QString& path, QString* error = nullptr);
    // Writes the document to the file in one step; false with the system's text on failure
    // (the old file is then left as it was).
    bool Save(const QString& path, QString* error = nullptr) const;

    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    // The key's value, or fallback when the section or the key is missing.
    QString Value(const QString& section, const QString& key, const QString& fallback = QString()) const;
    // Sets the key, adding it at the end of its section and the section at the end of the
    // document when missing. Names are stored without surrounding blanks.
    void SetValue(const QString& section, const QString& key, const QString& value);
    // Removes the section's line and every line below it up to the next section.
    void EraseSection(const QString& section);

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    // The document as the file holds it.
    QString Text() const;

private:
    struct Line {
        enum Kind { Other, Section, Entry } kind = Other;
        QString text;   // Other: the line as read
        QString name;   // Section: its name; Entry: the key
        QString value;  // Entry
    };
    // Index of the section's line, -1 when missing.
    int FindSection(const QString& section) const;
    // One past the section's last line.
    int SectionEnd(int sectionLine) const;
    int FindKey(const QString& section, const QString& key) const;

    QList<Line> lines_;
};
