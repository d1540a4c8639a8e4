#pragma once

#include <QSize>
#include <memory>

class QApplication;

// Starts Qt at a whole-number display scale, so that every pixel of a
// picture is a square of whole screen pixels: a screen set to 125 % or
// 150 % shows the windows as at 100 %, one set to 200 % at 200 %. Where the
// largest window, framed, would not fit the screen's available area at that
// scale, the largest whole scale at which it fits is used instead, at least
// 1. A scale the user asks Qt for in its environment is kept as asked. In
// the browser the page's device pixel ratio and size stand for the screen's.
// argc and argv as given to main: Qt takes its own options out of them.
// Room around a window's client area for its title bar and borders, at a
// screen scale of 1: Windows draws about 31 and 8 pixels, and a window that
// just fits should not end a few pixels short.
inline constexpr QSize FrameAllowance{16, 40};

// The largest whole scale, not above the screen's own, at which the window
// with its frame fits the available area (in screen pixels); 1 when none
// does.
int WholeScale(qreal ScreenScale, QSize Available, QSize Window);

std::unique_ptr<QApplication> StartAtWholeScale(int& argc, char** argv, QSize LargestWindow);
