#include "BrowserStorage.h"

#include "Errors.h"

#include <QEventLoop>
#include <emscripten.h>
#include <filesystem>

namespace {

// What the browser answered to the keeping under way, numbered as
// KrelvinaStorage.keep numbers it.
enum TAnswer { Stored, Full, Blocked, Failed };

// The loop that waits for the browser's answer; the answer ends it.
QEventLoop* Waiting = nullptr;
int Answer = -1;

// The storage calls are asynchronous: the answer comes back through
// krelvina_kept_in_browser.
EM_JS(void, StartKeeping, (const char* Path, const std::uint8_t* Bytes, int Size), {
    KrelvinaStorage.keep(UTF8ToString(Path), HEAPU8.slice(Bytes, Bytes + Size))
        .then(_krelvina_kept_in_browser);
});

TFileCause CauseOf(int Refusal) {
    switch (Refusal) {
    case Full:
        return TFileCause::StorageFull;
    case Blocked:
        return TFileCause::StorageBlocked;
    default:
        return TFileCause::StorageFailed;
    }
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void krelvina_kept_in_browser(int Refusal) {
    Answer = Refusal;
    if (Waiting) {
        Waiting->quit();
    }
}

std::string KeptPath(const std::string& Name) {
    return std::filesystem::absolute(Name).lexically_normal().string();
}

void KeepInBrowser(const std::string& Name, const std::vector<std::uint8_t>& Bytes) {
    const std::string Path = KeptPath(Name);
    QEventLoop Loop;
    Waiting = &Loop;
    Answer = -1;
    StartKeeping(Path.c_str(), Bytes.data(), static_cast<int>(Bytes.size()));
    // The player's keys wait as they would while a desktop disk writes;
    // the page goes on drawing meanwhile.
    while (Answer < 0) {
        Loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    Waiting = nullptr;
    if (Answer != Stored) {
        throw EWriteError(Name, CauseOf(Answer), 0);
    }
}
