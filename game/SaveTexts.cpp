/*
 * Words the messages for failed saves and refused loads. Each one joins the quoted path, the cause
 * and, except for the folder failure, a sentence saying which game is still intact. Ulozenie and
 * Nacitanie raise the results as EInOutError.
 */
#include "SaveTexts.h"

#include "Errors.h"
#include "FileErrors.h"

#include <cerrno>

namespace {

const std::string EarlierSaveKept = "Predtým uložená hra zostala, ako bola.";
const std::string GameKept = "Hra zostala, ako bola.";

} // namespace

std::string CannotSaveText(const EWriteError& Error) {
    // A negative Written leaves the byte counts out of the message.
    const std::string Written =
        Error.Written >= 0 ? WrittenOnlyText(Error.Written, Error.Size) : "";
    return "Hru sa nedá uložiť do súboru " + Quoted(Error.File) + ": " +
           FileCauseText(Error.Cause, Error.ErrorNumber, true) + Written + ". " + EarlierSaveKept;
}

std::string CannotMakeFolderText(const std::string& Folder, int ErrorNumber) {
    // ENOTDIR is picked out before the general mapping so that the message names that cause.
    const TFileCause Cause =
        ErrorNumber == ENOTDIR ? TFileCause::NotAFolder : FileCauseOf(ErrorNumber);
    return "Hru sa nedá uložiť: priečinok " + Quoted(Folder) +
           " sa nedá vytvoriť: " + FileCauseText(Cause, ErrorNumber, true) + ".";
}

std::string RefusedSaveText(const std::string& File, const std::string& Reason) {
    return "Uložená hra zo súboru " + Quoted(File) + " sa nedá načítať: " + Reason + ". " +
           GameKept;
}
