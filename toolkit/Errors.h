#pragma once

#include <stdexcept>

// An error of the platform: a file that cannot be opened, read or written.
// It travels up to the event boundary, where the standard error report shows it.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
