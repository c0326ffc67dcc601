#pragma once

#include "ui/vcl/component.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include <string>
#include <vector>

namespace tovelka {

// A captioned group of radio items in one column; at most one is selected.
// Tab reaches the group at its selected item (the first when none is).
class TRadioGroup : public TControl {
public:
    TRadioGroup(TForm& Owner, std::string Name);

    std::string ClassName() const override { return "TRadioGroup"; }
    TControlKind Kind() const override { return TControlKind::RadioGroup; }

    void SetCaption(const std::string& Caption);
    std::string Caption() const;

    void SetItems(const std::vector<std::string>& Items);
    int ItemCount() const;

    // -1 when no item is selected. Setting clamps to -1 .. ItemCount() - 1
    // and raises nothing.
    int ItemIndex() const;
    void SetItemIndex(int ItemIndex);

    // Raised when the user selects an item that was not selected.
    TNotifyEvent OnClick;

    QGroupBox* Widget() const { return group_; }
    QRadioButton* Button(int Index) const;
    std::vector<QWidget*> TabWidgets() const override;

private:
    void UpdateTabStop();

    QGroupBox* group_;
    QButtonGroup* buttons_;
};

}  // namespace tovelka
