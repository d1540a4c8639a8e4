#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where a window's frame goes on its screen: where it stands when the whole
// frame lies on the screen's available area; otherwise moved, never resized,
// just far enough that it does. A frame larger than the area keeps its
// top-left corner on the area, so the title bar stays in reach.
QPoint PlacedFrameTopLeft(const QRect& Frame, const QRect& Available);

// Places the top-level window by that rule now, and again once the window
// manager has framed it: only then is the frame's size known. With no
// window manager the frame is the window itself.
void KeepOnScreen(QWidget& Window);
