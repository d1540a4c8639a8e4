#pragma once

#include "FileErrors.h"

#include <string>

// Why a file could not be used: a folder of that name says more than the
// system's error code its use gives. The code is an errno value on POSIX
// and a Windows error code on Windows.
TFileCause FileCauseAt(const std::string& Name, int SystemError);
