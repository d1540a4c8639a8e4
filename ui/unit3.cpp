#include "unit3.h"

#include "EventBoundary.h"
#include "Files.h"
#include "GameFolder.h"

#include <string>
#include <vector>

TForm3* Form3 = nullptr;

namespace {

constexpr int RulesFontSize = 10;

// The lines of a text: CR LF, LF and a bare CR each end a line, and a line
// break at the very end adds no empty line.
std::vector<std::string> LinesOf(const std::vector<std::uint8_t>& Bytes) {
    std::vector<std::string> Lines;
    std::string Line;
    bool Open = false;
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
        const char Letter = static_cast<char>(Bytes[I]);
        if (Letter == '\r' || Letter == '\n') {
            Lines.push_back(Line);
            Line.clear();
            Open = false;
            if (Letter == '\r' && I + 1 < Bytes.size() && Bytes[I + 1] == '\n') {
                ++I;
            }
        } else {
            Line += Letter;
            Open = true;
        }
    }
    if (Open) {
        Lines.push_back(Line);
    }
    return Lines;
}

} // namespace

TForm3::TForm3() : TForm("Pravidlá hry Krelvina", 460, 380) {
    SetPosition(353, 166);
    Memo1.Add("Memo1");
    Guard([this] { FormCreate(); });
}

void TForm3::FormCreate() {
    Memo1.Clear();
    Memo1.SetFontSize(RulesFontSize);
    for (const std::string& S : LinesOf(ReadFileBytes(DataFilePath(RulesText)))) {
        Memo1.Add(S);
    }
}
