#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
struct xcb_connection_t;

// A picture in memory that the X server shares, put on one window a
// rectangle at a time: no pixels travel through the connection and Qt's
// backing store is left out. Repainting a few cars every tick through Qt
// costs twice as much.
class TSharedPicture {
public:
    // A picture of the given size, or null unless the widget's window is on
    // a local X server that lays its pixels out as a 32-bit RGB image does.
    // The widget gets a window of its own, which Qt must then leave
    // unpainted (Qt::WA_PaintOnScreen).
    static std::unique_ptr<TSharedPicture> For(QWidget& Widget, QSize Size);
    ~TSharedPicture();
    TSharedPicture(const TSharedPicture&) = delete;
    TSharedPicture& operator=(const TSharedPicture&) = delete;

    // The shared picture. Only one QImage may hold it at a time, since
    // writing through a second would detach a private copy.
    QImage Image();
    // Shows these rectangles of the shared picture at their place in it.
    void Put(const std::vector<QRect>& Rects);

private:
    xcb_connection_t* Connection;
    // Qt may give the widget a new window, when it is shown again say.
    const QWidget& Widget;
    std::uint8_t Depth;
    std::uint32_t Context;
    const QSize Size;
    std::uint32_t Segment = 0;
    unsigned char* Memory = nullptr;

    TSharedPicture(xcb_connection_t* Connection, const QWidget& Widget, std::uint8_t Depth,
                   QSize Size);
    bool Attach();
};
