// Whole games drawn by the program against the same games drawn by the
// reference rasteriser in another process, frame by frame.
#include "GameFrames.h"
#include "NamedCases.h"
#include "Pictures.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct TRunCase {
    const char* Name;
    TGameRun Run;
};

// The reference program, started directly: through the shell, wine's cmd
// once failed to find it, and the test could not tell that from a short run.
class TReference {
public:
    explicit TReference(const TGameRun& Run, int Frame = -1) {
        QStringList Arguments{QString::number(Run.Difficulty), QString::number(Run.Seed),
                              QString::number(Run.Ticks)};
        if (Frame >= 0) {
            Arguments << QString::number(Frame);
        }
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start(QStringLiteral(REFERENCE_FRAMES), Arguments, QIODevice::ReadOnly);
    }
    ~TReference() {
        Process.kill();
        Process.waitForFinished(-1);
    }
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;

    // Empty once the program runs, else why it does not.
    std::string NotStarted() {
        return Process.waitForStarted(-1) ? std::string() : Process.errorString().toStdString();
    }

    // The next frame's fingerprint, or nothing once the program has ended.
    std::optional<unsigned long long> NextHash() {
        while (!Process.canReadLine() && Process.waitForReadyRead(-1)) {
        }
        bool Read = false;
        const unsigned long long Hash = Process.readLine().trimmed().toULongLong(&Read);
        return Read ? std::optional(Hash) : std::nullopt;
    }

    // Exactly Size bytes, or fewer once the program has ended.
    QByteArray Bytes(qint64 Size) {
        QByteArray Result;
        while (Result.size() < Size &&
               (Process.bytesAvailable() > 0 || Process.waitForReadyRead(-1))) {
            Result += Process.read(Size - Result.size());
        }
        return Result;
    }

private:
    QProcess Process;
};

// Where Picture differs from the reference's picture of the same frame,
// which comes as raw rows of the same format.
std::string DifferenceFromTheReference(const TGameRun& Run, int Frame, const QImage& Picture) {
    TReference Reference(Run, Frame);
    const QByteArray Pixels = Reference.Bytes(Picture.sizeInBytes());
    if (Pixels.size() != Picture.sizeInBytes()) {
        return "the reference drew no such frame";
    }
    const QImage ReferencePicture(reinterpret_cast<const uchar*>(Pixels.constData()),
                                  Picture.width(), Picture.height(), Picture.bytesPerLine(),
                                  Picture.format());
    const std::string Difference = FirstDifference(Picture, ReferencePicture);
    return Difference.empty() ? "the frames differ nowhere, yet their fingerprints do" : Difference;
}

class TFrameMatchTest : public testing::TestWithParam<TRunCase> {};

TEST_P(TFrameMatchTest, EveryFrameAsTheReference) {
    const TGameRun& Run = GetParam().Run;
    TReference Hashes(Run);
    ASSERT_EQ(Hashes.NotStarted(), "");
    int Compared = 0;
    PlayGame(Run, [&](int Frame, const QImage& Picture) {
        const std::optional<unsigned long long> Expected = Hashes.NextHash();
        if (!Expected) {
            ADD_FAILURE() << "the reference ended before frame " << Frame;
            return false;
        }
        if (FrameHash(Picture) != *Expected) {
            ADD_FAILURE() << "frame " << Frame << ": "
                          << DifferenceFromTheReference(Run, Frame, Picture);
            return false;
        }
        ++Compared;
        return true;
    });
    // Every tick gives a frame, and so does every step of the player.
    if (!HasFailure()) {
        EXPECT_GT(Compared, Run.Ticks);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, TFrameMatchTest,
                         testing::Values(TRunCase{"Easy", {0, 7, 2000}},
                                         TRunCase{"Medium", {1, 11, 2000}},
                                         TRunCase{"Hard", {2, 13, 2000}}),
                         TCaseName{});

} // namespace
