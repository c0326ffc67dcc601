#pragma once

#include "ui/vcl/component.h"
#include "ui/vcl/mask_edit_widget.h"

#include <string>

namespace tovelka {

// A masked edit with the mask "####;1;0": four cells that each take a digit,
// a space, "+" or "-", with "0" as the blank character (TMaskEditWidget).
// OnChange comes with the widget's changed().
class TMaskEdit : public TControl {
public:
    TMaskEdit(TForm& owner, std::string name);

    // Sets the text through the mask: at most four cells, a space in a cell
    // becomes the blank "0", missing cells are blank. "  25" shows "0025".
    void SetText(const std::string& text);

    // The text exactly as shown, a typed space included. Setting it takes the
    // text unchanged, whatever its length.
    std::string EditText() const;
    void SetEditText(const std::string& editText);
    // Sets EditText without raising OnChange (restoring settings).
    void RestoreEditText(const std::string& editText);

    // Raised on each real change of the text: a typed character, a deletion,
    // a cut or paste, Esc restoring a different text, or the program setting a
    // different text.
    TNotifyEvent OnChange;

    TMaskEditWidget* Widget() const { return edit_; }

private:
    TMaskEditWidget* edit_;
};

}  // namespace tovelka
