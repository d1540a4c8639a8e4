#include "PageFiles.h"

#include "BrowserStorage.h"
#include "EventBoundary.h"

#include <QTimer>
#include <emscripten.h>
#include <utility>

namespace {

TTakeIn TakeIn;
// The bytes of the file the page is handing over.
std::vector<std::uint8_t> Arriving;

EM_JS(void, TellPageOffered, (const char* Name, const char* Path),
      { KrelvinaPageFiles.offered(UTF8ToString(Name), UTF8ToString(Path)); });

// A null refusal: the file was taken in.
EM_JS(void, TellPageAnswer, (int Handover, const char* Refusal),
      { KrelvinaPageFiles.answered(Handover, Refusal ? UTF8ToString(Refusal) : null); });

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* krelvina_room_for_file(int Size) {
    Arriving.assign(static_cast<std::size_t>(Size), 0);
    return Arriving.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void krelvina_file_arrived(int Handover) {
    // The page's call returns at once; the file is taken in from the event
    // loop, where keeping it waits for the browser's storage and a refusal
    // opens a box.
    QTimer::singleShot(0, [Handover, Bytes = std::exchange(Arriving, {})] {
        try {
            TakeIn(Bytes);
            TellPageAnswer(Handover, nullptr);
        } catch (const std::exception& Error) {
            TellPageAnswer(Handover, Error.what());
            ReportError(Error);
        }
    });
}

void OfferFileOnPage(const std::string& Name, TTakeIn Handler) {
    TakeIn = std::move(Handler);
    TellPageOffered(Name.c_str(), KeptPath(Name).c_str());
}
