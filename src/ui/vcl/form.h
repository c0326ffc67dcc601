#pragma once

#include "ui/vcl/component.h"
#include "ui/vcl/object.h"

#include <QScrollArea>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovelka {

class TFormWindow;

// A top-level window whose controls stand at fixed client positions. Resizing
// the window moves nothing; scroll bars appear when the window is smaller than
// the area the controls cover. The form owns its components.
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    // Creates a component owned by this form, appended to the component list.
    template <class TComponentClass>
    TComponentClass* CreateComponent(std::string name) {
        auto component = std::make_unique<TComponentClass>(*this, std::move(name));
        TComponentClass* created = component.get();
        AddComponent(std::move(component));
        return created;
    }

    // The components in creation order.
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // Throws std::out_of_range unless 0 <= index < ComponentCount().
    TComponent* Components(int index) const;
    // The first component whose name equals name, A to Z compared without
    // regard to case; nullptr when there is none.
    TComponent* FindComponent(std::string_view name) const;

    // The form's name is its window's objectName ("frmMain"); empty at first.
    std::string Name() const;
    void SetName(const std::string& name);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The form's font: every control that sets no font of its own shows it.
    void SetFont(const QFont& font);

    // The window's outer frame in screen pixels, as designed.
    void SetBounds(int left, int top, int width, int height);

    // Shows the window. The first time, its frame is moved (and cut down where
    // it is larger) only as far as it takes to lie inside the available area
    // of its screen.
    void Show();
    bool Visible() const;
    // What the window's close button does: for the main form, a request to end
    // the application; the window stays until the application destroys it.
    void Close();

    // Raised once all components exist (DoCreate) and once before any
    // component is destroyed (DoDestroy).
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

    // Runs OnCreate; Application->CreateForm calls it.
    void DoCreate();
    // Hides the window and runs OnDestroy, once; the application calls it
    // before destroying the form.
    void DoDestroy();

    // The top-level window, and the widget the controls stand on.
    QScrollArea* Widget() const;
    QWidget* ClientWidget() const { return client_; }

    // Called by the controls.
    void UpdateScrollRange();
    void TabOrderChanged() { tabOrderDirty_ = true; }

private:
    void Hide();
    void AddComponent(std::unique_ptr<TComponent> component);
    // Puts the controls' widgets into Qt's focus chain by TabOrder.
    void ApplyTabOrder();
    void ApplyScrollRange();
    std::vector<TControl*> ControlsInTabOrder() const;
    void FocusFirstControl();

    TFormWindow* window_;
    QWidget* client_;
    std::vector<std::unique_ptr<TComponent>> components_;
    bool tabOrderDirty_ = true;
    bool scrollRangeDirty_ = false;
    bool destroyed_ = false;
    bool fittedIntoScreen_ = false;
};

}  // namespace tovelka
