// Shows a sample window of the window layer on a real display and saves it as a PNG, and
// writes a sample report as a PDF, so that the controls are known to draw:
//
//   bench/grid/screenshots     (runs this under xvfb-run and turns the PDF's first page
//                               into a PNG with pdftoppm)
//
// The window holds a toolbar with a pressed toggle, a status bar with its panels, a
// rich-text box showing an RTF file, the drive, folder and file lists, a virtual grid of a
// million rows with a block border, scrolled to its end, and the one-member grid browser.
#include "Connection.h"
#include "FileLists.h"
#include "Grid.h"
#include "GridTools.h"
#include "GroupsBrowserSample.h"
#include "Regional.h"
#include "Report.h"
#include "RichTextBox.h"
#include "Toolbar.h"
#include "WindowShot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using browser::GroupsBrowserSample;

using namespace platform;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetRegionalOverride(RegionalSettings{"dd/MM/yyyy", ',', '.'});
    const QString png = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "window-screenshot.png";
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : "report-sample.pdf";
    QTemporaryDir tmp;

    // The browser's data: a groups table in an Access-kind file database.
    db::Connection cn;
    QFile(tmp.filePath("amostra.mdb")).open(QIODevice::WriteOnly);  // an empty SQLite file
    cn.Open("Driver={Microsoft Access Driver (*.mdb)};DBQ=" + tmp.filePath("amostra.mdb"));
    cn.ExecuteNonQuery("create table grupo (gr_cd_grupo varchar(8), gr_nome varchar(50), gr_data_ult_atz timestamp, "
                       "gr_usu_ult_atz varchar(20))");
    const char* names[] = {"Agro Norte", "Bravo Transportes", "Carga Sul", "Delta Logística", "Expresso Leste"};
    for (int i = 0; i < 5; ++i)
        cn.ExecuteNonQuery("insert into grupo values (?, ?, ?, ?)",
                           {QString("G%1").arg(i + 1, 3, 10, QChar('0')), names[i],
                            QDateTime(QDate(2026, 3, 1 + i), QTime(9 + i, 15, 0)), i % 2 ? "ANA" : "BASE"});

    QWidget window;
    window.setWindowTitle("Camada de janelas");
    auto* grid = new QGridLayout(&window);

    auto* bar = new Toolbar;
    bar->Add("Close", "Fechar", tbrDefault, window.style()->standardIcon(QStyle::SP_DialogCloseButton));
    bar->AddSeparator();
    bar->Add("Filtro", "Filtra", tbrCheck, window.style()->standardIcon(QStyle::SP_FileDialogListView))->SetValue(tbrPressed);
    bar->Add("Find", "Procura", tbrDefault, window.style()->standardIcon(QStyle::SP_FileDialogStart));
    bar->Add("Oculto", "escondido")->SetVisible(false);
    auto* choice = new QComboBox;
    choice->addItems({"Grupo", "Usuário"});
    bar->Place(choice, 2400, 1800);
    grid->addWidget(bar, 0, 0, 1, 2);

    const QString rtf = tmp.filePath("nomearquivo.rtf");
    {
        QFile f(rtf);
        f.open(QIODevice::WriteOnly);
        f.write("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 {\\b Ajuda} do nome do arquivo\\par "
                "O arquivo recebido segue o padr\\'e3o {\\i caixa postal + data}.\\par}");
    }
    auto* rich = new RichTextBox;
    rich->LoadFile(rtf);
    rich->setMaximumHeight(90);
    grid->addWidget(rich, 1, 0);

    auto* lists = new QWidget;
    auto* listLayout = new QGridLayout(lists);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* drives = new DriveList;
    auto* dirs = new DirList;
    auto* files = new FileList;
    QDir(tmp.path()).mkdir("Recebe");
    for (const char* n : {"Recebe01.sql", "Recebe02.sql", "leia-me.txt"}) QFile(tmp.filePath(n)).open(QIODevice::WriteOnly);
    dirs->SetPath(tmp.path());
    files->SetPattern("*.sql");
    files->SetPath(tmp.path());
    listLayout->addWidget(drives, 0, 0);
    listLayout->addWidget(dirs, 1, 0);
    listLayout->addWidget(files, 0, 1, 2, 1);
    lists->setMaximumHeight(130);
    grid->addWidget(lists, 1, 1);

    // A virtual grid of a million rows, a border down its second column, at its last row.
    auto* virt = new Grid;
    virt->SetMaxCols(3);
    for (int c = 1; c <= 3; ++c) virt->SetColWidth(c, 12);
    virt->SetQueryData([virt](int row, int needed, int& loaded, int, bool&, bool&) {
        for (int r = row; r < row + needed; ++r, ++loaded) {
            virt->SetCellText(1, r, QString("linha %1").arg(r));
            virt->SetCellText(2, r, QString::number(r * 3));
            virt->SetCellText(3, r, QDate(2026, 1, 1).addDays(r % 365).toString("dd/MM/yyyy"));
        }
    });
    virt->SetVirtualRows(100);
    virt->SetVirtualMaxRows(1000000);
    virt->SetMaxRows(1000000);
    virt->SetVirtualMode(true);
    SetBorder(*virt, 2, 1, 2, virt->MaxRows(), Grid::BorderRight, QColor(0, 0, 255), 15);
    grid->addWidget(virt, 2, 0);

    auto* browser = new GroupsBrowserSample(cn);
    browser->LoadForm();
    browser->LoadGrid(false);
    grid->addWidget(browser, 2, 1);

    auto* status = new StatusBar;
    status->AddPanel("msg", "Mensagem: pronto", sbrText, 3000, true);
    status->AddPanel("user", "BASE", sbrText, 1200);
    status->AddPanel("hora", {}, sbrTime, 900);
    status->AddPanel("data", {}, sbrDate, 1400);
    grid->addWidget(status, 3, 0, 1, 2);

    window.resize(1180, 640);
    window.show();
    if (!bench::WaitShown(window)) return 1;
    virt->SetActiveCell(1, virt->MaxRows());
    const QPixmap shot = bench::SaveShot(window, png, 400);
    if (shot.isNull()) return 1;
    std::printf("%s: %dx%d on %s; last row \"%s\", border %d\n", qPrintable(png), shot.width(), shot.height(),
                qPrintable(QGuiApplication::platformName()), qPrintable(virt->CellText(1, 1000000)),
                virt->CellBorderAt(2, 1000000));

    // The sample report: the groups, by user, with their count of members.
    RegisterReport("grupos.rpt", [&cn](const ReportRequest&, ReportLayout& layout, ReportRows& rows) {
        layout.title = "Grupos de Segurados";
        layout.headingLines = {"Emitido em " + FormatRegionalDate(QDate::currentDate())};
        layout.columns = {{"Código", "gr_cd_grupo", 1}, {"Grupo", "gr_nome", 3},
                          {"Atualização", "gr_data_ult_atz", 2, 4, "dd/mm/yyyy hh:mm"}, {"Usuário", "gr_usu_ult_atz", 1},
                          {"Membros", "membros", 1, 2, "#,##0"}};
        layout.groupField = "gr_usu_ult_atz";
        layout.groupCaption = "Usuário: ";
        layout.totalFields = {"membros"};
        rows.fields = {"gr_cd_grupo", "gr_nome", "gr_data_ult_atz", "gr_usu_ult_atz", "membros"};
        int n = 0;
        for (db::Recordset rs = cn.Execute("select * from grupo order by gr_usu_ult_atz, gr_nome"); !rs.Eof(); rs.MoveNext())
            rows.rows.append({rs["gr_cd_grupo"], rs["gr_nome"], rs["gr_data_ult_atz"], rs["gr_usu_ult_atz"], 12 * ++n});
    });
    ReportControl report;
    report.request.reportFileName = "rpt\\grupos.rpt";
    report.request.destination = crptToFile;
    report.request.printFileName = pdf;
    report.PrintReport();
    std::printf("%s: %d page(s)\n", qPrintable(pdf), report.LastPageCount());
    return 0;
}
