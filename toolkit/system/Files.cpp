/*
 * Tells plain files from folders and finds the cause behind a failed access.
 */
#include "Files.h"

#include "FileCause.h"
#include "Utf8Paths.h"

#include <QFileInfo>
#include <system_error>

bool FileExists(const std::string& Name) {
    return QFileInfo(QString::fromStdString(Name)).isFile();
}

TFileCause FileCauseAt(const std::string& Name, int SystemError) {
    std::error_code Ignored;
    // Asked first: Windows reports opening a folder as access denied, which would read as
    // NoPermission.
    if (std::filesystem::is_directory(PathOf(Name), Ignored)) {
        return TFileCause::Folder;
    }
#ifdef _WIN32
    return FileCauseOfWindowsError(static_cast<unsigned long>(SystemError));
#else
    return FileCauseOf(SystemError);
#endif
}
