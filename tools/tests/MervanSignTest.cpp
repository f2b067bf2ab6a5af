// mervan-sign with a key made by the openssl command: the .sig it writes verifies with the
// public key it prints, and not for other bytes.
#include "Signature.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MervanSign, WritesASignatureThatTheTrustedKeyVerifies) {
    QTemporaryDir dir;
    const QString key = dir.filePath("publisher.pem");
    if (QProcess::execute("openssl", {"genpkey", "-algorithm", "ed25519", "-out", key}) != 0) GTEST_SKIP() << "no openssl";
    const QString file = dir.filePath("ATUAL.EXE");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho atualizado\n");
    f.close();
    QProcess sign;
    sign.start(MERVAN_SIGN, {key, file});
    ASSERT_TRUE(sign.waitForFinished(30000));
    ASSERT_EQ(sign.exitCode(), 0) << sign.readAllStandardError().toStdString();
    const QList<QByteArray> keys = platform::ReadPublicKeyList(QString::fromLatin1(sign.readAllStandardOutput()));
    ASSERT_EQ(keys.size(), 1);
    const QByteArray sig = Read(file + ".sig");
    EXPECT_EQ(sig.size(), 64);
    EXPECT_TRUE(platform::VerifyEd25519(Read(file), sig, keys[0]));
    EXPECT_FALSE(platform::VerifyEd25519(Read(file) + " ", sig, keys[0]));
    // Wrong use and a file that is no key.
    EXPECT_EQ(QProcess::execute(MERVAN_SIGN, {key}), 2);
    EXPECT_EQ(QProcess::execute(MERVAN_SIGN, {file, file}), 1);
}

} // namespace
