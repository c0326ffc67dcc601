#pragma once

#include "ui/vcl/combo_box_widget.h"
#include "ui/vcl/component.h"

#include <string>
#include <vector>

namespace tovelka {

// An editable drop-down (TComboBoxWidget): an edit field that takes any text
// and a list of fixed items, 8 shown at a time, in the order given. Typed text
// is never added to the items; only the text counts.
class TComboBox : public TControl {
public:
    TComboBox(TForm& owner, std::string name);

    void SetItems(const std::vector<std::string>& items);
    int ItemCount() const;
    std::string Item(int index) const;

    // The edit field's text. Setting it raises nothing and leaves the items as
    // they are.
    std::string Text() const;
    void SetText(const std::string& text);

    // Raised once per keystroke, cut or paste that changes the edit text, and
    // once per choice of a list item (mouse or arrow keys), after the item's
    // text is in the edit field; the widget's changed() signal comes with it.
    TNotifyEvent OnChange;

    TComboBoxWidget* Widget() const { return combo_; }

private:
    TComboBoxWidget* combo_;
};

}  // namespace tovelka
