#pragma once

#include "ui/vcl/object.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QFont;

namespace tovelka {

class TForm;

// A named part of a form. The form owns it for its whole life and keeps its
// components in creation order (TForm::CreateComponent).
class TComponent : public TObject {
public:
    TComponent(TForm& owner, std::string name);

    const std::string& Name() const { return name_; }
    TForm& Owner() const { return owner_; }

private:
    TForm& owner_;
    std::string name_;
};

// A component with a widget on the form. The widget's objectName is the
// component's name, so findChild<QComboBox*>("cbSystem3") on the form's
// window finds it. Positions are client pixels of the form; the form never
// moves or resizes a control by itself.
class TControl : public TComponent {
public:
    ~TControl() override;

    void SetBounds(int left, int top, int width, int height);
    int Left() const { return widget_->x(); }
    int Top() const { return widget_->y(); }
    int Width() const { return widget_->width(); }
    int Height() const { return widget_->height(); }

    void SetFont(const QFont& font);

    // Tab moves through the form's controls in ascending TabOrder, equal
    // values in creation order. A new control's TabOrder is its creation index.
    void SetTabOrder(int tabOrder);
    int TabOrder() const { return tabOrder_; }

    QWidget* Widget() const { return widget_; }
    // The widgets that take part in the tab chain, in chain order.
    virtual std::vector<QWidget*> TabWidgets() const { return {widget_}; }

protected:
    // Takes ownership of the widget, names it and places it on the owner's
    // client area.
    TControl(TForm& owner, std::string name, QWidget* widget);

private:
    QPointer<QWidget> widget_;
    int tabOrder_;
};

}  // namespace tovelka
