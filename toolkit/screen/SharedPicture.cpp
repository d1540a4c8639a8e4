#include "SharedPicture.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr std::uint32_t RedMask = 0xFF0000, GreenMask = 0x00FF00, BlueMask = 0x0000FF;
constexpr int BytesPerPixel = 4;

// A reply from the X server, which the caller frees.
template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> TReply<T> Owned(T* Reply) {
    return {Reply, &std::free};
}

bool PixelsOf32Bits(const xcb_setup_t* Setup, std::uint8_t Depth) {
    for (auto Format = xcb_setup_pixmap_formats_iterator(Setup); Format.rem;
         xcb_format_next(&Format)) {
        if (Format.data->depth == Depth) {
            return Format.data->bits_per_pixel == 32 && Format.data->scanline_pad <= 32;
        }
    }
    return false;
}

bool VisualOfRgb32(const xcb_setup_t* Setup, xcb_visualid_t Visual) {
    for (auto Screen = xcb_setup_roots_iterator(Setup); Screen.rem; xcb_screen_next(&Screen)) {
        for (auto Depth = xcb_screen_allowed_depths_iterator(Screen.data); Depth.rem;
             xcb_depth_next(&Depth)) {
            for (auto Type = xcb_depth_visuals_iterator(Depth.data); Type.rem;
                 xcb_visualtype_next(&Type)) {
                if (Type.data->visual_id == Visual) {
                    return Type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           Type.data->red_mask == RedMask && Type.data->green_mask == GreenMask &&
                           Type.data->blue_mask == BlueMask;
                }
            }
        }
    }
    return false;
}

// Whether the server takes a Format_RGB32 image's bytes as they are for
// this window: 32 bits a pixel, red, green and blue where the image keeps
// them, in this machine's byte order.
bool TakesRgb32(xcb_connection_t* Connection, xcb_window_t Window, std::uint8_t& Depth) {
    const xcb_setup_t* Setup = xcb_get_setup(Connection);
    const auto Order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                     : XCB_IMAGE_ORDER_MSB_FIRST;
    const auto Attributes = Owned(xcb_get_window_attributes_reply(
        Connection, xcb_get_window_attributes(Connection, Window), nullptr));
    const auto Geometry =
        Owned(xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr));
    if (Setup->image_byte_order != Order || !Attributes || !Geometry) {
        return false;
    }
    Depth = Geometry->depth;
    return PixelsOf32Bits(Setup, Depth) && VisualOfRgb32(Setup, Attributes->visual);
}

} // namespace

std::unique_ptr<TSharedPicture> TSharedPicture::For(const TTargetWindow& Window, QSize Size) {
    // Other platforms may answer for X11 too, without a connection.
    const auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !X11 || !X11->connection() ||
        Size.isEmpty()) {
        return nullptr;
    }
    xcb_connection_t* Connection = X11->connection();
    const xcb_query_extension_reply_t* Shm = xcb_get_extension_data(Connection, &xcb_shm_id);
    if (!Shm || !Shm->present) {
        return nullptr;
    }
    // Pixels are put one for one: a scaled screen is left to Qt.
    if (Window.PixelRatio != 1) {
        return nullptr;
    }
    std::uint8_t Depth = 0;
    if (!TakesRgb32(Connection, static_cast<xcb_window_t>(Window.Create()), Depth)) {
        return nullptr;
    }
    std::unique_ptr<TSharedPicture> Shared(new TSharedPicture(Connection, Window, Depth, Size));
    // A server on another machine, or in another namespace, cannot attach.
    return Shared->Attach() ? std::move(Shared) : nullptr;
}

// A drawing context serves every window of its depth, so it outlives the
// window it was made for.
TSharedPicture::TSharedPicture(xcb_connection_t* Connection, const TTargetWindow& Window,
                               std::uint8_t Depth, QSize Size)
    : Connection(Connection), Window(Window), Depth(Depth), Context(xcb_generate_id(Connection)),
      Size(Size) {
    xcb_create_gc(Connection, Context, static_cast<xcb_window_t>(Window.Current()), 0, nullptr);
}

TSharedPicture::~TSharedPicture() {
    if (Memory) {
        // The server has read what it was asked to put before it detaches.
        xcb_shm_detach(Connection, Segment);
        shmdt(Memory);
    }
    xcb_free_gc(Connection, Context);
    xcb_flush(Connection);
}

bool TSharedPicture::Attach() {
    const std::size_t Bytes =
        static_cast<std::size_t>(Size.width()) * Size.height() * BytesPerPixel;
    const int Id = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
    if (Id < 0) {
        return false;
    }
    void* Attached = shmat(Id, nullptr, 0);
    const xcb_shm_seg_t NewSegment = xcb_generate_id(Connection);
    const bool Shared = Attached != reinterpret_cast<void*>(-1) &&
                        !Owned(xcb_request_check(
                            Connection, xcb_shm_attach_checked(Connection, NewSegment, Id, false)));
    // Marked for removal at once: the memory goes when both sides have let
    // go of it, even if the program dies.
    shmctl(Id, IPC_RMID, nullptr);
    if (!Shared) {
        if (Attached != reinterpret_cast<void*>(-1)) {
            shmdt(Attached);
        }
        return false;
    }
    Segment = NewSegment;
    Memory = static_cast<unsigned char*>(Attached);
    return true;
}

QImage TSharedPicture::Image() {
    return QImage(Memory, Size.width(), Size.height(), Size.width() * BytesPerPixel,
                  QImage::Format_RGB32);
}

void TSharedPicture::Put(const std::vector<QRect>& Rects) {
    const auto Target = static_cast<xcb_window_t>(Window.Current());
    const QRect Whole(QPoint(0, 0), Size);
    if (!Target) {
        return;
    }
    for (const QRect& Rect : Rects) {
        const QRect Inside = Rect.intersected(Whole);
        if (Inside.isEmpty()) {
            continue;
        }
        xcb_shm_put_image(Connection, Target, Context, Size.width(), Size.height(), Inside.x(),
                          Inside.y(), Inside.width(), Inside.height(), Inside.x(), Inside.y(),
                          Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, false, Segment, 0);
    }
    xcb_flush(Connection);
}
