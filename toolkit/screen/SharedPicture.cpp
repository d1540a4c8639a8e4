#include "SharedPicture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSysInfo>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr std::uint32_t RedMask = 0xFF0000, GreenMask = 0x00FF00, BlueMask = 0x0000FF;
constexpr int BytesPerPixel = 4;
// Puts whose errors are still looked for. An error comes back within a
// turn or two of the event loop; a view puts a few rectangles a frame.
constexpr std::size_t MostUnanswered = 256;

// Whether sequence number A comes before B, or is B; they wrap around.
bool NotAfter(std::uint32_t A, std::uint32_t B) {
    return static_cast<std::int32_t>(A - B) <= 0;
}

// Every picture alive, for the tests' hook.
std::vector<TSharedPicture*>& AllPictures() {
    static std::vector<TSharedPicture*> All;
    return All;
}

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
    // The form's window is looked at first, and the memory shared through
    // it: the widget gets a window of its own only where it will be put on.
    std::uint8_t Depth = 0;
    const auto Form = static_cast<xcb_window_t>(Window.Form());
    if (!TakesRgb32(Connection, Form, Depth)) {
        return nullptr;
    }
    std::unique_ptr<TSharedPicture> Shared(
        new TSharedPicture(Connection, Window, Depth, Shm->major_opcode, Size, Form));
    // A server on another machine cannot attach; one in another IPC
    // namespace may not find the segment, or find another one by its id.
    if (!Shared->Attach() || !Shared->ServerReadsOurMemory(Form)) {
        return nullptr;
    }
    // Qt picks the visual of the widget's own window.
    std::uint8_t OwnDepth = 0;
    const auto Target = static_cast<xcb_window_t>(Window.Create());
    if (!TakesRgb32(Connection, Target, OwnDepth) || OwnDepth != Depth) {
        return nullptr;
    }
    Shared->CheckedWindow = Target;
    return Shared;
}

// A drawing context serves every window of its depth and screen, so it
// outlives the window it was made for.
TSharedPicture::TSharedPicture(xcb_connection_t* Connection, const TTargetWindow& Window,
                               std::uint8_t Depth, std::uint8_t ShmOpcode, QSize Size,
                               std::uint32_t Drawable)
    : Connection(Connection), Window(Window), Depth(Depth), ShmOpcode(ShmOpcode),
      Context(xcb_generate_id(Connection)), Size(Size) {
    xcb_create_gc(Connection, Context, Drawable, 0, nullptr);
    AllPictures().push_back(this);
    // Errors on the connection reach Qt's native event filters; a refused
    // put is noticed there, without a round trip on any put.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TSharedPicture::~TSharedPicture() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    std::erase(AllPictures(), this);
    if (Memory) {
        // The server has read what it was asked to put before it detaches.
        // It may have let go of the memory already; that error is dropped.
        xcb_discard_reply(Connection, xcb_shm_detach_checked(Connection, Segment).sequence);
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

// The server attached a segment by its id, but in another IPC namespace
// that id may name someone else's memory: two pixels only this memory
// holds are put on a pixmap and read back through the connection.
bool TSharedPicture::ServerReadsOurMemory(std::uint32_t Drawable) {
    const std::uint32_t Probe[] = {0xA5C35A, 0x3C5AA5};
    std::memcpy(Memory, Probe, sizeof Probe);
    const xcb_pixmap_t Pixmap = xcb_generate_id(Connection);
    xcb_create_pixmap(Connection, Depth, Pixmap, Drawable, 2, 1);
    const xcb_void_cookie_t Put =
        xcb_shm_put_image_checked(Connection, Pixmap, Context, Size.width(), Size.height(), 0, 0, 2,
                                  1, 0, 0, Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, false, Segment, 0);
    const auto Read = Owned(xcb_get_image_reply(
        Connection, xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Pixmap, 0, 0, 2, 1, ~0u),
        nullptr));
    // Answered already: the reply above came after it.
    const bool PutRefused = Owned(xcb_request_check(Connection, Put)) != nullptr;
    xcb_free_pixmap(Connection, Pixmap);
    std::memset(Memory, 0, sizeof Probe);
    if (PutRefused || !Read || xcb_get_image_data_length(Read.get()) < int(sizeof Probe)) {
        return false;
    }
    std::uint32_t Seen[2];
    std::memcpy(Seen, xcb_get_image_data(Read.get()), sizeof Seen);
    const std::uint32_t Colour = RedMask | GreenMask | BlueMask;
    return (Seen[0] & Colour) == Probe[0] && (Seen[1] & Colour) == Probe[1];
}

QImage TSharedPicture::Image() {
    return QImage(Memory, Size.width(), Size.height(), Size.width() * BytesPerPixel,
                  QImage::Format_RGB32);
}

void TSharedPicture::Put(const std::vector<QRect>& Rects) {
    const auto Target = static_cast<xcb_window_t>(Window.Current());
    if (IsRefused || !Target) {
        return;
    }
    // Qt made the control's window again: it is looked at once more, as
    // its visual is Qt's choice each time.
    if (Target != CheckedWindow) {
        std::uint8_t NewDepth = 0;
        if (!TakesRgb32(Connection, Target, NewDepth) || NewDepth != Depth) {
            Refuse();
            return;
        }
        CheckedWindow = Target;
    }
    const QRect Whole(QPoint(0, 0), Size);
    bool Any = false;
    std::uint32_t First = 0, Last = 0;
    for (const QRect& Rect : Rects) {
        const QRect Inside = Rect.intersected(Whole);
        if (Inside.isEmpty()) {
            continue;
        }
        Last =
            xcb_shm_put_image(Connection, Target, Context, Size.width(), Size.height(), Inside.x(),
                              Inside.y(), Inside.width(), Inside.height(), Inside.x(), Inside.y(),
                              Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, false, Segment, 0)
                .sequence;
        First = Any ? First : Last;
        Any = true;
    }
    if (Any) {
        if (Unanswered.size() == MostUnanswered) {
            Unanswered.pop_front();
        }
        Unanswered.emplace_back(First, Last);
    }
    xcb_flush(Connection);
}

void TSharedPicture::Refuse() {
    IsRefused = true;
    Unanswered.clear();
    if (Window.Refused) {
        Window.Refused();
    }
}

// Events and errors come in the order the server sent them: an event with
// a later sequence number means every put up to it went through.
bool TSharedPicture::nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) {
    if (Unanswered.empty() || Type != "xcb_generic_event_t") {
        return false;
    }
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    if (Event->response_type != 0) {
        while (!Unanswered.empty() && NotAfter(Unanswered.front().second, Event->full_sequence)) {
            Unanswered.pop_front();
        }
        return false;
    }
    const auto* Error = static_cast<const xcb_generic_error_t*>(Message);
    if (Error->major_code != ShmOpcode || Error->minor_code != XCB_SHM_PUT_IMAGE) {
        return false;
    }
    const std::uint32_t Sequence = Error->full_sequence;
    const bool Ours = std::any_of(Unanswered.begin(), Unanswered.end(), [&](const auto& Put) {
        return NotAfter(Put.first, Sequence) && NotAfter(Sequence, Put.second);
    });
    if (!Ours) {
        return false;
    }
    // Handled here: Qt need not report it.
    Refuse();
    return true;
}

void TSharedPicture::DetachAllOnServer() {
    for (TSharedPicture* Picture : AllPictures()) {
        xcb_shm_detach(Picture->Connection, Picture->Segment);
        xcb_flush(Picture->Connection);
    }
}
