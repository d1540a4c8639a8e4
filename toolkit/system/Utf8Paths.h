#pragma once

#include <filesystem>
#include <string>

// Names travel through the program as UTF-8. A std::filesystem::path made
// from a plain std::string is read in the system's narrow encoding, which on
// Windows is the ANSI code page, not UTF-8: every crossing goes through here.

inline std::filesystem::path PathOf(const std::string& Utf8) {
    return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& Path) {
    const std::u8string Name = Path.u8string();
    return std::string(Name.begin(), Name.end());
}
