/*
 * Form built from a TFormWindow scroll area that holds the client widget the controls stand on.
 * Adding or moving controls only marks the tab order and the scroll range as stale. Show applies
 * both, fits the window into the screen the first time, and focuses the first control Tab can
 * reach. Close ends the application for the main form and hides any other form.
 */
#include "ui/vcl/form.h"

#include "ui/vcl/application.h"
#include "ui/vcl/dispatch.h"
#include "ui/vcl/form_window.h"
#include "ui/vcl/qt_text.h"

#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace tovelka {

namespace {

char LowerAToZ(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCaseOfAToZ(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAToZ(x) == LowerAToZ(y); });
}

}  // namespace

// The window's close request goes to Close, so closing the main form's window terminates the
// application instead of hiding it.
TForm::TForm() : window_(new TFormWindow([this] { Close(); })), client_(new QWidget) {
    client_->setBackgroundRole(QPalette::Button);
    client_->resize(0, 0);
    window_->setWidget(client_);
}

// The components go first, while the window they stand on still exists.
TForm::~TForm() {
    while (!components_.empty()) components_.pop_back();
    // After setWidget the scroll area owns client_, so this deletes the client area too.
    delete window_;
}

TComponent* TForm::Components(int index) const {
    // For example, index 5 on a form with 5 components throws "List index out of bounds (5)".
    if (index < 0 || index >= ComponentCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<std::size_t>(index)].get();
}

TComponent* TForm::FindComponent(std::string_view name) const {
    // Only ASCII A to Z fold, so other bytes must match exactly; when names repeat, the earliest
    // created component wins.
    for (const auto& component : components_)
        if (SameNameIgnoringCaseOfAToZ(component->Name(), name)) return component.get();
    return nullptr;
}

std::string TForm::Name() const {
    return ToStdString(window_->objectName());
}

void TForm::SetName(const std::string& name) {
    window_->setObjectName(ToQString(name));
}

std::string TForm::Caption() const {
    return ToStdString(window_->windowTitle());
}

void TForm::SetCaption(const std::string& caption) {
    window_->setWindowTitle(ToQString(caption));
}

void TForm::SetFont(const QFont& font) {
    client_->setFont(font);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    window_->setOuterGeometry(QRect(left, top, width, height));
}

void TForm::Show() {
    // Applying these here instead of once per control means a form with many controls pays for
    // them only once.
    ApplyTabOrder();
    if (scrollRangeDirty_) ApplyScrollRange();
    if (!fittedIntoScreen_) {
        fittedIntoScreen_ = true;
        // Only the first Show fits the frame; later shows keep the window where it was.
        window_->fitOuterGeometryIntoScreen();
    }
    window_->show();
    window_->activateWindow();
    FocusFirstControl();
}

void TForm::Hide() {
    window_->hide();
}

bool TForm::Visible() const {
    return window_->isVisible();
}

void TForm::Close() {
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::DoCreate() {
    Dispatch(OnCreate, this);
}

void TForm::DoDestroy() {
    // A second call does nothing, so OnDestroy runs at most once per form.
    if (destroyed_) return;
    destroyed_ = true;
    Hide();
    Dispatch(OnDestroy, this);
}

QScrollArea* TForm::Widget() const {
    return window_;
}

void TForm::ApplyTabOrder() {
    // Skipped unless a component was added or a TabOrder changed since the last apply.
    if (!tabOrderDirty_) return;
    tabOrderDirty_ = false;
    QWidget* previous = nullptr;
    for (TControl* control : ControlsInTabOrder()) {
        for (QWidget* widget : control->TabWidgets()) {
            if (previous) QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

void TForm::UpdateScrollRange() {
    // While the form is being built, one update when it is shown does for
    // all its controls; each resize of the client area costs the scroll area
    // a relayout.
    if (window_->isVisible())
        ApplyScrollRange();
    else
        scrollRangeDirty_ = true;
}

void TForm::ApplyScrollRange() {
    // The client area spans from the origin to the furthest right and bottom edges: a single
    // control at 10,20 sized 100x30 gives 110x50; components that are not controls add nothing.
    scrollRangeDirty_ = false;
    int right = 0;
    int bottom = 0;
    for (const auto& component : components_) {
        if (const auto* control = dynamic_cast<const TControl*>(component.get())) {
            right = std::max(right, control->Left() + control->Width());
            bottom = std::max(bottom, control->Top() + control->Height());
        }
    }
    client_->resize(right, bottom);
}

void TForm::AddComponent(std::unique_ptr<TComponent> component) {
    components_.push_back(std::move(component));
    tabOrderDirty_ = true;
}

std::vector<TControl*> TForm::ControlsInTabOrder() const {
    std::vector<TControl*> controls;
    for (const auto& component : components_)
        if (auto* control = dynamic_cast<TControl*>(component.get()); control && !control->TabWidgets().empty())
            controls.push_back(control);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return controls;
}

// As a freshly shown window does: the first control in tab order that can take
// the focus gets it.
void TForm::FocusFirstControl() {
    if (window_->focusWidget()) return;
    for (TControl* control : ControlsInTabOrder()) {
        for (QWidget* widget : control->TabWidgets()) {
            // Disabled widgets and widgets Tab cannot reach are skipped; if none qualifies,
            // nothing gets the focus.
            if (widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) {
                widget->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
}

}  // namespace tovelka
