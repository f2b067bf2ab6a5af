#pragma once
// SHA-256 on OpenSSL (which uses the processor's SHA instructions where there are some):
// the checksums the mailbox protocol carries for every file and every chunk.

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const char* data, qint64 size);
    void Add(const QByteArray& bytes) { Add(bytes.constData(), bytes.size()); }
    // Adds the file's bytes from `offset` to its end; false when it cannot be read.
    bool AddFile(const QString& path, qint64 offset = 0);
    QString Hex();  // lower-case hexadecimal; the object then starts again

private:
    struct State;
    std::unique_ptr<State> state_;
};

QString Sha256Hex(const QByteArray& bytes);
QString FileSha256Hex(const QString& path);  // empty when the file cannot be read

} // namespace platform
