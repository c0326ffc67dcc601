#pragma once

#include <string>

class QWidget;

namespace tovelka {

// The application's error display: a modal message box with the error icon
// and one OK button. The text is shown as it is, never as markup.
void ShowErrorBox(const std::string& title, const std::string& text, QWidget* parent);

}  // namespace tovelka
