// The frames of a whole game, drawn by the reference rasteriser (linked with
// ReferenceAsProduct.cpp) or by the program's own (frame_hashes), for a test
// to hold its own frames against: one hash per frame on standard output, or
// with a fourth argument only that frame's raw pixels, row after row.
#include "GameFrames.h"

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s difficulty seed ticks [frame]\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication App(argc, argv);
#ifdef _WIN32
    // Frames are raw bytes, which Windows would write as text.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const TGameRun Run{std::atoi(argv[1]), static_cast<std::uint32_t>(std::atoll(argv[2])),
                       std::atoi(argv[3])};
    const int Wanted = argc == 5 ? std::atoi(argv[4]) : -1;
    PlayGame(Run, [&](int Frame, const QImage& Picture) {
        if (Wanted < 0) {
            std::printf("%llu\n", static_cast<unsigned long long>(FrameHash(Picture)));
            return true;
        }
        if (Frame < Wanted) {
            return true;
        }
        for (int Y = 0; Y < Picture.height(); ++Y) {
            std::fwrite(Picture.constScanLine(Y), sizeof(std::uint32_t), Picture.width(), stdout);
        }
        return false;
    });
    return 0;
}
