#pragma once

#include <string>

class EWriteError;

// What the game says when a save or a load fails, in Slovak: the file, the
// cause, and that nothing was lost.

// The game could not be saved; the game saved before stays as it was.
std::string CannotSaveText(const EWriteError& Error);
// The game could not be saved, since the folder for it could not be made.
std::string CannotMakeFolderText(const std::string& Folder, int ErrorNumber);
// A saved game that was refused, for the reason Reason; the running game
// stays as it was.
std::string RefusedSaveText(const std::string& File, const std::string& Reason);
