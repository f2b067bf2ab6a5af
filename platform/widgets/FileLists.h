#pragma once
// The drive, folder and file lists of the original platform.
//
// DriveList: "/" and the mount points of the real file systems of the system's mount table
// (/proc/self/mounts; pseudo file systems such as proc, sysfs, cgroup, tmpfs and devpts
// are left out). Choosing a drive whose root cannot be read raises the control's error 68
// "Dispositivo não disponível" and keeps the drive it had.
// DirList: the folders on Qt's file-system model, rooted at "/": Path (an absolute folder)
// and Change when it changes (from code too).
// FileList: the files of Path matching Pattern ("*.sql", "*.txt;*.log"; "*.*" every file;
// matched without regard to case, as the original file systems do), in alphabetical order without regard to case, read when Path or Pattern is set (and at
// Refresh), so a window can walk List(i) right after setting them; FileName is the chosen
// file.

#include <QComboBox>
#include <QFileSystemModel>
#include <QListWidget>
#include <QStringList>
#include <QTreeView>

namespace platform {

struct MountEntry { QString device, mountPoint, type; };
// The entries of a mount table text (the format of /proc/self/mounts, octal escapes read).
QList<MountEntry> ParseMountTable(const QByteArray& text);
// "/" and the mount points of the real file systems of the table, sorted, without repeats.
QStringList DriveRoots(const QList<MountEntry>& mounts);

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // Reads the mount table again (a table of the caller's, for tests).
    void Refresh();
    void SetMounts(const QList<MountEntry>& mounts);
    QString Drive() const { return currentText(); }
    void SetDrive(const QString& drive);

signals:
    void Change();
};

class DirList : public QTreeView {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);
    QString Path() const { return path_; }
    void SetPath(const QString& path);

signals:
    void Change();

protected:
    // The chosen folder stays whole in view as the list fills and is laid out (its scroll
    // bars come and go).
    void resizeEvent(QResizeEvent* event) override;

private:
    QFileSystemModel model_;
    QString path_;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    QString Path() const { return path_; }
    void SetPath(const QString& path);
    QString Pattern() const { return pattern_; }
    void SetPattern(const QString& pattern);
    void Refresh();
    int ListCount() const { return count(); }
    QString List(int index) const;
    QString FileName() const;
    void SetFileName(const QString& name);

private:
    QString path_;
    QString pattern_ = "*.*";
};

} // namespace platform
