// Feeds arbitrary bytes to the saved-game reader: it must refuse or accept,
// never crash, hang or use memory beyond the size of its input.
#include "SavedGame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    try {
        const TSavedGame Game = DecodeSavedGame({Data, Size}, {500, 600, 8});
        // Whatever is accepted must survive a round trip unchanged.
        const std::vector<std::uint8_t> Again = EncodeSavedGame(Game);
        const TSavedGame Reread = DecodeSavedGame(Again, {500, 600, 8});
        if (Reread != Game || Again.size() > Size) {
            __builtin_trap();
        }
    } catch (const ESavedGameError&) {
    }
    return 0;
}
