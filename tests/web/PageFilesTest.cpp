// The page's way to the file the program offers: a file the player picks is
// handed to the program's handler from the event loop, and the page is told
// whether it was taken in or in what words it was refused; the page reads
// the file as the browser's storage keeps it. Node.js runs these with the
// stand-in for the browser's storage in NodeTestHost.js.
#include "PageFiles.h"

#include "Application.h"
#include "EventLoop.h"
#include "Files.h"
#include "TestFolders.h"

#include <cstdint>
#include <emscripten.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using TBytes = std::vector<std::uint8_t>;

// The page's calls, as krelvina-page.js makes them; their answers are kept
// on the module until the test reads them. Written for clang-format, which
// takes these bodies for C++: no === and no arrow functions.
EM_JS(void, PageTakesIn, (const std::uint8_t* Bytes, int Size), {
    Module.testAnswer = undefined;
    Module['takeIn'](HEAPU8.slice(Bytes, Bytes + Size)).then(function(answer) {
        Module.testAnswer = answer;
    });
});
EM_JS(void, PageReadsKept, (), {
    Module.testAnswer = undefined;
    Module['keptBytes']().then(function(bytes) { Module.testAnswer = bytes; });
});
EM_JS(int, PageAnswered, (), { return typeof Module.testAnswer != 'undefined'; });
EM_JS(int, AnswerSize, (), {
    const answer = Module.testAnswer;
    if (answer == null) {
        return -1;
    }
    return answer instanceof Uint8Array ? answer.length : lengthBytesUTF8(answer);
});
EM_JS(void, CopyAnswer, (void* Out, int Size), {
    const answer = Module.testAnswer;
    if (answer instanceof Uint8Array) {
        HEAPU8.set(answer, Out);
    } else {
        stringToUTF8(answer, Out, Size + 1);
    }
});
EM_JS(int, OfferedIs, (const char* Name),
      { return Module['offeredFile']() == UTF8ToString(Name); });

// The page's answer once it has come (bytes or words), or none for null.
template <class TAnswer> std::optional<TAnswer> PageAnswer() {
    for (int Waited = 0; !PageAnswered() && Waited < 5000; Waited += 10) {
        RunEventLoopFor(10);
    }
    EXPECT_TRUE(PageAnswered()) << "the page had no answer within 5 s";
    const int Size = PageAnswered() ? AnswerSize() : -1;
    if (Size < 0) {
        return std::nullopt;
    }
    TAnswer Answer(static_cast<std::size_t>(Size), {});
    CopyAnswer(Answer.data(), Size);
    return Answer;
}

class TPageFilesTest : public testing::Test {
protected:
    TTestFolder Folder{ProcessFolder("stránka"), TTestFolder::TUse::WorkingDirectory};
    std::vector<TBytes> Received;
    std::vector<std::string> Reported;
    std::string Refusal;

    TPageFilesTest() {
        OfferFileOnPage("hra.dat", [this](const TBytes& Bytes) {
            Received.push_back(Bytes);
            if (!Refusal.empty()) {
                throw std::runtime_error(Refusal);
            }
        });
        Application.OnException = [this](const std::string& Message) {
            Reported.push_back(Message);
        };
    }
    ~TPageFilesTest() override { Application.OnException = nullptr; }

    std::optional<std::string> TakeIn(const TBytes& Bytes) {
        PageTakesIn(Bytes.data(), static_cast<int>(Bytes.size()));
        // The page's call only hands the file over.
        EXPECT_TRUE(Received.empty()) << "handled within the page's call";
        return PageAnswer<std::string>();
    }
};

TEST_F(TPageFilesTest, FilesTakenInReachTheHandlerByteForByte) {
    EXPECT_TRUE(OfferedIs("hra.dat"));
    for (const TBytes& Bytes : {TBytes{0, 0xFF, '\r', '\n', 0x80}, TBytes{}, TBytes(70000, 7)}) {
        Received.clear();
        EXPECT_EQ(TakeIn(Bytes), std::nullopt) << Bytes.size() << " bytes";
        EXPECT_EQ(Received, std::vector<TBytes>{Bytes}) << Bytes.size() << " bytes";
    }
    EXPECT_TRUE(Reported.empty());
}

TEST_F(TPageFilesTest, ARefusalIsReportedAndItsWordsGoToThePage) {
    Refusal = "Súbor sa nedá načítať: je pokazený.";
    EXPECT_EQ(TakeIn({1, 2, 3}), Refusal);
    EXPECT_EQ(Reported, std::vector<std::string>{Refusal});
}

TEST_F(TPageFilesTest, ThePageReadsTheFileAsTheStorageKeepsIt) {
    PageReadsKept();
    EXPECT_EQ(PageAnswer<TBytes>(), std::nullopt) << "read before anything was kept";
    ReplaceFileBytes("iná.dat", {9});
    ReplaceFileBytes("hra.dat", {1, 0, 2});
    PageReadsKept();
    EXPECT_EQ(PageAnswer<TBytes>(), (TBytes{1, 0, 2}));
}

} // namespace
