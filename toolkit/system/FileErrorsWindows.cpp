/*
 * Sorts Windows error codes into the causes the texts can word; unlisted codes become Other.
 */
#include "FileErrors.h"

#include <windows.h>

TFileCause FileCauseOfWindowsError(unsigned long Code) {
    switch (Code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return TFileCause::Missing;
    case ERROR_ACCESS_DENIED:
        return TFileCause::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    // A file over the size limit is also reported as DiskFull.
    case ERROR_FILE_TOO_LARGE:
        return TFileCause::DiskFull;
    case ERROR_WRITE_PROTECT:
        return TFileCause::ReadOnlyDisk;
    default:
        return TFileCause::Other;
    }
}
