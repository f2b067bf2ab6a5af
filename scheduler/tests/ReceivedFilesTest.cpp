// The received packages' file handling without a database: the numbered rename and the
// emergency stop, RecAv names, deciphering with and without the library, and the
// unpacking of hostile archives.
#include "AdminBulletin.h"
#include "Decipher.h"
#include "Globals.h"
#include "NumberedMove.h"
#include "ReceivedFixture.h"
#include "ReceivedNames.h"
#include "ReceivedReport.h"
#include "Scramble.h"
#include "Unpack.h"
#include "Zip.h"

#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace {

// Drives the handling of received packages on real files in the fixture's home folder, with no
// database. A package in INBOX is deciphered if need be and unpacked into TEMP, and its data files
// move to RecAv under names that carry sender and kind. The marker TEMP/.recebendo keeps the
// sender and the progress between the steps, so the next unpacking can finish or undo one that was
// cut short; EndUnpacking removes it. The tests read the outcome from the folders, the log mirror
// and the message boxes.
class ReceivedFilesTest : public ReceivedFolders {};

TEST_F(ReceivedFilesTest, NumberedMoveTakesTheFirstFreeNameAndNeverOverwrites) {
    struct Case {
        QStringList taken;
        QString target;
        int width;
        QString expected;
    } cases[] = {
        {{}, "RecAv/A123.TXT", 3, "RecAv/A123.TXT"},
        {{"RecAv/A123.TXT", "RecAv/A123.001"}, "RecAv/A123.TXT", 3, "RecAv/A123.002"},
        {{"RecAv/A123.TXT"}, "RecAv/A123.TXT", 2, "RecAv/A123.01"},
        {{"RecAv/_12345678_L"}, "RecAv/_12345678_L", 3, "RecAv/_12345678_L.001"},  // no dot: stays in its folder
    };
    for (const Case& c : cases) {
        // The folder is made anew for each case, so that files of the case before do not count as
        // taken names.
        QDir(Home().File("RecAv")).removeRecursively();
        QDir(Home().Path()).mkdir("RecAv");
        for (const QString& t : c.taken) Home().Write(t, "old");
        Home().Write("TEMP/new", "new");
        const QString used = MoveAddIncExt(Home().File("TEMP/new"), Home().File(c.target), c.width);
        EXPECT_EQ(used, Home().File(c.expected)) << c.target.toStdString();
        EXPECT_EQ(Home().Read(c.expected), "new");
        for (const QString& t : c.taken) EXPECT_EQ(Home().Read(t), "old");
    }
    // All of .001 to .998 taken: .999 untested; taken too, the rename fails with the box.
    for (int n = 1; n <= 999; ++n) Home().Write(QString("RecAv/B.%1").arg(n, 3, 10, QChar('0')), "old");
    // With the plain name and all 999 numbers in use, no free name is left for the move.
    Home().Write("RecAv/B.TXT", "old");
    Home().Write("TEMP/new", "new");
    testsupport::ScriptedMsgBoxes boxes;
    // The call still returns the .999 path although nothing moved, so the message box and the file
    // left in TEMP are the signs of the failure.
    EXPECT_EQ(MoveAddIncExt(Home().File("TEMP/new"), Home().File("RecAv/B.TXT")), Home().File("RecAv/B.999"));
    EXPECT_EQ(Home().Read("RecAv/B.999"), "old");
    EXPECT_TRUE(QFile::exists(Home().File("TEMP/new")));
    EXPECT_EQ(boxes.Shown().size(), 1);
}

// When RecAv refuses a new file, the package leaves INBOX for DADOS, the waiting bulletins are
// queued, one connection is made and the program ends.
TEST_F(ReceivedFilesTest, AccessRefusedStopsTheInboxAndSendsTheBulletins) {
    MailboxId = "12345678";
    Setting("ADMINMAILBOX = ADMIN001\n");
    Home().Write("INBOX/PKG1.ZIP", "package");
    Home().Write("ENVIA/ADM1219.TXT", "b1");
    Home().Write("ENVIA/ADM1220.TXT", "b2");
    Home().Write("TEMP/avc1.txt", "data");
    CurrentReceivedFile = "PKG1.ZIP";
    CurrentMoveFile = "avc1.txt";
    CurrentMoveNewName = "avc1_1_L.txt";
    int connections = 0;
    // The setter hands back the steps in force, so this first call keeps them for the restore
    // further down.
    const EmergencyStopSteps previous = SetEmergencyStopSteps({});
    EmergencyStopSteps steps = SetEmergencyStopSteps({});
    // Counts the call instead of starting the real connection program.
    steps.runConnectionProgram = [&] { ++connections; };
    SetEmergencyStopSteps(steps);
    // A folder that refuses new entries: read-only for a user, immutable for root.
    const QString recav = Home().File("RecAv");
    // Root is not held back by permission bits, so a mode of 0500 would refuse it nothing; the
    // immutable flag does, where the file system offers it.
    const bool root = ::geteuid() == 0;
    if (root && QProcess::execute("chattr", {"+i", recav}) != 0) GTEST_SKIP() << "no immutable folders here";
    if (!root) ::chmod(recav.toUtf8().constData(), 0500);
    testsupport::ScriptedMsgBoxes boxes;
    const NumberedMoveResult r = NumberedMove(Home().File("TEMP/avc1.txt"), recav + "/avc1_1_L.txt");
    // RecAv is opened again before the checks, so that a failing check cannot leave behind a
    // folder that refuses to be cleaned up.
    if (root) QProcess::execute("chattr", {"-i", recav});
    else ::chmod(recav.toUtf8().constData(), 0700);
    SetEmergencyStopSteps(previous);
    EXPECT_TRUE(r.stopped);
    // The package is kept in DADOS, out of reach of the next pass over INBOX, and the unmoved data
    // file stays in TEMP.
    EXPECT_EQ(Home().Read("DADOS/PKG1.ZIP"), "package");
    EXPECT_FALSE(QFile::exists(Home().File("INBOX/PKG1.ZIP")));
    EXPECT_EQ(Home().Read("TEMP/avc1.txt"), "data");
    // The stop's own bulletin line went into the day's bulletin, queued with the others.
    EXPECT_EQ(Files("ENVIA"), QStringList({"ADM0307.OK", "ADM1219.OK", "ADM1220.OK"}));
    EXPECT_EQ(platform::FromCp1252(Home().Read("OUTBOX/ADM1219.out")),
              "TO      ADMIN001\r\nFILE    .\\envia\\ADM1219.OK\r\nSUBJECT LOGADMIN12345678\r\n");
    EXPECT_TRUE(QFile::exists(Home().File("OUTBOX/ADM1220.out")));
    EXPECT_EQ(connections, 1);
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8("Reinicie o scheduller e efetue uma conexão")});
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(platform::FromCp1252(Home().Read("erro.txt")).startsWith("0avc1"));
}

// The built name is the text up to the last dot, then _sender_kind, then the text from the first
// dot on. So avc.a.txt gives avc.a, _12345678_L and .a.txt. Without a dot both outer parts are
// empty, as avcdata shows.
TEST_F(ReceivedFilesTest, RecAvNamesReadBackTheirSenderAndKind) {
    struct Case {
        QString name, sender, subject, expected;
    } cases[] = {
        {"avc00123.txt", "12345678", "", "avc00123_12345678_L.txt"},
        {"avcdata", "12345678", "", "_12345678_L"},
        {"avc.a.txt", "12345678", "", "avc.a_12345678_L.a.txt"},
        {"avc00123.txt", "12345678", "0123456789ABCDEFAOxx", "avc00123_12345678_W.txt"},
        {"avc00123.txt", "", "", "avc00123__L.txt"},
        {"avc_1_W.x_2_L.txt", "ABC", "", "avc_1_W.x_2_L_ABC_L.x_2_L.txt"},
        {"avc.txt", "../../x", "", "avc__L.txt"},  // no sender text reaches a name
    };
    for (const Case& c : cases) {
        const QString built = BuildRecAvName(c.name, c.sender, RecAvKind(c.subject));
        EXPECT_EQ(built, c.expected);
        // Reading back has to find the pair that was added. In the case with sender ABC the
        // original name already holds _1_W and _2_L, and neither may be taken for it.
        const RecAvNameParts back = ReadRecAvName(built);
        EXPECT_TRUE(back.ok) << built.toStdString();
        // A sender that is not valid was left out when the name was built, so it reads back as
        // empty.
        EXPECT_EQ(back.sender, IsValidSender(c.sender) ? c.sender : QString()) << built.toStdString();
        EXPECT_EQ(back.kind, RecAvKind(c.subject));
        // The numbered name of a taken target reads the same.
        const RecAvNameParts numbered = ReadRecAvName(NumberedName("/x/" + built, 1).section('/', -1));
        EXPECT_TRUE(numbered.ok) << built.toStdString();
        EXPECT_EQ(numbered.sender, back.sender);
    }
    // A name that never got a sender and kind is reported as unreadable.
    EXPECT_FALSE(ReadRecAvName("avc00123.txt").ok);
}

TEST_F(ReceivedFilesTest, DecipheringWithAndWithoutTheLibrary) {
    const QByteArray plain = ZipBytes({{"nota.txt", "conteudo"}}, Home().File("scratch.zip"));
    const QByteArray key = "0123456789012345678901234567";
    QByteArray enciphered = plain;
    // XOR with a repeating key: byte 28 meets the key's first character again. The same step
    // undoes itself, so the library can restore the package with the same key.
    for (qsizetype i = 0; i < enciphered.size(); ++i) enciphered[i] = enciphered[i] ^ key[i % key.size()];
    Setting("DECIPHERKEY = " + EncodeText(QString::fromLatin1(key)) + "\n");

    // A plain package passes without the library.
    Home().Write("INBOX/ACRE.ZIP", plain);
    EXPECT_TRUE(DecipherReceivedFile("ACRE.ZIP"));
    EXPECT_EQ(Home().Read("INBOX/ACRE.ZIP"), plain);

    // No library: unavailable, the file untouched.
    Home().Write("INBOX/ACRE.ZIP", enciphered);
    // False leaves the package where it is. The log may say why, but must not show the key, as the
    // check below demands.
    EXPECT_FALSE(DecipherReceivedFile("ACRE.ZIP"));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("indisponível")));
    EXPECT_FALSE(Logged().contains(QString::fromLatin1(key)));
    EXPECT_EQ(Home().Read("INBOX/ACRE.ZIP"), enciphered);

    // A library without the symbol.
    ASSERT_TRUE(QFile::copy(WEBFETCH2_LIBRARY_PATH, Home().File("libvexor.so")));
    EXPECT_FALSE(DecipherReceivedFile("ACRE.ZIP"));
    EXPECT_TRUE(Logged().contains("DecriptBuffer"));
    // QFile::copy does not overwrite, so the first library has to go before the next one can take
    // its name.
    QFile::remove(Home().File("libvexor.so"));

    // The library: the deciphered copy replaces the received file; the unpacking opens it.
    ASSERT_TRUE(QFile::copy(XOR_CIPHER_LIBRARY, Home().File("libvexor.so")));
    // The unpacking deciphers by itself, because the name ACRE.ZIP contains CR. The copy in INBOX
    // is plain afterwards.
    EXPECT_TRUE(UnpackReceivedFiles("ACRE.ZIP", "ACRE.ZIP", "12345678"));
    EXPECT_EQ(Home().Read("INBOX/ACRE.ZIP"), plain);
    EXPECT_EQ(Home().Read("TEMP/nota.txt"), "conteudo");

    // Without the key the same package fails with the Part's message.
    Setting("");
    Home().Write("INBOX/ACRE.ZIP", enciphered);
    EXPECT_FALSE(UnpackReceivedFiles("ACRE.ZIP", "ACRE.ZIP", "12345678"));
    EXPECT_TRUE(Logged().contains("Erro: Na decriptografia. Arquivo : ACRE.ZIP."));
    // A name without "CR" is never deciphered.
    Setting("DECIPHERKEY = " + EncodeText(QString::fromLatin1(key)) + "\n");
    Home().Write("INBOX/AVT1234.ZIP", enciphered);
    // Without the deciphering the bytes are just a damaged archive. That is logged and still
    // returns true, unlike a failed deciphering, which returns false.
    EXPECT_TRUE(UnpackReceivedFiles("AVT1234.ZIP", "AVT1234.ZIP", "12345678"));
    EXPECT_EQ(Home().Read("INBOX/AVT1234.ZIP"), enciphered);
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("ERRO. FORMATO DE COMPACTAÇÃO COM ERRO. AVISE O SUPORTE.")));
}

TEST_F(ReceivedFilesTest, HostileArchivesWriteNothingOutsideTemp) {
    Setting("MAXUNPACKMB = 1\n");
    // Ten bytes more than the cap of one megabyte set above.
    const QByteArray big(1024 * 1024 + 10, 'z');
    struct Case {
        const char* what;
        QList<ZipEntry> entries;
        QStringList temp;  // what TEMP holds afterwards; empty: the package is damaged
        bool damaged;
    } cases[] = {
        {"up the tree", {{"../x", "1"}}, {"x"}, false},
        {"absolute", {{"/etc/x", "1"}}, {"x"}, false},
        {"drive", {{"C:\\x", "1"}}, {"x"}, false},
        {"backslashes", {{"a\\..\\..\\x", "1"}}, {"x"}, false},
        {"folders kept flat", {{"d/", ""}, {"d/e/y.txt", "2"}}, {"y.txt"}, false},
        {"dot", {{".", "1"}}, {}, true},
        {"dot dot", {{"a/..", "1"}}, {}, true},
        {"control", {{QString("a\x01") + "b", "1"}}, {}, true},
        {"same name in another case", {{"a/READ.ME", "1"}, {"b/read.me", "2"}}, {}, true},
        {"link", {{"x", "/etc/passwd", S_IFLNK | 0777}}, {}, true},
        // Permission bits with no file type, as Python's zipfile.writestr records them: a
        // regular file, like one marked as such.
        {"permissions only", {{"p1.txt", "1", 0600}, {"p2.txt", "2", S_IFREG | 0644}}, {"p1.txt", "p2.txt"}, false},
        {"fifo", {{"f", "1", S_IFIFO | 0644}}, {}, true},
        {"device", {{"d", "1", S_IFCHR | 0644}}, {}, true},
        {"folder with data", {{"d", "data", S_IFDIR | 0755}}, {}, true},
        {"over the cap", {{"big.bin", big}}, {}, true},
    };
    for (const Case& c : cases) {
        MakeZip(Home().File("INBOX/P.ZIP"), c.entries);
        EXPECT_TRUE(UnpackReceivedFiles("P.ZIP", "P.ZIP", "12345678")) << c.what;
        QStringList temp = Files("TEMP");
        // The marker stays in TEMP after a successful unpacking and is no part of the content.
        temp.removeAll(".recebendo");
        EXPECT_EQ(temp, c.damaged ? QStringList() : c.temp) << c.what;
        EXPECT_EQ(Logged().contains(QString::fromUtf8("FORMATO DE COMPACTAÇÃO COM ERRO")), c.damaged) << c.what;
        // Looks in the home folder, the parent of TEMP, where ../x would land if the folder part
        // were followed.
        EXPECT_EQ(QDir(Home().Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter("x").size(), 0) << c.what;
        // A fresh mirror drops the lines of this case; otherwise an earlier format error would
        // still be found in the next one.
        mirror_ = std::make_unique<LogMirrorModel>();
        AttachLogMirror(mirror_.get());
        EndUnpacking();
    }
    // Bytes that fail their CRC, a truncated archive, no archive at all.
    MakeZip(Home().File("good.zip"), {{"a.txt", QByteArray(4000, 'q'), 0, true}});
    QByteArray bytes = Home().Read("good.zip");
    QByteArray crc = bytes;
    // Changes one byte of the content in the raw archive, which works because the run of q is
    // stored uncompressed. The recorded CRC then no longer fits.
    crc[crc.indexOf(QByteArray(10, 'q')) + 5] = 'r';
    // Half of the archive lacks the directory at its end, which a reader needs to find the
    // entries.
    for (const QByteArray& damaged : {crc, bytes.left(bytes.size() / 2), QByteArray("not a zip at all")}) {
        Home().Write("INBOX/P.ZIP", damaged);
        EXPECT_TRUE(UnpackReceivedFiles("P.ZIP", "P.ZIP", "12345678"));
        // Not even the marker is left after a damaged package.
        EXPECT_TRUE(Files("TEMP").isEmpty());
        EXPECT_TRUE(Logged().contains(QString::fromUtf8("FORMATO DE COMPACTAÇÃO COM ERRO")));
        mirror_ = std::make_unique<LogMirrorModel>();
        AttachLogMirror(mirror_.get());
    }
    EXPECT_EQ(platform::ZipBareName("a\\b/c"), "c");
}

TEST_F(ReceivedFilesTest, AnEntryIsNeverWrittenThroughALinkAndAFailedUnpackingLeavesNothing) {
    // A hidden link survives the emptying of TEMP; the entry of its name fails the unpacking.
    Home().Write("target.txt", "untouched");
    ASSERT_TRUE(QFile::link(Home().File("target.txt"), Home().File("TEMP/.x")));
    // The link's name comes second, so a.txt is already written when the unpacking fails and has
    // to be removed again.
    MakeZip(Home().File("INBOX/P.ZIP"), {{"a.txt", "a"}, {".x", "overwrite"}, {"b.txt", "b"}});
    // A failure while writing gives false and keeps the package in INBOX, unlike a damaged
    // archive, which gives true.
    EXPECT_FALSE(UnpackReceivedFiles("P.ZIP", "P.ZIP", "12345678"));
    EXPECT_EQ(Home().Read("target.txt"), "untouched");
    EXPECT_EQ(Files("TEMP"), QStringList{".x"});
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Erro: Na descompactação. Arquivo : P.ZIP.")));
    EXPECT_TRUE(QFile::exists(Home().File("INBOX/P.ZIP")));
}

TEST_F(ReceivedFilesTest, UnpackingMovesDataFilesAndRescuesLeftoversUnderTheirSender) {
    // Names that begin with avt or AVI are data files and go to RecAv, also from a sub-folder;
    // readme.txt stays in TEMP for the steps that follow.
    MakeZip(Home().File("INBOX/P.ZIP"), {{"avt0001.txt", "t"}, {"readme.txt", "r"}, {"sub/AVI9.TXT", "i"}});
    Home().Write("TEMP/avc0009.txt", "left by a crash");
    // The marker's first line is the sender of the interrupted package. The leftover avc0009.txt
    // is filed under that sender and not under the new one, while old.txt is simply cleared away.
    Home().Write("TEMP/.recebendo", "87654321\nOUTRO\n");
    Home().Write("TEMP/old.txt", "x");
    EXPECT_TRUE(UnpackReceivedFiles("P.ZIP", "P.ZIP", "12345678", "REF"));
    EXPECT_EQ(Files("RecAv"), QStringList({"AVI9_12345678_L.TXT", "avc0009_87654321_L.txt", "avt0001_12345678_L.txt"}));
    EXPECT_EQ(Files("TEMP"), QStringList({".recebendo", "readme.txt"}));
    // Ends the unpacking by removing the marker alone; the unpacked file remains.
    EndUnpacking();
    EXPECT_EQ(Files("TEMP"), QStringList({"readme.txt"}));
    // Without a marker the leftovers keep no sender, and a line says so.
    QFile::remove(Home().File("TEMP/readme.txt"));
    Home().Write("TEMP/avc0010.txt", "left");
    Home().Write("INBOX/N.ZIP", "no zip");
    // The rescue comes before the package is opened, so it works even though this one is no
    // archive. The empty sender shows as two underscores in the name.
    EXPECT_TRUE(UnpackReceivedFiles("N.ZIP", "N.ZIP", "12345678"));
    EXPECT_TRUE(Files("RecAv").contains("avc0010__L.txt"));
    EXPECT_TRUE(Logged().contains("sem remetente conhecido"));
}

TEST_F(ReceivedFilesTest, AStoringCutShortIsFinishedOrUndoneByTheNextUnpacking) {
    MakeZip(Home().File("INBOX/NEXT.ZIP"), {{"n.txt", "n"}});
    // Rows committed, the package not yet deleted: it leaves INBOX now.
    Home().Write("INBOX/DONE.ZIP", "stored already");
    // Line three names the package and line four the state reached. With guardado the rows are in
    // the database, so only the deletion is left to do.
    Home().Write("TEMP/.recebendo", "12345678\nREF\nDONE.ZIP\nguardado\n");
    EXPECT_TRUE(UnpackReceivedFiles("NEXT.ZIP", "NEXT.ZIP", "12345678"));
    EXPECT_FALSE(QFile::exists(Home().File("INBOX/DONE.ZIP")));
    // Files placed, rows never committed: they go, the package stays to be stored again.
    EndUnpacking();
    Home().Write("INBOX/HALF.ZIP", "package");
    Home().Write("RecAv/avc1_12345678_L.txt", "placed");
    Home().Write("RECEBE/a.txt", "placed");
    Home().Write("RECEBE/keep.txt", "older");
    // After colocado come the paths of the files already placed. The two in RecAv and RECEBE are
    // deleted, but /etc/hostname lies outside those folders and must not be. keep.txt is not
    // listed and stays.
    Home().Write("TEMP/.recebendo", ("12345678\nREF\nHALF.ZIP\ncolocado\n" + Home().File("RecAv/avc1_12345678_L.txt") +
                                     "\n" + Home().File("RECEBE/a.txt") + "\n/etc/hostname\n")
                                        .toUtf8());
    EXPECT_TRUE(UnpackReceivedFiles("NEXT.ZIP", "NEXT.ZIP", "12345678"));
    EXPECT_EQ(Files("RecAv"), QStringList());
    EXPECT_EQ(Files("RECEBE"), QStringList{"keep.txt"});
    EXPECT_TRUE(QFile::exists(Home().File("INBOX/HALF.ZIP")));
    EXPECT_TRUE(QFile::exists("/etc/hostname"));
}

TEST_F(ReceivedFilesTest, ReportLinesAreCutByTheirColumns) {
    ReceivedLine l;
    // A report line needs at least 66 characters; one of exactly 66 is accepted with an empty
    // subject.
    EXPECT_FALSE(CutReportLine(QString(65, 'x'), true, l));
    ASSERT_TRUE(CutReportLine(QString(66, 'x'), true, l));
    EXPECT_TRUE(l.subject.isEmpty());
    // The quoted subject is longer than its column. The 50 characters kept are the opening quote
    // and 49 letters, hence the 49 expected.
    const QString line = ReportLine("12345678", "AVT0001.ZIP", "\"" + QString(58, 'S') + "\"  ", "ORIG.ZIP");
    ASSERT_TRUE(CutReportLine(line, true, l));
    EXPECT_EQ(l.sender, "12345678");
    EXPECT_EQ(l.sendDate, "05/03/26");
    EXPECT_EQ(l.sendTime, "10:20");
    EXPECT_EQ(l.receiveDate, "07/03/26");
    EXPECT_EQ(l.receiveTime, "14:00");
    EXPECT_EQ(l.sentName, "ORIG.ZIP");
    EXPECT_EQ(l.receivedName, "AVT0001.ZIP");
    EXPECT_EQ(l.subject, QString(49, 'S'));  // cut to 50, then the quote removed
    // ADMINDESTINOS has to match in full but in either case, so ADMINDESTINOS2 is an ordinary
    // package. LOGADMIN matches as a beginning and only in capitals, and PROTINS is found in the
    // middle of a subject. A line that is not for the inbox goes to ConfirmPickUp.
    struct Route {
        QString subject;
        bool inbox;
        QString routine;
    } routes[] = {{"ADMINDESTINOS", true, "UpdatePartnerList"},
                  {"admindestinos", true, "UpdatePartnerList"},
                  {"ADMINDESTINOS2", true, "StoreReceivedPackage"},
                  {"ADMINEXECOMUNICACAO", true, "ApplyConnectionModuleUpdate"},
                  {"ADMINATUALIZA", true, "ApplySystemUpdate"},
                  {"Apoinfos 12/2008", true, "StoreReceivedPolicyData"},
                  {"x PROTINS y", true, "atualprotinst"},
                  {"LOGADMIN00012345", true, "StoreAdminLogFile"},
                  {"logadmin00012345", true, "StoreReceivedPackage"},
                  {"REF@1", false, "ConfirmPickUp"}};
    for (const Route& r : routes) EXPECT_EQ(RouteForSubject(r.subject, r.inbox).routine, r.routine) << r.subject.toStdString();
}

} // namespace
