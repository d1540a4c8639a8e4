#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

// The window a shared picture is put on, as the widget that shows it knows it.
struct TTargetWindow {
    // Gives the window's id, making the widget a window of its own first.
    std::function<std::uint32_t()> Create;
    // Its id now, or 0 while it has none: Qt may give the widget a new
    // window, when it is shown again say.
    std::function<std::uint32_t()> Current;
    // Device pixels per picture pixel.
    double PixelRatio = 1;
};

// A picture in memory that the X server shares, put on one window a
// rectangle at a time: no pixels travel through the connection and Qt's
// backing store is left out.
class TSharedPicture {
public:
    // A picture of the given size, or null unless the window is on a local
    // X server that lays its pixels out as a 32-bit RGB image does, with
    // pixels put one for one. The window must then be left unpainted by Qt
    // (Qt::WA_PaintOnScreen).
    static std::unique_ptr<TSharedPicture> For(const TTargetWindow& Window, QSize Size);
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
    const TTargetWindow Window;
    std::uint8_t Depth;
    std::uint32_t Context;
    const QSize Size;
    std::uint32_t Segment = 0;
    unsigned char* Memory = nullptr;

    TSharedPicture(xcb_connection_t* Connection, const TTargetWindow& Window, std::uint8_t Depth,
                   QSize Size);
    bool Attach();
};
