#pragma once
// The send side against the real connection program: the program folder of SendTest with
// Jex3_50 in it, its settings pointing at the shared mailbox-service double, jexwcli.cnf
// naming the installation's mailbox, and real waits (the program runs as a child).

#include "Clock.h"
#include "Cp1252.h"
#include "JexClient.h"
#include "MailboxDouble.h"
#include "Scramble.h"
#include "SendFixture.h"

#include <QFile>

inline const QString kPartnerBox = QStringLiteral("87654321");

class ExchangeTest : public SendTest {
protected:
    void SetUp() override {
        SendTest::SetUp();
        if (IsSkipped()) return;
        platform::SetWaitHandler(nullptr);  // the program runs for real
        service_.AddMailbox("12345678", "segredo");
        service_.AddMailbox(kPartnerBox.toStdString(), "outra");
        Set("pa_cxpostal=?, pa_serie=?", {EncodeText("12345678"), QString("AB C&DE12345")});
        WriteJexClientConfig("12345678");
        const QString ini = "URL=" + QString::fromStdString(service_.Url()) + "\r\nCAFILE=" +
                            QString::fromStdString(service_.CaFile()) + "\r\nSENHA=" + EncodeText("segredo") +
                            "\r\nFECHAR=0\r\nBLOCO=65536\r\nTEMPO_LIMITE=5\r\n";
        Write("jex3.ini", platform::ToCp1252(ini));
        QFile::setPermissions(Path("jex3.ini"), QFile::ReadOwner | QFile::WriteOwner);
        InstallProgram("Jex3_50");
    }
    // The real connection program in the program folder under a name.
    void InstallProgram(const QString& name) { ASSERT_TRUE(QFile::link(QStringLiteral(JEX3_PROGRAM), Path(name))); }
    // A stand-in program: a script that records its arguments and working folder.
    void StandIn(const QString& name) {
        Write(name, "#!/bin/sh\necho \"$*\" > \"$MERVAN_HOME/" + name.toUtf8() + ".args\"\npwd >> \"$MERVAN_HOME/" +
                        name.toUtf8() + ".args\"\n");
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList NetLines() const {
        QStringList out;
        for (const QString& l : platform::SplitLines(platform::FromCp1252(Read("jexnet.log"))))
            if (!l.isEmpty()) out << l.mid(18);
        return out;
    }

    testsupport::MailboxDouble service_;
};
