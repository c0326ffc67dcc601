/*
 * Backs TMemo with a QPlainTextEdit and TMemoLines with the memo's text. Reading turns the
 * document's paragraph and line separators into CR LF or LF. The line view splits the LF text
 * again on every call, so Count and operator[] each make a full pass over the text. Add appends at
 * the end through a text cursor.
 */
#include "ui/vcl/memo.h"

#include "text/text_lines.h"
#include "ui/vcl/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>

#include <stdexcept>

namespace tovelka {

namespace {

// Paragraph breaks come out of a text document as U+2029; Shift+Enter puts in
// a U+2028 line separator. Both are line breaks of the memo.
QString WithLineBreaks(QString text, const QString& lineBreak) {
    text.replace(QChar::ParagraphSeparator, lineBreak);
    text.replace(QChar::LineSeparator, lineBreak);
    return text;
}

}  // namespace

int TMemoLines::Count() const {
    return static_cast<int>(ToVector().size());
}

std::string TMemoLines::operator[](int index) const {
    const std::vector<std::string> lines = ToVector();
    if (index < 0 || index >= static_cast<int>(lines.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return lines[static_cast<std::size_t>(index)];
}

std::vector<std::string> TMemoLines::ToVector() const {
    return SplitIntoLines(memo_.TextWithLineFeeds());
}

void TMemoLines::Add(const std::string& line) {
    QPlainTextEdit* edit = memo_.edit_;
    QTextDocument* document = edit->document();
    if (document->isEmpty()) {
        // The usual case, a line into an emptied memo, is fastest this way.
        edit->setPlainText(ToQString(line) + QLatin1Char('\n'));
        return;
    }
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    QString added = ToQString(line) + QLatin1Char('\n');
    // The last block is not empty only when the text does not end in a break, so one is put in
    // first. "ab" plus line "c" gives "ab\nc\n", and "ab\n" plus "c" gives the same.
    if (!cursor.block().text().isEmpty()) added.prepend(QLatin1Char('\n'));
    cursor.insertText(added);
}

TMemo::TMemo(TForm& owner, std::string name)
    : TControl(owner, std::move(name), new QPlainTextEdit),
      edit_(static_cast<QPlainTextEdit*>(TControl::Widget())),
      lines_(*this) {
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setTabChangesFocus(true);
    QPalette palette = edit_->palette();
    // With the inactive colours set to the plain background and text, a selection painted with the
    // inactive palette does not stand out.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
    edit_->setPalette(palette);
}

std::string TMemo::Text() const {
    // toRawText leaves non-breaking spaces as they are, unlike toPlainText, which turns them into
    // plain spaces; the separators are replaced here instead.
    return ToStdString(WithLineBreaks(edit_->document()->toRawText(), QStringLiteral("\r\n")));
}

void TMemo::SetText(const std::string& text) {
    QString lines = ToQString(text);
    // CR LF is replaced before a lone CR, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    edit_->setPlainText(lines);
}

std::string TMemo::TextWithLineFeeds() const {
    return ToStdString(WithLineBreaks(edit_->document()->toRawText(), QStringLiteral("\n")));
}

void TMemo::Clear() {
    edit_->clear();
}

void TMemo::SelectAll() {
    edit_->selectAll();
}

void TMemo::CopyToClipboard() {
    // selectedText marks line breaks with U+2029, which WithLineBreaks turns into CR LF.
    const QString selected = edit_->textCursor().selectedText();
    if (selected.isEmpty()) return;
    QGuiApplication::clipboard()->setText(WithLineBreaks(selected, QStringLiteral("\r\n")));
}

}  // namespace tovelka
