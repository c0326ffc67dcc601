#pragma once

#include "ui/vcl/component.h"

#include <QPushButton>

namespace tovelka {

// A push button that is never the window's default: Enter and Space act only
// on the button that has the focus.
class TButton : public TControl {
public:
    TButton(TForm& Owner, std::string Name);

    std::string ClassName() const override { return "TButton"; }

    void SetCaption(const std::string& Caption);
    std::string Caption() const;

    TNotifyEvent OnClick;

    QPushButton* Widget() const { return button_; }

private:
    QPushButton* button_;
};

}  // namespace tovelka
