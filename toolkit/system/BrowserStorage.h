#pragma once

#include <cstdint>
#include <string>
#include <vector>

// In the browser the file system lives in memory and is gone at the next
// visit. Files the program writes are kept in the browser's storage as well
// (IndexedDB), and the page puts them back before the program starts
// (BrowserStorage.js).

// The key the file Name is kept under: its absolute path.
std::string KeptPath(const std::string& Name);

// Keeps the file's new bytes in the browser's storage, whole or not at all;
// raises EWriteError naming the file and why the browser refused.
void KeepInBrowser(const std::string& Name, const std::vector<std::uint8_t>& Bytes);
