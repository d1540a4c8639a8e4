/*
 * On Windows, standard output and error are each reopened on the parent process's console if they
 * lead nowhere; elsewhere the function is empty.
 */
#include "Console.h"

#ifdef _WIN32
#include <cstdio>
#include <windows.h>

namespace {

bool HasSomewhereToGo(DWORD Stream) {
    const HANDLE Handle = GetStdHandle(Stream);
    return Handle != nullptr && Handle != INVALID_HANDLE_VALUE &&
           GetFileType(Handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void UseStartingConsole() {
    const bool Out = HasSomewhereToGo(STD_OUTPUT_HANDLE);
    const bool Error = HasSomewhereToGo(STD_ERROR_HANDLE);
    // Both handles are judged before attaching, as AttachConsole may change them. Without a parent
    // console it fails and the streams stay as they were.
    if ((Out && Error) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    // The texts are UTF-8, as everywhere in the program.
    SetConsoleOutputCP(CP_UTF8);
    if (!Out) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (!Error) {
        std::freopen("CONOUT$", "w", stderr);
    }
}

#else

void UseStartingConsole() {}

#endif
