#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether a plain file of that name exists (a folder does not count).
bool FileExists(const std::string& Name);
// The whole file; raises EInOutError naming the file and the cause.
std::vector<std::uint8_t> ReadFileBytes(const std::string& Name);
// Writes the bytes beside the file under a temporary name and then puts them
// in its place in one step, so a failure leaves the old file as it was.
// Raises EWriteError naming the file and the cause.
void ReplaceFileBytes(const std::string& Name, const std::vector<std::uint8_t>& Bytes);
