#pragma once

#include <string_view>

namespace tovelka {

// The main window's 62 components in the order the window creates and holds
// them, which is also the order the settings file's entries are written in.
// The combo boxes of rows 1 and 5 stand further down than those of the other
// rows, and the code memo sits between row 1's delay field and row 2.
inline constexpr std::string_view WindowComponentOrder[] = {
    "Label1",      "Label2",      "Label3",      "Label4",      "Label5",  "Label6",  "btnExit",
    "chkToggle1",  "mskDelay1",   "mmCode",                                                      //
    "cbSystem2",   "cbCommand2",  "chkToggle2",  "mskDelay2",                                    //
    "cbSystem3",   "cbCommand3",  "chkToggle3",  "mskDelay3",                                    //
    "cbSystem4",   "cbCommand4",  "chkToggle4",  "mskDelay4",                                    //
    "cbSystem1",   "cbCommand1",  "chkToggle5",  "mskDelay5",                                    //
    "cbSystem6",   "cbCommand6",  "chkToggle6",  "mskDelay6",                                    //
    "cbSystem7",   "cbCommand7",  "chkToggle7",  "mskDelay7",                                    //
    "cbSystem8",   "cbCommand8",  "chkToggle8",  "mskDelay8",                                    //
    "cbSystem5",   "cbCommand5",                                                                 //
    "cbSystem9",   "cbCommand9",  "chkToggle9",  "mskDelay9",                                    //
    "cbSystem10",  "cbCommand10", "chkToggle10", "mskDelay10",                                   //
    "chkEnabled1", "chkEnabled2", "chkEnabled3", "chkEnabled4", "chkEnabled5",                   //
    "chkEnabled6", "chkEnabled7", "chkEnabled8", "chkEnabled9", "chkEnabled10",                  //
    "btnSaveBinary", "btnSaveASCII", "grpFormat", "SaveDialog1",
};

// The parameter controls are the ones whose type prefix names a check box,
// combo box, masked edit or radio group.
constexpr bool IsParameterControlName(std::string_view name) {
    return name.starts_with("chk") || name.starts_with("cb") || name.starts_with("msk") || name.starts_with("grp");
}

}  // namespace tovelka
