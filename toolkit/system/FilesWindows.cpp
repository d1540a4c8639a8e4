#include "Errors.h"
#include "FileCause.h"
#include "Files.h"

#include <algorithm>
#include <climits>
#include <windows.h>

namespace {

constexpr DWORD ReadChunk = 64 * 1024;
// Tries at a free temporary name before giving up: each taken one is a
// leftover of a save that was cut off.
constexpr int TemporaryNameTries = 100;

// Windows' own names: UTF-16, whatever the ANSI code page.
std::wstring WideOf(const std::string& Utf8) {
    if (Utf8.empty()) {
        return {};
    }
    const int Length =
        MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
    std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), Wide.data(),
                        Length);
    return Wide;
}

[[noreturn]] void FailReading(const std::string& Name, DWORD Code) {
    const int Error = static_cast<int>(Code);
    throw EInOutError(CannotReadText(Name, FileCauseAt(Name, Error), Error));
}

// Closes the handle however the work with it ends.
class THandle {
public:
    explicit THandle(HANDLE Handle) : Handle(Handle) {}
    ~THandle() {
        if (Handle != INVALID_HANDLE_VALUE) {
            CloseHandle(Handle);
        }
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    // Closes now and says whether closing succeeded.
    bool Close() {
        if (Handle == INVALID_HANDLE_VALUE) {
            return true;
        }
        const bool Closed = CloseHandle(Handle) != 0;
        Handle = INVALID_HANDLE_VALUE;
        return Closed;
    }
    HANDLE Handle;
};

// A new file beside Name, opened for writing only by us.
HANDLE CreateTemporaryBeside(const std::wstring& Name, std::wstring& Temporary) {
    for (int Try = 0; Try < TemporaryNameTries; ++Try) {
        Temporary =
            Name + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(Try);
        const HANDLE File = CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (File != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return File;
        }
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& Name) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open, and the
    // cause then names it a folder.
    THandle File(CreateFileW(WideOf(Name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (File.Handle == INVALID_HANDLE_VALUE) {
        FailReading(Name, GetLastError());
    }
    std::vector<std::uint8_t> Content;
    for (;;) {
        const std::size_t Old = Content.size();
        Content.resize(Old + ReadChunk);
        DWORD Got = 0;
        if (!ReadFile(File.Handle, Content.data() + Old, ReadChunk, &Got, nullptr)) {
            FailReading(Name, GetLastError());
        }
        Content.resize(Old + Got);
        if (Got == 0) {
            return Content;
        }
    }
}

void ReplaceFileBytes(const std::string& Name, const std::vector<std::uint8_t>& Bytes) {
    const std::wstring Wide = WideOf(Name);
    std::wstring Temporary;
    THandle File(CreateTemporaryBeside(Wide, Temporary));
    if (File.Handle == INVALID_HANDLE_VALUE) {
        const int Error = static_cast<int>(GetLastError());
        throw EWriteError(Name, FileCauseAt(Name, Error), Error);
    }
    // Whatever fails from here leaves the old file as it was and no
    // temporary file behind.
    const auto Fail = [&](DWORD Code, std::int64_t Written) {
        File.Close();
        DeleteFileW(Temporary.c_str());
        const int Error = static_cast<int>(Code);
        throw EWriteError(Name, FileCauseAt(Name, Error), Error, Written,
                          static_cast<std::int64_t>(Bytes.size()));
    };
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const auto Part = static_cast<DWORD>(std::min<std::size_t>(Bytes.size() - Done, INT_MAX));
        DWORD Written = 0;
        if (!WriteFile(File.Handle, Bytes.data() + Done, Part, &Written, nullptr)) {
            Fail(GetLastError(), Done > 0 ? static_cast<std::int64_t>(Done) : -1);
        }
        Done += Written;
    }
    if (!FlushFileBuffers(File.Handle) || !File.Close()) {
        Fail(GetLastError(), -1);
    }
    if (!MoveFileExW(Temporary.c_str(), Wide.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail(GetLastError(), -1);
    }
}
