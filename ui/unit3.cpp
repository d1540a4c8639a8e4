#include "unit3.h"

#include "Application.h"
#include "Errors.h"
#include "GameFolder.h"

#include <fstream>
#include <string>

TForm3* Form3 = nullptr;

namespace {

const std::string RulesFile = "pravidla.txt";
constexpr int RulesFontSize = 10;

} // namespace

TForm3::TForm3() : TForm("Pravidlá hry Krelvina", 460, 380) {
    SetPosition(353, 166);
    Memo1.Add("Memo1");
    Application.Guard([this] { FormCreate(); });
}

void TForm3::FormCreate() {
    Memo1.Clear();
    Memo1.SetFontSize(RulesFontSize);
    std::ifstream T(DataFilePath(RulesFile), std::ios::binary);
    if (!T.is_open()) {
        throw EInOutError("Cannot open \"" + RulesFile + "\": File not found");
    }
    std::string S;
    while (std::getline(T, S)) {
        Memo1.Add(S);
    }
    if (T.bad()) {
        throw EInOutError("Cannot read \"" + RulesFile + "\"");
    }
}
