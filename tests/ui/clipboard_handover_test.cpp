// When the window's end hands its code over to a clipboard server of ours.
#include "ui/clipboard_handover.h"
#include "ui/x11_clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tovelka {
namespace {

// A line of code that ends in CR LF. Most cases below use it for both strings, so the two match.
const std::string Code = "0000 0070 000D 0000 0021 039D\r\n";

struct Case {
    const char* name;
    TClipboardAtEnd state;
    bool serve;
};

// Only the first row serves. The others differ from it in the platform, a clipboard manager, a
// later copy or strings that no longer match, as their names say. The row without CR LF shows that
// the comparison is exact, and two empty strings do not serve either.
const Case Cases[] = {
    {"X11, no manager, our code", {"xcb", false, true, Code, Code}, true},
    {"a manager takes it over", {"xcb", true, true, Code, Code}, false},
    {"another program copied since", {"xcb", false, false, "x", Code}, false},
    {"we copied something else since", {"xcb", false, true, "0000", Code}, false},
    {"the line without its CR LF", {"xcb", false, true, Code.substr(0, Code.size() - 2), Code}, false},
    {"nothing was built", {"xcb", false, true, "", ""}, false},
    {"native Wayland", {"wayland", false, true, Code, Code}, false},
    {"offscreen", {"offscreen", false, true, Code, Code}, false},
    {"minimal", {"minimal", false, true, Code, Code}, false},
};

TEST(ClipboardHandoverTest, ServesOnlyOurCodeOnX11WithoutAManager) {
    for (const Case& c : Cases) EXPECT_EQ(ShouldServeClipboard(c.state), c.serve) << c.name;
}

struct DisplayCase {
    std::vector<std::string> args;
    const char* environment;
    std::string display;
};

// Worked example: "-display" or "--display" followed by a value beats the environment, and the
// last one wins (":6"). A "-display" at the end with no value is ignored, "-displayx" is not the
// option, and with neither an option nor a variable the display is empty.
TEST(ClipboardHandoverTest, TheServerGetsTheWindowsDisplay) {
    const DisplayCase cases[] = {
        {{}, ":0", ":0"},
        {{}, nullptr, ""},
        {{"-display", ":5"}, ":0", ":5"},
        {{"--display", ":5"}, nullptr, ":5"},
        {{"-style", "fusion", "-display", "host:1.0"}, ":0", "host:1.0"},
        {{"-display", ":5", "-display", ":6"}, ":0", ":6"},
        {{"-display"}, ":0", ":0"},  // a last word without its value is no display
        {{"-displayx", ":5"}, ":0", ":0"},
    };
    for (const DisplayCase& c : cases) {
        std::string args;
        // Joined only so that a failure shows the arguments.
        for (const std::string& arg : c.args) args += arg + " ";
        EXPECT_EQ(DisplayOfWindow(c.args, c.environment), c.display) << args;
    }
}

// The X server hands each client a range of resource ids: base | (id & mask).
TEST(ClipboardHandoverTest, AWindowIsOursWhenItsIdLiesInOurRange) {
    // With this base and mask, our range runs from 0x00400000 to 0x005FFFFF. 0x00600000 and
    // 0x003FFFFF lie just outside it, and 0x00200001 stays outside although its low bits fit the
    // mask.
    const std::uint32_t base = 0x00400000, mask = 0x001FFFFF;
    const struct {
        std::uint32_t id;
        bool ours;
    } cases[] = {{0x00400000, true}, {0x00400001, true}, {0x005FFFFF, true}, {0x00600000, false},
                 {0x003FFFFF, false}, {0x00200001, false}, {0, false}};
    for (const auto& c : cases) EXPECT_EQ(IsClientResource(c.id, base, mask), c.ours) << std::hex << c.id;
}

}  // namespace
}  // namespace tovelka
