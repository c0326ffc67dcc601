#pragma once

#include <QFont>

namespace tovelka {

// The window's faces at the pixel sizes it was laid out with (96 dpi).
// Inconsolata stands in for the fixed-pitch "Terminal", Liberation Sans bold
// for "Tahoma" bold and Liberation Mono for "Courier New".
QFont HeadingFont();  // the column headings and the note, 19 px
QFont RowFont();      // the fifty row controls, 16 px
QFont ButtonFont();   // the buttons and the format group, 11 px bold
QFont CodeFont();     // the code memo, 13 px

}  // namespace tovelka
