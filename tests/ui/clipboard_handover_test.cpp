// When the window's end hands its code over to a clipboard server of ours.
#include "ui/clipboard_handover.h"

#include <gtest/gtest.h>

namespace tovelka {
namespace {

const std::string Code = "0000 0070 000D 0000 0021 039D\r\n";

struct Case {
    const char* name;
    TClipboardAtEnd state;
    bool serve;
};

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

}  // namespace
}  // namespace tovelka
