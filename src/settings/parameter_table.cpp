/*
 * Lists the window's 51 parameter controls with their kinds and initial values in one table, and
 * copies that table into a fresh TSettingValues on each call. Box, Combo and Delay fill only what
 * their kind uses and leave the rest at the struct's defaults. A check box therefore starts with
 * empty text and item index -1. The table's order is the order in which values are written, so
 * moving an entry changes the layout of every file written afterwards.
 */
#include "settings/parameter_table.h"

#include "codegen/code_format.h"

#include <iterator>
#include <string_view>

namespace tovelka {
namespace {

// The defaults let each helper name only its kind's value: empty text, ItemIndex -1 for no item,
// and no items.
struct TInitialValue {
    std::string_view Name;
    TControlKind Kind;
    std::string_view Text = {};
    int ItemIndex = -1;
    int ItemCount = 0;
};

// Check boxes have no text and start unchecked, because Checked is set false for every entry when
// the table is copied.
constexpr TInitialValue Box(std::string_view name) {
    return {name, TControlKind::CheckBox};
}
// Combo boxes and delay fields differ only in kind and initial text: "0" against "0025".
constexpr TInitialValue Combo(std::string_view name) {
    return {name, TControlKind::ComboBox, "0"};
}
constexpr TInitialValue Delay(std::string_view name) {
    return {name, TControlKind::MaskEdit, "0025"};
}

// The combo boxes of rows 1 and 5 stand further down than those of the other
// rows: the window was built that way, and its settings files are written so.
constexpr TInitialValue Table[] = {
    Box("chkToggle1"),
    Delay("mskDelay1"),  //
    Combo("cbSystem2"),
    Combo("cbCommand2"),
    Box("chkToggle2"),
    Delay("mskDelay2"),  //
    Combo("cbSystem3"),
    Combo("cbCommand3"),
    Box("chkToggle3"),
    Delay("mskDelay3"),  //
    Combo("cbSystem4"),
    Combo("cbCommand4"),
    Box("chkToggle4"),
    Delay("mskDelay4"),  //
    Combo("cbSystem1"),
    Combo("cbCommand1"),
    Box("chkToggle5"),
    Delay("mskDelay5"),  //
    Combo("cbSystem6"),
    Combo("cbCommand6"),
    Box("chkToggle6"),
    Delay("mskDelay6"),  //
    Combo("cbSystem7"),
    Combo("cbCommand7"),
    Box("chkToggle7"),
    Delay("mskDelay7"),  //
    Combo("cbSystem8"),
    Combo("cbCommand8"),
    Box("chkToggle8"),
    Delay("mskDelay8"),  //
    Combo("cbSystem5"),
    Combo("cbCommand5"),  //
    Combo("cbSystem9"),
    Combo("cbCommand9"),
    Box("chkToggle9"),
    Delay("mskDelay9"),  //
    Combo("cbSystem10"),
    Combo("cbCommand10"),
    Box("chkToggle10"),
    Delay("mskDelay10"),  //
    Box("chkEnabled1"),
    Box("chkEnabled2"),
    Box("chkEnabled3"),
    Box("chkEnabled4"),
    Box("chkEnabled5"),
    Box("chkEnabled6"),
    Box("chkEnabled7"),
    Box("chkEnabled8"),
    Box("chkEnabled9"),
    Box("chkEnabled10"),
    {"grpFormat", TControlKind::RadioGroup, {}, cfPronto, 2},  // "Pronto", "Internal"
};
// Ties the table to the 51 controls that both headers count, so adding or removing an entry fails
// the build until this count is changed too.
static_assert(std::size(Table) == 51);

}  // namespace

TSettingValues InitialSettingValues() {
    TSettingValues values;
    // The size is known from the table, so the vector is allocated once.
    values.reserve(std::size(Table));
    for (const TInitialValue& initial : Table)
        values.push_back(TSettingValue{std::string(initial.Name), initial.Kind, false, std::string(initial.Text),
                                       initial.ItemIndex, initial.ItemCount});
    return values;
}

}  // namespace tovelka
