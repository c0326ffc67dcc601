#pragma once

#include <cstddef>
#include <string_view>

namespace tovelka {

// The classes of the main window's components that keep no setting.
enum class TOtherComponentClass { Label, Button, Memo, SaveDialog };

// A component of the main window that keeps no setting, and where it stands
// among the parameter controls (InitialSettingValues()): after that many of
// them. The window creates and holds its components in this merged order.
struct TOtherComponent {
    std::string_view Name;
    TOtherComponentClass Class;
    std::size_t AfterParameters;
};

// In the window's order: the headings and Exit first, the code memo between
// row 1's delay field and row 2, the save buttons before the format group,
// the save dialog last.
inline constexpr TOtherComponent OtherWindowComponents[] = {
    {"Label1", TOtherComponentClass::Label, 0},
    {"Label2", TOtherComponentClass::Label, 0},
    {"Label3", TOtherComponentClass::Label, 0},
    {"Label4", TOtherComponentClass::Label, 0},
    {"Label5", TOtherComponentClass::Label, 0},
    {"Label6", TOtherComponentClass::Label, 0},
    {"btnExit", TOtherComponentClass::Button, 0},
    {"mmCode", TOtherComponentClass::Memo, 2},
    {"btnSaveBinary", TOtherComponentClass::Button, 50},
    {"btnSaveASCII", TOtherComponentClass::Button, 50},
    {"SaveDialog1", TOtherComponentClass::SaveDialog, 51},
};

}  // namespace tovelka
