#include "Errors.h"
#ifdef __EMSCRIPTEN__
#include "BrowserStorage.h"
#endif
#include "FileCause.h"
#include "Files.h"

#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;

[[noreturn]] void FailReading(const std::string& Name, int ErrorNumber) {
    throw EInOutError(CannotReadText(Name, FileCauseAt(Name, ErrorNumber), ErrorNumber));
}

[[noreturn]] void FailWriting(const std::string& Name, int ErrorNumber) {
    throw EWriteError(Name, FileCauseAt(Name, ErrorNumber), ErrorNumber);
}

// Closes the descriptor however reading ends.
class TDescriptor {
public:
    explicit TDescriptor(int Handle) : Handle(Handle) {}
    ~TDescriptor() { close(Handle); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Handle;
};

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& Name) {
    const int Handle = open(Name.c_str(), O_RDONLY | O_CLOEXEC);
    if (Handle < 0) {
        FailReading(Name, errno);
    }
    const TDescriptor File(Handle);
    struct stat Status {};
    if (fstat(File.Handle, &Status) == 0 && S_ISDIR(Status.st_mode)) {
        FailReading(Name, EISDIR);
    }
    std::vector<std::uint8_t> Content;
    for (;;) {
        const std::size_t Old = Content.size();
        Content.resize(Old + ReadChunk);
        const ssize_t Got = read(File.Handle, Content.data() + Old, ReadChunk);
        if (Got < 0 && errno == EINTR) {
            Content.resize(Old);
            continue;
        }
        if (Got < 0) {
            FailReading(Name, errno);
        }
        Content.resize(Old + static_cast<std::size_t>(Got));
        if (Got == 0) {
            return Content;
        }
    }
}

void ReplaceFileBytes(const std::string& Name, const std::vector<std::uint8_t>& Bytes) {
    QSaveFile File(QString::fromStdString(Name));
    // Unbuffered: a buffered save file commits a short write (a full disk)
    // as if it had succeeded.
    errno = 0;
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        FailWriting(Name, errno);
    }
    const auto Size = static_cast<qint64>(Bytes.size());
    errno = 0;
    const qint64 Written = File.write(reinterpret_cast<const char*>(Bytes.data()), Size);
    if (Written != Size) {
        const int ErrorNumber = errno;
        File.cancelWriting();
        // A short write without an error number is a full disk.
        const TFileCause Cause = ErrorNumber ? FileCauseOf(ErrorNumber) : TFileCause::DiskFull;
        throw EWriteError(Name, Cause, ErrorNumber, std::max<qint64>(Written, 0), Size);
    }
#ifdef __EMSCRIPTEN__
    // Kept in the browser before the file takes its place: a refusal leaves
    // the save file uncommitted, so both copies stay as they were.
    KeepInBrowser(Name, Bytes);
#endif
    errno = 0;
    if (!File.commit()) {
        FailWriting(Name, errno);
    }
}
