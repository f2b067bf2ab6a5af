/*
 * Lists the files of the LOG folder and opens the chosen one in the log viewer. The list holds
 * bare names; cmdAbrir_Click turns the current one back into a path with LogFilePath, so that
 * function and LogFilesNewestFirst must use the same folder.
 */
#include "frmLogs.h"

#include "Logviewfrm.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace mainwin {

QString LogFilePath(const QString& name) { return platform::AppPath(QStringLiteral("LOG")) + '/' + name; }

QStringList LogFilesNewestFirst()
{
    // Subfolders are left out, and a missing folder gives an empty list.
    QFileInfoList files = QDir(platform::AppPath(QStringLiteral("LOG"))).entryInfoList(QDir::Files);
    // Newest first, equal times by name: with a.log and b.log of 10:00 and c.log of 10:05 the
    // order is c.log, a.log, b.log.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        if (ta != tb) return ta > tb;
        return a.fileName() < b.fileName();
    });
    QStringList names;
    for (const QFileInfo& f : files) names << f.fileName();
    return names;
}

frmLogs::frmLogs(QWidget* parent) : platform::Form(parent)
{
    setObjectName("frmLogs");
    SetCaption("Log");
    lstArquivos = new QListWidget(this);
    lstArquivos->setObjectName("lstArquivos");
    cmdAbrir = new QPushButton("&Abrir", this);
    cmdAbrir->setObjectName("cmdAbrir");
    cmdFechar = new QPushButton("&Fechar", this);
    cmdFechar->setObjectName("cmdFechar");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstArquivos, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAbrir);
    buttons->addWidget(cmdFechar);
    layout->addLayout(buttons);
    resize(360, 420);
    connect(cmdAbrir, &QPushButton::clicked, this, &frmLogs::cmdAbrir_Click);
    connect(lstArquivos, &QListWidget::itemDoubleClicked, this, &frmLogs::cmdAbrir_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmLogs::Form_Load()
{
    // Emptied first, so that another load does not list the files twice.
    lstArquivos->clear();
    lstArquivos->addItems(LogFilesNewestFirst());
    // Preselects the newest file, so that "Abrir" works at once.
    if (lstArquivos->count() > 0) lstArquivos->setCurrentRow(0);
}

void frmLogs::cmdAbrir_Click()
{
    const QListWidgetItem* item = lstArquivos->currentItem();
    // With an empty list there is no current item and nothing opens.
    if (!item) return;
    ShowLogView(LogFilePath(item->text()), this);
}

} // namespace mainwin
