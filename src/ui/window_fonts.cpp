/*
 * Builds each of the window's fonts from one helper. The style hint lets Qt fall back to a face of
 * the same kind when the named family is missing, and a pixel size keeps the text from scaling
 * with screen DPI.
 */
#include "ui/window_fonts.h"

namespace tovelka {
namespace {

QFont Face(const char* family, QFont::StyleHint hint, int pixelSize, bool bold = false) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont HeadingFont() {
    return Face("Inconsolata", QFont::TypeWriter, 19);
}
QFont RowFont() {
    return Face("Inconsolata", QFont::TypeWriter, 16);
}
QFont ButtonFont() {
    return Face("Liberation Sans", QFont::SansSerif, 11, true);
}
QFont CodeFont() {
    return Face("Liberation Mono", QFont::TypeWriter, 13);
}

}  // namespace tovelka
