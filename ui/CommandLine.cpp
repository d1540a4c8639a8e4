#include "CommandLine.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

// The help's words are the manual page's (dist/krelvina.6, VOĽBY); a test
// keeps the two the same.
const char* const HelpText = "Použitie: krelvina [VOĽBA...]\n"
                             "Malá arkádová hra: preveď žltý štvorec cez diaľnicu plnú áut.\n"
                             "\n"
                             "Voľby:\n"
                             "  -h, --help   vypíše pomoc k programu a skončí\n"
                             "  --version    vypíše verziu programu a skončí\n"
                             "\n"
                             "Program prijme aj voľby knižnice Qt, napríklad -platform, -style\n"
                             "a -geometry.\n";

// Qt's options as its documentation lists them. Qt reads each with one dash
// or two.
constexpr std::string_view QtOptionsWithValue[] = {
    // Every Qt program's.
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "icon", "qwindowtitle", "title", "session",
    // A widgets program's.
    "style", "stylesheet",
    // The X11 platform's.
    "display", "name", "visual"};
constexpr std::string_view QtOptionsAlone[] = {"reverse", "widgetcount", "testability",
                                               "nograb",  "dograb",      "sync"};
// Options Qt also takes as -option=value.
constexpr std::string_view QtOptionsWithEquals[] = {"style", "stylesheet", "qmljsdebugger"};

bool IsIn(std::span<const std::string_view> Names, std::string_view Name) {
    return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// The option's name without its one or two dashes.
std::string_view NameOf(std::string_view Option) {
    Option.remove_prefix(Option.starts_with("--") ? 2 : 1);
    return Option;
}

TCommandLineAnswer Refusal(const std::string& Reason) {
    return {TCommandLineAction::Refuse, "",
            "krelvina: " + Reason + "\nPomoc vypíše: krelvina --help\n", 2};
}

} // namespace

TCommandLineAnswer ReadCommandLine(const std::vector<std::string>& Arguments) {
    for (std::size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& Argument = Arguments[I];
        if (Argument == "-h" || Argument == "--help") {
            return {TCommandLineAction::Help, HelpText, "", 0};
        }
        if (Argument == "--version") {
            return {TCommandLineAction::Version, "krelvina " KRELVINA_VERSION "\n", "", 0};
        }
        if (Argument == "--" && I + 1 == Arguments.size()) {
            break;
        }
        if (Argument.size() < 2 || Argument[0] != '-' || Argument == "--") {
            // The game opens no files and takes no other words.
            const std::string& Word = Argument == "--" ? Arguments[I + 1] : Argument;
            return Refusal("nečakaný argument „" + Word + "“");
        }
        const std::string_view Name = NameOf(Argument);
        if (IsIn(QtOptionsAlone, Name)) {
            continue;
        }
        if (IsIn(QtOptionsWithValue, Name)) {
            if (I + 1 == Arguments.size()) {
                return Refusal("voľbe „" + Argument + "“ chýba hodnota");
            }
            ++I; // Qt reads the value.
            continue;
        }
        const std::size_t Equals = Name.find('=');
        if (Equals != std::string_view::npos && IsIn(QtOptionsWithEquals, Name.substr(0, Equals))) {
            continue;
        }
        return Refusal("neznáma voľba „" + Argument + "“");
    }
    return {};
}
