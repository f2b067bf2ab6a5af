/*
 * Fills three list widgets from the system: mount points, a folder tree and the files of one
 * folder. The drive list parses the mount table and filters it down to real file systems. The
 * folder tree follows a Qt model that loads in the background, so much of its code brings the
 * chosen folder back into view as rows arrive. The file list reads its folder at once whenever its
 * path or pattern is set. The widgets are not connected to each other here; a window links them
 * through their Change signals and setters.
 */
#include "FileLists.h"

#include "NumberedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace platform {

namespace {

// Escapes of the mount table ("\040" a blank).
QString Unescape(const QByteArray& field) {
    // Decoding is done on bytes and UTF-8 applied at the end, so a character written as several
    // escapes comes out whole. "My\040Disk" becomes "My Disk"; a backslash not followed by three
    // octal digits is kept as it is.
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) { out += char(code); i += 3; continue; }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

// Matches the whole type name, so a type absent from this list counts as a real file system.
bool IsPseudo(const QString& type) {
    static const QSet<QString> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2", "pstore", "bpf", "securityfs",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs", "binfmt_misc", "ramfs",
        "rpc_pipefs", "nsfs", "efivarfs", "selinuxfs", "overlay", "squashfs", "shm", "fuse.gvfsd-fuse", "fuse.portal"};
    return pseudo.contains(type);
}

} // namespace

QList<MountEntry> ParseMountTable(const QByteArray& text) {
    QList<MountEntry> out;
    for (const QByteArray& line : text.split('\n')) {
        // Blanks inside a name are escaped in the table, so splitting at blanks is sound as long
        // as it comes before Unescape. Lines with fewer than three fields, such as the empty one
        // after the last line break, are skipped.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 3) continue;
        out.append({Unescape(f[0]), Unescape(f[1]), QString::fromUtf8(f[2])});
    }
    return out;
}

QStringList DriveRoots(const QList<MountEntry>& mounts) {
    // "/" is listed whatever its type, even when the system runs on an overlay, and also for an
    // empty table. The sort below starts after it to keep it first.
    QStringList roots{"/"};
    for (const MountEntry& m : mounts)
        if (!IsPseudo(m.type) && m.mountPoint.startsWith('/') && !roots.contains(m.mountPoint)) roots << m.mountPoint;
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

// --- drives ------------------------------------------------------------------------------

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    Refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit Change(); });
}

void DriveList::Refresh() {
    QFile f("/proc/self/mounts");
    // If the table cannot be opened, the empty list still leaves "/" to choose.
    SetMounts(f.open(QIODevice::ReadOnly) ? ParseMountTable(f.readAll()) : QList<MountEntry>{});
}

void DriveList::SetMounts(const QList<MountEntry>& mounts) {
    const QString current = currentText();
    // Clearing and refilling would otherwise raise Change for passing selections. It also means
    // that Change is not raised when the chosen drive has gone and the selection falls back to
    // "/".
    QSignalBlocker block(this);
    clear();
    addItems(DriveRoots(mounts));
    const int i = findText(current);
    setCurrentIndex(i >= 0 ? i : 0);
}

// The checks come before the list is touched, so an exception leaves the selection as it was. For
// a folder, readable means it can be listed and executable that it can be entered.
void DriveList::SetDrive(const QString& drive) {
    const QDir root(drive);
    if (!root.exists() || !QFileInfo(drive).isReadable() || !QFileInfo(drive).isExecutable())
        throw NumberedError(68, "Dispositivo não disponível");
    int i = findText(drive);
    if (i < 0) {
        // A folder that is no listed mount point is accepted and goes to the end, out of sort
        // order. The next SetMounts drops it unless the table has it.
        addItem(drive);
        i = count() - 1;
    }
    setCurrentIndex(i);
}

// --- folders -----------------------------------------------------------------------------

DirList::DirList(QWidget* parent) : QTreeView(parent) {
    model_.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_.setRootPath("/");
    setModel(&model_);
    // Column 0 is the name; the model's other columns, such as size and date, are hidden. This
    // needs the model to be set already.
    for (int c = 1; c < model_.columnCount(); ++c) hideColumn(c);
    setHeaderHidden(true);
    // A long folder name shows whole: the list scrolls sideways to it instead of cutting it.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& i) { SetPath(model_.filePath(i)); });
    // The folders are read in the background: once a folder's list came, the chosen one is
    // brought into view again, below any scroll bar that came with it.
    connect(&model_, &QFileSystemModel::directoryLoaded, this, [this] {
        // The zero timer waits until control returns to the event loop, so that the view can take
        // in the new rows before it scrolls.
        QTimer::singleShot(0, this, [this] { scrollTo(currentIndex()); });
    });
    // Folders made or removed beside the chosen one while the list is shown (other programs
    // work in the same parent folder) move it, as does the sort that follows: it is brought
    // back into view at once.
    const auto keepInView = [this] {
        if (currentIndex().isValid()) scrollTo(currentIndex());
    };
    connect(&model_, &QAbstractItemModel::rowsInserted, this, keepInView);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, keepInView);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, keepInView);  // sorted again
    // Comes last because it needs the model and selects a row in it. Its Change signal reaches no
    // outside listener, since nobody can have connected yet.
    SetPath(QDir::currentPath());
}

void DirList::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // Deferred for the same reason as after loading: scroll bars may still appear or vanish as a
    // result of the resize.
    if (currentIndex().isValid()) QTimer::singleShot(0, this, [this] { scrollTo(currentIndex()); });
}

// Relative paths are taken from the current folder, and "/usr/lib/../share/" becomes "/usr/share".
// An invalid path throws before anything changes.
void DirList::SetPath(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (!QFileInfo(clean).isDir()) throw NumberedError(76, "Caminho não encontrado");
    // Choosing the same folder again raises no Change, which also stops a loop when a Change
    // handler sets the path back.
    if (clean == path_) return;
    path_ = clean;
    const QModelIndex i = model_.index(path_);
    setCurrentIndex(i);
    expand(i);
    scrollTo(i);
    // Raised last, so a handler that calls Path() already gets the new folder.
    emit Change();
}

// --- files -------------------------------------------------------------------------------

FileList::FileList(QWidget* parent) : QListWidget(parent) { path_ = QDir::currentPath(); }

void FileList::SetPath(const QString& path) {
    // Unlike DirList, a missing folder is not an error here; the list is just empty.
    path_ = QDir::cleanPath(QDir(path).absolutePath());
    Refresh();
}

void FileList::SetPattern(const QString& pattern) {
    pattern_ = pattern;
    Refresh();
}

void FileList::Refresh() {
    // Taken before clear() removes the items, so the choice can be restored below if the file is
    // still listed.
    const QString chosen = FileName();
    clear();
    QStringList filters;
    // For QDir "*.*" demands a dot in the name and would leave out a file such as "README", so it
    // becomes "*". Parts are trimmed, so "*.txt; *.log" works too.
    for (const QString& p : pattern_.split(';', Qt::SkipEmptyParts)) filters << (p.trimmed() == "*.*" ? "*" : p.trimmed());
    QDir dir(path_);
    dir.setNameFilters(filters.isEmpty() ? QStringList{"*"} : filters);
    // Hidden adds the files whose names start with a dot; System adds entries such as broken links
    // and sockets.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    addItems(dir.entryList());
    SetFileName(chosen);
}

QString FileList::List(int index) const {
    const QListWidgetItem* i = item(index);
    // item() gives null for an index out of range, which becomes an empty string here.
    return i ? i->text() : QString();
}

QString FileList::FileName() const {
    const QListWidgetItem* i = currentItem();
    return i ? i->text() : QString();
}

void FileList::SetFileName(const QString& name) {
    const auto found = findItems(name, Qt::MatchExactly);
    // A name that is not listed clears the choice instead of keeping the old one.
    setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

} // namespace platform
