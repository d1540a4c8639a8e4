#pragma once

#include <QSize>
#include <memory>

class QApplication;

// Starts Qt at a whole-number display scale, so that every pixel of a
// picture is a square of whole screen pixels: a screen set to 125 % or
// 150 % shows the windows as at 100 %, one set to 200 % at 200 %. Where the
// largest window, framed, would not fit the screen's available area at that
// scale, the largest whole scale at which it fits is used instead, at least
// 1. A scale the user asks Qt for in its environment is kept as asked.
// argc and argv as given to main: Qt takes its own options out of them.
std::unique_ptr<QApplication> StartAtWholeScale(int& argc, char** argv, QSize LargestWindow);
