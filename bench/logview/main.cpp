// The log viewer on a scheduler log of 200,000 lines (about 30 MB; the count is the first
// argument): the file loaded into Logviewfrm offscreen and scrolled to its end, against
// reading the file with QFile and decoding it with the platform's Windows-1252 codec. Each
// side runs in a child process of its own, so that each peak memory is its own; the
// child's own time (from before the read to the end) is what is compared.
#include "BenchSupport.h"
#include "Cp1252.h"
#include "Logviewfrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

using mainwin::Logviewfrm;

namespace {

// A log as the scheduler writes it: pages of 60 lines with a header and a form feed,
// lines of times and texts with accents, in Windows-1252 with CR LF.
void WriteLog(const QString& path, int lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) std::exit(1);
    const QStringList texts{
        QString::fromUtf8("Início da programação 000001 - Conexão com a caixa postal do administrador"),
        QString::fromUtf8("Preparação dos arquivos para envio: AVERBA@012345261229140003001LLLL.zip expedido"),
        QString::fromUtf8("Recepção concluída: arquivo REL_OUT.OK tratado, 3 arquivo(s) recebido(s) sem erro"),
        QString::fromUtf8("Importação de averbações nacionais: 120 registro(s) gravados em averbacao e averbacao2"),
    };
    QByteArray block;
    int page = 1;
    for (int i = 0; i < lines; ++i) {
        if (i % 60 == 0) {
            if (i > 0) block += "\x0c\r\n";
            block += platform::ToCp1252(QString::fromUtf8("MERVAN - Log do Agendador - 29/12/2026 - Página %1\r\n").arg(page++));
        }
        const QString line = QString("%1:%2:%3 ").arg(i / 3600 % 24, 2, 10, QChar('0')).arg(i / 60 % 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')) +
                             texts[i % texts.size()] + QString(" [%1]").arg(i, 7, 10, QChar('0')) + QString(56, ' ') + "\r\n";
        block += platform::ToCp1252(line);
        if (block.size() > (1 << 20)) {
            f.write(block);
            block.clear();
        }
    }
    f.write(block);
}

int Child(const QString& mode, const QString& file, const QString& out)
{
    QElapsedTimer t;
    t.start();
    qsizetype chars = 0;
    if (mode == "decode") {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return 1;
        const QString text = platform::FromCp1252(f.readAll());
        chars = text.size();
    } else if (mode == "empty") {
        Logviewfrm w;
        w.ShowForm();
        QApplication::processEvents();
    } else {
        Logviewfrm w;
        if (!w.LoadLog(file)) return 1;
        w.ShowForm();
        QApplication::processEvents();
        QScrollBar* bar = w.txtLog->verticalScrollBar();
        bar->setValue(bar->maximum());
        w.txtLog->repaint();
        QApplication::processEvents();
        chars = w.txtLog->CharacterCount();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    QFile o(out);
    if (!o.open(QIODevice::WriteOnly)) return 1;
    o.write(QByteArray::number(ms, 'f', 1) + " " + QByteArray::number(chars));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == "--child") return Child(args[2], args[3], args[4]);
    const int lines = args.size() > 1 ? args[1].toInt() : 200000;
    QTemporaryDir dir;
    const QString file = dir.filePath("LOG_SC_12_29.PRN");
    WriteLog(file, lines);
    const double mb = QFileInfo(file).size() / 1048576.0;
    const long fileKb = QFileInfo(file).size() / 1024;
    std::printf("scheduler log: %d lines, %.1f MB\n", lines, mb);
    struct Side {
        const char* mode;
        const char* label;
        double ms = 0;
        long peakKb = 0;
        QByteArray chars = {};
    } sides[] = {{"empty", "empty viewer (memory baseline)"}, {"decode", "QFile + Windows-1252 codec"}, {"view", "Logviewfrm load + scroll to end"}};
    for (Side& s : sides) {
        const QString out = dir.filePath(QString("%1.out").arg(s.mode));
        const bench::Timed t = bench::RunMeasured(app.applicationFilePath(), {"--child", s.mode, file, out},
                                                  {"QT_QPA_PLATFORM=offscreen"});
        QFile o(out);
        if (t.exitCode != 0 || !o.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s failed (exit %d)\n", s.mode, t.exitCode);
            return 1;
        }
        const QList<QByteArray> parts = o.readAll().split(' ');
        s.ms = parts.value(0).toDouble();
        s.chars = parts.value(1);
        s.peakKb = t.maxRssKb;
        std::printf("%-34s %9.1f ms   peak %7ld KiB   (%s characters)\n", s.label, s.ms, s.peakKb, s.chars.constData());
    }
    const Side& base = sides[0];
    const Side& decode = sides[1];
    const Side& view = sides[2];
    std::printf("time ratio viewer / decode: %.2f (aim: within 5)\n", view.ms / decode.ms);
    std::printf("peak memory / file size: viewer %.2f, decode %.2f; above the empty viewer: viewer %.2f, "
                "decode %.2f (aim: within 3)\n",
                double(view.peakKb) / fileKb, double(decode.peakKb) / fileKb,
                double(view.peakKb - base.peakKb) / fileKb, double(decode.peakKb - base.peakKb) / fileKb);
    bench::PrintRow("logview", "Logviewfrm load and scroll", "QFile + decode", view.ms / decode.ms, 5, base.peakKb,
                    view.peakKb);
    bench::PrintRow("logview", "viewer memory above empty / file size", "(file size)",
                    double(view.peakKb - base.peakKb) / fileKb, 3, base.peakKb, view.peakKb);
    return 0;
}
