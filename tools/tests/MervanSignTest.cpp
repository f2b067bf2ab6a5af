// mervan-sign with a key made by the openssl command: the manifest it writes verifies with
// the public key it prints, names the file and its version, and holds for no other bytes.
#include "Signature.h"
#include "SignedManifest.h"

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
    const auto run = [&](const QStringList& args) {
        QProcess sign;
        sign.start(MERVAN_SIGN, args);
        EXPECT_TRUE(sign.waitForFinished(30000));
        EXPECT_EQ(sign.exitCode(), 0) << sign.readAllStandardError().toStdString();
        return platform::ReadPublicKeyList(QString::fromLatin1(sign.readAllStandardOutput()));
    };
    const QList<QByteArray> keys = run({"--version", "13.00.0002", key, file});
    ASSERT_EQ(keys.size(), 1);
    platform::ManifestCheck check = platform::ReadSignedManifest(Read(file + ".sig"), keys);
    ASSERT_TRUE(check.manifest) << check.refusal.toStdString();
    EXPECT_EQ(check.manifest->name, "ATUAL.EXE");
    EXPECT_EQ(check.manifest->version, "13.00.0002");
    EXPECT_TRUE(check.manifest->downgradeOf.isEmpty());
    EXPECT_TRUE(platform::ManifestMismatch(*check.manifest, "atual.exe", Read(file)).isEmpty());
    EXPECT_FALSE(platform::ManifestMismatch(*check.manifest, "ATUAL.EXE", Read(file) + " ").isEmpty());
    EXPECT_FALSE(platform::ManifestMismatch(*check.manifest, "iniciar", Read(file)).isEmpty());
    // Another name, a downgrade, and the default version (the moment of signing).
    run({"--name", "kvl_atual.exe", "--version", "5", "--downgrade-from", "13.00.0002", key, file});
    check = platform::ReadSignedManifest(Read(file + ".sig"), keys);
    ASSERT_TRUE(check.manifest);
    EXPECT_EQ(check.manifest->name, "kvl_atual.exe");
    EXPECT_EQ(check.manifest->downgradeOf, "13.00.0002");
    run({key, file});
    check = platform::ReadSignedManifest(Read(file + ".sig"), keys);
    ASSERT_TRUE(check.manifest);
    EXPECT_EQ(check.manifest->version.size(), 14);
    EXPECT_GT(platform::CompareVersions(check.manifest->version, "13.00.0002"), 0);
    // A signature of the form used before the manifest says how to sign again.
    QString why;
    const QByteArray pem = Read(key);
    check = platform::ReadSignedManifest(platform::SignEd25519(pem, Read(file), &why), keys);
    EXPECT_FALSE(check.manifest);
    EXPECT_TRUE(check.refusal.contains("mervan-sign --version")) << check.refusal.toStdString();
    // Wrong use and a file that is no key.
    EXPECT_EQ(QProcess::execute(MERVAN_SIGN, {key}), 2);
    EXPECT_EQ(QProcess::execute(MERVAN_SIGN, {"--version", "1.x", key, file}), 1);
    EXPECT_EQ(QProcess::execute(MERVAN_SIGN, {file, file}), 1);
}

TEST(SignedManifest, VersionsCompareGroupByGroup) {
    EXPECT_LT(platform::CompareVersions("13.00.0002", "13.00.0010"), 0);
    EXPECT_EQ(platform::CompareVersions("13.0", "13.00.0000"), 0);
    EXPECT_GT(platform::CompareVersions("14", "13.99.9999"), 0);
    for (const char* bad : {"", "1..2", ".1", "1.", "v1", "1 2"}) EXPECT_FALSE(platform::IsVersionText(bad)) << bad;
}

} // namespace
