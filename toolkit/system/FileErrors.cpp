/*
 * Turns errno values into causes, and causes into the Slovak sentences a user reads. FileCauseOf
 * sorts the number; CannotReadText and CannotWriteText wrap the clause that FileCauseText picks
 * for a cause. No state is kept, so the calls need no order.
 */
#include "FileErrors.h"

#include <cerrno>

TFileCause FileCauseOf(int ErrorNumber) {
    switch (ErrorNumber) {
    case ENOENT:
    case ENOTDIR:
        return TFileCause::Missing;
    case EACCES:
    case EPERM:
        return TFileCause::NoPermission;
    case EISDIR:
        return TFileCause::Folder;
    case EEXIST:
        return TFileCause::NotAFolder;
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota and a file over the size limit are told as a full disk too. Not every
    // platform defines EDQUOT, hence the check.
    case EDQUOT:
#endif
    case EFBIG:
        return TFileCause::DiskFull;
    case EROFS:
        return TFileCause::ReadOnlyDisk;
    default:
        return TFileCause::Other;
    }
}

std::string Quoted(const std::string& File) {
    return "„" + File + "“";
}

// Gives a clause without capital or full stop, since the callers put it after a colon and close
// the sentence. Writing changes only the wording for NoPermission.
std::string FileCauseText(TFileCause Cause, int ErrorNumber, bool Writing) {
    switch (Cause) {
    case TFileCause::Missing:
        return "taký súbor neexistuje";
    case TFileCause::NoPermission:
        return Writing ? "chýba oprávnenie zapisovať doň alebo do jeho priečinka"
                       : "chýba oprávnenie ho čítať";
    case TFileCause::Folder:
        return "je to priečinok, nie súbor";
    case TFileCause::NotAFolder:
        return "v ceste k nemu stojí súbor, nie priečinok";
    case TFileCause::DiskFull:
        return "disk je plný";
    case TFileCause::ReadOnlyDisk:
        return "disk je len na čítanie";
    case TFileCause::NotABitmap:
        return "nie je to obrázok BMP";
    case TFileCause::StorageBlocked:
        return "prehliadač tejto stránke nedovoľuje ukladať údaje (napríklad v súkromnom okne "
               "alebo keď sú údaje stránok zablokované)";
    case TFileCause::StorageFull:
        return "úložisko prehliadača je plné";
    case TFileCause::StorageFailed:
        return "úložisko prehliadača zlyhalo";
    case TFileCause::Other:
        break;
    }
    // Only here does ErrorNumber show: Other with 5 gives "chyba systému číslo 5".
    return "chyba systému číslo " + std::to_string(ErrorNumber);
}

std::string CannotReadText(const std::string& File, TFileCause Cause, int ErrorNumber) {
    return "Súbor " + Quoted(File) +
           " sa nedá prečítať: " + FileCauseText(Cause, ErrorNumber, false) + ".";
}

std::string WrittenOnlyText(std::int64_t Written, std::int64_t Size) {
    return " (zapísalo sa len " + std::to_string(Written) + " z " + std::to_string(Size) +
           " bajtov)";
}

std::string CannotWriteText(const std::string& File, TFileCause Cause, int ErrorNumber,
                            std::int64_t Written, std::int64_t Size) {
    // A Written of -1 leaves the byte counts out, while 0 still shows them. With 512 of 2048 the
    // sentence ends in " (zapísalo sa len 512 z 2048 bajtov)" and the full stop.
    return "Súbor " + Quoted(File) +
           " sa nedá zapísať: " + FileCauseText(Cause, ErrorNumber, true) +
           (Written >= 0 ? WrittenOnlyText(Written, Size) : "") + ".";
}
