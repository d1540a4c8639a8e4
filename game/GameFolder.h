#pragma once

#include "GameFiles.h"

#include <string>

// Where the game finds its data files and keeps its saved game. A working
// directory that holds any of the game's files is the game folder, left as
// it is, and every file is read from it: one missing there is reported where
// the game meets it. Otherwise the player's own folder (OwnFolder) is created
// and made the working directory, and data files missing there are read from
// InstalledFolder. Returns the working directory in use.
std::string ChooseGameFolder(const std::string& OwnFolder, const std::string& InstalledFolder);

// Why the player's own folder could not be made, when it could not: the game
// then plays, but saves nowhere, rather than where it happened to start.
struct TFolderFailure {
    std::string Folder;
    int ErrorNumber = 0;
};
const TFolderFailure* OwnFolderFailure();

// What to open for the data file Name: the name itself when the working
// directory holds it or no installed folder is in use, else the file in the
// installed folder when that holds it. A file found in neither place keeps
// its bare name, so the error on opening it names the file as the player
// knows it.
std::string DataFilePath(const std::string& Name);
