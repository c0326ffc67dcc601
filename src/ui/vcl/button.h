#pragma once

#include "ui/vcl/component.h"

#include <QPushButton>

namespace tovelka {

// A push button that is never the window's default: Enter and Space act only
// on the button that has the focus. OnClick comes with the widget's clicked().
class TButton : public TControl {
public:
    TButton(TForm& owner, std::string name);

    void SetCaption(const std::string& caption);
    std::string Caption() const;

    TNotifyEvent OnClick;

    QPushButton* Widget() const { return button_; }

private:
    QPushButton* button_;
};

}  // namespace tovelka
