#pragma once

#include <string>

// The game's own files, named by bare names relative to the working
// directory: the road picture, the menu's traffic light, the rules and the
// one saved game. Apart from where the files are looked for (GameFolder), so
// that what needs the names alone links no more than the game's core.
inline const std::string RoadPicture = "draha.bmp";
inline const std::string LightPicture = "semafor.bmp";
inline const std::string RulesText = "pravidla.txt";
inline const std::string SaveFileName = "ulozenahra.dat";
