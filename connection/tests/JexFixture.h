#pragma once
// A program folder for Jex3_50 against the shared mailbox-service double: work folders,
// jex3.ini pointing at the double, the installation's mailbox and a partner's.

#include "MailboxDouble.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline const QString kMailbox = QStringLiteral("12345678");
inline const QString kPartner = QStringLiteral("87654321");
inline const QString kOther = QStringLiteral("55554444");

class JexFixture : public ::testing::Test {
protected:
    void SetUp() override;

    QString Home() const { return home_.path(); }
    QString PathOf(const QString& relative) const { return home_.path() + '/' + relative; }
    void Write(const QString& relative, const QByteArray& bytes) const;
    QByteArray Read(const QString& relative) const;
    void WriteSettings(const QStringList& extra = {}, const QString& url = {}, const QString& caFile = {}) const;
    void Envelope(const QString& name, const QString& to, const QString& file, const QString& subject) const;

    // Runs the program to its end with the arguments (client id and mailbox by default);
    // a run that does not end within a minute is killed and fails the test.
    int Run(const QStringList& args = {QStringLiteral("CLI00001"), kMailbox}, const QStringList& env = {}) const;
    // Runs it so that it dies at a crash point: succeeds only when it was killed there.
    ::testing::AssertionResult RunDyingAt(const QString& point) const;
    QProcess* Start(const QStringList& args = {QStringLiteral("CLI00001"), kMailbox}, const QStringList& env = {}) const;

    // The network log's lines without their date and time; the lines of a Windows-1252 file.
    QStringList NetLines() const;
    QStringList Lines(const QString& relative) const;
    QStringList Files(const QString& folder) const;

    testsupport::MailboxDouble service_;
    QTemporaryDir home_;
};

QString Scramble(const QString& text);
