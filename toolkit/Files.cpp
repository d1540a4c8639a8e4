/*
 * Checks, reads and replaces whole files through Qt, turning a failure to open, read or write into
 * EInOutError. The reader and the writer check each stage and stop at the first failure. The
 * writer gathers the new content aside and puts it under the final name only on commit, so a
 * failed save leaves the earlier file in place.
 */
#include "Files.h"

#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Name, const QFileDevice& File) {
    throw EInOutError(std::string(What) + " \"" + Name + "\": " + File.errorString().toStdString());
}

} // namespace

bool FileExists(const std::string& Name) {
    return QFileInfo(QString::fromStdString(Name)).isFile();
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& Name) {
    QFile File(QString::fromStdString(Name));
    if (!File.open(QIODevice::ReadOnly)) {
        Fail("Cannot open", Name, File);
    }
    const QByteArray Content = File.readAll();
    // readAll returns whatever it got even after an error, so only the error state tells a broken
    // read from a short or empty file.
    if (File.error() != QFileDevice::NoError) {
        Fail("Cannot read", Name, File);
    }
    return {Content.begin(), Content.end()};
}

void ReplaceFileBytes(const std::string& Name, const std::vector<std::uint8_t>& Bytes) {
    QSaveFile File(QString::fromStdString(Name));
    // Unbuffered: a buffered save file commits a short write (a full disk)
    // as if it had succeeded.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Fail("Cannot save", Name, File);
    }
    const auto Size = static_cast<qint64>(Bytes.size());
    // Cleared first, so that an older error is not reported as the cause of a short write.
    errno = 0;
    const qint64 Written = File.write(reinterpret_cast<const char*>(Bytes.data()), Size);
    if (Written != Size) {
        const std::string Cause = errno ? std::strerror(errno) : "write failed";
        File.cancelWriting();
        throw EInOutError("Cannot save \"" + Name + "\": only " +
                          std::to_string(std::max<qint64>(Written, 0)) + " of " +
                          std::to_string(Size) + " bytes could be written (" + Cause + ")");
    }
    if (!File.commit()) {
        Fail("Cannot save", Name, File);
    }
}
