/*
 * Writes the bytes of a saved game to disk and decodes them under checks, raising a failed folder,
 * write or decode as one exception type.
 */
#include "SaveFile.h"

#include "Errors.h"
#include "Files.h"
#include "GameFolder.h"
#include "SaveTexts.h"

void ReplaceSaveFile(const std::vector<std::uint8_t>& Bytes) {
    if (const TFolderFailure* Failure = OwnFolderFailure()) {
        throw EInOutError(CannotMakeFolderText(Failure->Folder, Failure->ErrorNumber));
    }
    try {
        ReplaceFileBytes(SaveFileName, Bytes);
    } catch (const EWriteError& Error) {
        throw EInOutError(CannotSaveText(Error));
    }
}

TSavedGame CheckSaveFileBytes(std::span<const std::uint8_t> Bytes, const TSavedGameBounds& Bounds) {
    try {
        return DecodeSavedGame(Bytes, Bounds);
    } catch (const ESavedGameError& Error) {
        throw EInOutError(RefusedSaveText(SaveFileName, Error.what()));
    }
}

void TakeInSaveFile(const std::vector<std::uint8_t>& Bytes, const TSavedGameBounds& Bounds) {
    // The decoded game is dropped: the call matters for its throw, which must come before the old
    // save is replaced.
    CheckSaveFileBytes(Bytes, Bounds);
    ReplaceSaveFile(Bytes);
}
