#pragma once

#include "ui/vcl/component.h"

#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace tovelka {

class TMemo;

// The memo's text seen as lines: a line ends at a line break; a break at the
// very end starts no further line, and an empty text has no line. Display
// wrapping plays no part.
class TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}

    int Count() const;
    // The line at index; throws std::out_of_range unless 0 <= index < Count().
    std::string operator[](int index) const;
    std::vector<std::string> ToVector() const;

    // Appends a line: the text becomes its former lines, then line, then a
    // line break.
    void Add(const std::string& line);

private:
    TMemo& memo_;
};

// A multi-line, editable text area with a vertical scroll bar. Long lines wrap
// at its width for display only; the selection is shown only while it has the
// focus; Tab moves the focus on.
class TMemo : public TControl {
public:
    TMemo(TForm& owner, std::string name);

    TMemoLines& Lines() { return lines_; }
    const TMemoLines& Lines() const { return lines_; }

    // The whole text, each line break as CR LF.
    std::string Text() const;
    // Takes LF, CR LF and CR as line breaks.
    void SetText(const std::string& text);

    void Clear();
    void SelectAll();
    // Replaces the clipboard's content with the selection as plain text, each
    // line break as CR LF. Without a selection the clipboard is left alone.
    void CopyToClipboard();

    QPlainTextEdit* Widget() const { return edit_; }

private:
    friend class TMemoLines;
    // The text with every line break as LF.
    std::string TextWithLineFeeds() const;

    QPlainTextEdit* edit_;
    TMemoLines lines_;
};

}  // namespace tovelka
