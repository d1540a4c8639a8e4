#pragma once

#include <string>

// Where the game finds its data files and keeps its saved game. Files are
// named by bare names relative to the working directory; a player who starts
// the installed program from anywhere gets a folder of their own instead.

// The data files installed with the program: share/krelvina beside the
// folder that holds the program, so a moved installation still finds them.
std::string InstalledDataFolder();

// A working directory that holds MarkerFile is left as it is, and every file
// is read from it. Otherwise the player's own data folder is created and made
// the working directory, and data files missing there are read from
// FallbackFolder. Returns the working directory in use.
std::string ChooseGameFolder(const std::string& MarkerFile, const std::string& FallbackFolder);

// What to open for the data file Name: the name itself when the working
// directory holds it or no fallback folder is in use, else the file in the
// fallback folder when that holds it. A file found in neither place keeps its
// bare name, so the error on opening it names the file as the player knows it.
std::string DataFilePath(const std::string& Name);
