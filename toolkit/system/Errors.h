#pragma once

#include "FileErrors.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// An error of the platform: a file that cannot be opened, read or written.
// It travels up to the event boundary, where the standard error report shows it.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could not be written. Its text suits any program; the fields
// let a program say it in its own words.
class EWriteError : public EInOutError {
public:
    EWriteError(const std::string& File, TFileCause Cause, int ErrorNumber,
                std::int64_t Written = -1, std::int64_t Size = 0)
        : EInOutError(CannotWriteText(File, Cause, ErrorNumber, Written, Size)), File(File),
          Cause(Cause), ErrorNumber(ErrorNumber), Written(Written), Size(Size) {}

    std::string File;
    TFileCause Cause;
    int ErrorNumber;
    // Bytes written before the failure, or -1 when nothing was.
    std::int64_t Written;
    std::int64_t Size;
};
