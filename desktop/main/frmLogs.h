#pragma once
// The log entry's window: the files of the program folder's LOG folder (the scheduler's
// paged logs and the other programs' logs there), newest first; "Abrir" (or a double
// click) opens the chosen one in the log viewer.

#include "Form.h"

#include <QListWidget>
#include <QPushButton>

namespace mainwin {

class frmLogs : public platform::Form {
    Q_OBJECT
public:
    explicit frmLogs(QWidget* parent = nullptr);

    QListWidget* lstArquivos = nullptr;
    QPushButton* cmdAbrir = nullptr;
    QPushButton* cmdFechar = nullptr;

    void cmdAbrir_Click();

protected:
    void Form_Load() override;
};

// The files of LOG (found without regard to letter case), newest first by modification
// time, then by name; names only.
QStringList LogFilesNewestFirst();
// The path of a file listed there.
QString LogFilePath(const QString& name);

} // namespace mainwin
