#pragma once

#include "ui/vcl/component.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include <string>
#include <vector>

namespace tovelka {

// The group box of a TRadioGroup: emits changed() when the user selects an
// item that was not selected.
class TRadioGroupWidget : public QGroupBox {
    Q_OBJECT
signals:
    void changed();
};

// A captioned group of radio items in one column; at most one is selected.
// Tab reaches the group at its selected item (the first when none is).
class TRadioGroup : public TControl {
public:
    TRadioGroup(TForm& owner, std::string name);

    void SetCaption(const std::string& caption);
    std::string Caption() const;

    void SetItems(const std::vector<std::string>& items);
    int ItemCount() const;

    // -1 when no item is selected. Setting clamps to -1 .. ItemCount() - 1
    // and raises nothing.
    int ItemIndex() const;
    void SetItemIndex(int itemIndex);

    // Raised when the user selects an item that was not selected, with the
    // widget's changed().
    TNotifyEvent OnClick;

    TRadioGroupWidget* Widget() const { return group_; }
    QRadioButton* Button(int index) const;
    std::vector<QWidget*> TabWidgets() const override;

private:
    void UpdateTabStop();

    TRadioGroupWidget* group_;
    QButtonGroup* buttons_;
};

}  // namespace tovelka
