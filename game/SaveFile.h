#pragma once

#include "SavedGame.h"

#include <cstdint>
#include <span>
#include <vector>

// The one save file as the game writes, checks and takes it in. A failure
// raises EInOutError in the game's words (SaveTexts).

// Replaces the save file with Bytes, whole or not at all: when it cannot,
// the game saved before stays as it was.
void ReplaceSaveFile(const std::vector<std::uint8_t>& Bytes);

// The saved game in Bytes, the save file's, checked against Bounds.
TSavedGame CheckSaveFileBytes(std::span<const std::uint8_t> Bytes, const TSavedGameBounds& Bounds);

// Makes Bytes, a save file brought from elsewhere, the saved game: checked as
// a load checks it, then written as a save is. A refused file changes nothing.
void TakeInSaveFile(const std::vector<std::uint8_t>& Bytes, const TSavedGameBounds& Bounds);
