#pragma once

#include "ui/vcl/component.h"

#include <QCheckBox>

namespace tovelka {

// A two-state check box without caption, its box at the right-hand end of its
// area. A click anywhere in the area toggles it.
class TCheckBox : public TControl {
public:
    TCheckBox(TForm& owner, std::string name);

    bool Checked() const;
    // Raises nothing.
    void SetChecked(bool checked);

    // Raised on each change by the user, by mouse or Space, with the widget's
    // clicked().
    TNotifyEvent OnClick;

    QCheckBox* Widget() const { return box_; }

private:
    QCheckBox* box_;
};

}  // namespace tovelka
