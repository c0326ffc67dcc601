#pragma once

#include "ui/vcl/component.h"

#include <QLabel>

namespace tovelka {

// A caption at the top left of its area; never takes the focus.
class TLabel : public TControl {
public:
    TLabel(TForm& owner, std::string name);

    void SetCaption(const std::string& caption);
    std::string Caption() const;

    QLabel* Widget() const { return label_; }
    std::vector<QWidget*> TabWidgets() const override { return {}; }

private:
    QLabel* label_;
};

}  // namespace tovelka
