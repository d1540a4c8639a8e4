#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct xcb_connection_t;

// The window a shared picture is put on, as the widget that shows it knows it.
struct TTargetWindow {
    // Gives the id of the window of the form the widget is on.
    std::function<std::uint32_t()> Form;
    // Gives the widget's window's id, making the widget a window of its own
    // first.
    std::function<std::uint32_t()> Create;
    // Its id now, or 0 while it has none: Qt may give the widget a new
    // window, when it is shown again say.
    std::function<std::uint32_t()> Current;
    // Device pixels per picture pixel.
    double PixelRatio = 1;
    // Called once, when the server has refused a put or a new window no
    // longer takes the picture's pixels: from then on nothing is put, and
    // the widget must have Qt paint it, all of it again.
    std::function<void()> Refused;
};

// A picture in memory that the X server shares, put on one window a
// rectangle at a time: no pixels travel through the connection and Qt's
// backing store is left out.
class TSharedPicture : private QAbstractNativeEventFilter {
public:
    // A picture of the given size, or null unless the window is on a local
    // X server that lays its pixels out as a 32-bit RGB image does, with
    // pixels put one for one. The window must then be left unpainted by Qt
    // (Qt::WA_PaintOnScreen) until the picture is refused.
    static std::unique_ptr<TSharedPicture> For(const TTargetWindow& Window, QSize Size);
    ~TSharedPicture() override;
    TSharedPicture(const TSharedPicture&) = delete;
    TSharedPicture& operator=(const TSharedPicture&) = delete;

    // The shared picture. Only one QImage may hold it at a time, since
    // writing through a second would detach a private copy. It stays
    // readable and writable after the picture is refused.
    QImage Image();
    // Shows these rectangles of the shared picture at their place in it.
    void Put(const std::vector<QRect>& Rects);

    // Has the server let go of every shared picture's memory, as it may
    // do at any time: lets tests see the image control carry on without it.
    static void DetachAllOnServer();

private:
    xcb_connection_t* Connection;
    const TTargetWindow Window;
    std::uint8_t Depth;
    std::uint8_t ShmOpcode;
    std::uint32_t Context;
    const QSize Size;
    std::uint32_t Segment = 0;
    unsigned char* Memory = nullptr;
    // The window last found to take the picture's pixels.
    std::uint32_t CheckedWindow = 0;
    bool IsRefused = false;
    // The first and last sequence number of each put whose error, if any,
    // may still be on its way.
    std::deque<std::pair<std::uint32_t, std::uint32_t>> Unanswered;

    TSharedPicture(xcb_connection_t* Connection, const TTargetWindow& Window, std::uint8_t Depth,
                   std::uint8_t ShmOpcode, QSize Size, std::uint32_t Drawable);
    bool Attach();
    bool ServerReadsOurMemory(std::uint32_t Drawable);
    void Refuse();
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr* Result) override;
};
