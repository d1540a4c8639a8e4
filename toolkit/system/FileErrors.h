#pragma once

#include <cstdint>
#include <string>

// The Slovak words for a file that cannot be read or written, and why. Each
// text names the file; a program that words a failure its own way builds on
// the cause and the quoted name.

// Why a file could not be read or written.
enum class TFileCause {
    Missing,
    NoPermission,
    Folder,
    NotAFolder,
    DiskFull,
    ReadOnlyDisk,
    NotABitmap,
    // The browser refused to keep the file: it allows the page no storage
    // (a private window, storage blocked), its storage is full, or it failed.
    StorageBlocked,
    StorageFull,
    StorageFailed,
    Other
};

// The cause behind an error number (errno).
TFileCause FileCauseOf(int ErrorNumber);
#ifdef _WIN32
// The cause behind a Windows error code (GetLastError).
TFileCause FileCauseOfWindowsError(unsigned long Code);
#endif

// The file's name as the texts show it.
std::string Quoted(const std::string& File);
// The cause as a clause; ErrorNumber, the system's own code, is shown for
// TFileCause::Other only.
std::string FileCauseText(TFileCause Cause, int ErrorNumber, bool Writing);

// A file could not be read.
std::string CannotReadText(const std::string& File, TFileCause Cause, int ErrorNumber = 0);
// A file could not be written; Written is -1 unless only part of it was.
std::string CannotWriteText(const std::string& File, TFileCause Cause, int ErrorNumber,
                            std::int64_t Written, std::int64_t Size);
// A count of bytes written, as a clause after the cause.
std::string WrittenOnlyText(std::int64_t Written, std::int64_t Size);
