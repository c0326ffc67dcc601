/*
 * Checks TMemo: how its text splits into Lines, that added lines end in CRLF, that long lines wrap
 * only on screen, what copying puts on the clipboard, how Enter breaks lines, and the widget's
 * edit settings. The fixture only creates and places the memo. Tests that need layout or key input
 * show the form themselves.
 */
#include "ui/vcl/form.h"
#include "ui/vcl/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace tovelka {
namespace {

using Lines = std::vector<std::string>;

class MemoTest : public testing::Test {
protected:
    void SetUp() override {
        memo = form.CreateComponent<TMemo>("mmCode");
        memo->SetBounds(144, 344, 401, 209);
    }

    TForm form;
    TMemo* memo = nullptr;
};

struct TLinesCase {
    const char* text;
    Lines lines;
};

class MemoLinesTest : public MemoTest, public testing::WithParamInterface<TLinesCase> {};

// A trailing break adds no empty line ("a\r\n" gives {"a"}), but "\r\n" alone gives one empty
// line. A lone "\n" or "\r" also splits. Spaces, tabs and the two-byte UTF-8 no-break space stay
// inside the line.
TEST_P(MemoLinesTest, SplitsAtLineBreaksOnly) {
    memo->SetText(GetParam().text);
    EXPECT_EQ(memo->Lines().ToVector(), GetParam().lines);
    EXPECT_EQ(memo->Lines().Count(), static_cast<int>(GetParam().lines.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, MemoLinesTest,
                         testing::Values(TLinesCase{"", {}}, TLinesCase{"a", {"a"}}, TLinesCase{"a\r\n", {"a"}},
                                         TLinesCase{"a\r\nb", {"a", "b"}}, TLinesCase{"\r\n", {""}},
                                         TLinesCase{"a\r\n\r\n", {"a", ""}}, TLinesCase{"a\nb\rc", {"a", "b", "c"}},
                                         TLinesCase{"  7  ", {"  7  "}},
                                         TLinesCase{"1A\t2B\xC2\xA0"
                                                    "3C",
                                                    {"1A\t2B\xC2\xA0"
                                                     "3C"}}));

// Add appends the line and a CRLF. After SetText("a"), which has no trailing break, Add first ends
// "a" with a CRLF, giving "a\r\nb\r\n".
TEST_F(MemoTest, AddedLineEndsWithCrLf) {
    memo->Clear();
    memo->Lines().Add("0000 0070");
    EXPECT_EQ(memo->Text(), "0000 0070\r\n");
    EXPECT_EQ(memo->Lines().Count(), 1);
    EXPECT_EQ(memo->Lines()[0], "0000 0070");
    memo->Lines().Add("");
    EXPECT_EQ(memo->Text(), "0000 0070\r\n\r\n");
    memo->SetText("a");
    memo->Lines().Add("b");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\n");
}

// The form is shown so the layout is computed. A height above 10 means the 53807-character line
// spans several visual rows, while Lines still holds it as one entry.
TEST_F(MemoTest, LongLineWrapsForDisplayOnly) {
    const std::string line(53807, 'A');
    memo->Lines().Add(line);
    form.Show();
    EXPECT_GT(memo->Widget()->document()->documentLayout()->documentSize().height(), 10);
    EXPECT_EQ(memo->Lines().ToVector(), Lines{line});
}

// The lone "\n" from SetText is copied as "\r\n", and plain text is the only format put on the
// clipboard.
TEST_F(MemoTest, CopyToClipboardPutsPlainTextWithCrLf) {
    memo->SetText("ab\ncd");
    memo->Lines().Add("ef");
    memo->SelectAll();
    memo->CopyToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), "ab\r\ncd\r\nef\r\n");
    EXPECT_EQ(data->formats(), QStringList{"text/plain"});
}

// With nothing selected, CopyToClipboard leaves the earlier clipboard text in place.
TEST_F(MemoTest, CopyWithoutSelectionLeavesTheClipboard) {
    QGuiApplication::clipboard()->setText("kept");
    memo->SetText("text");
    memo->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// Both Return and Shift+Return give a plain line break, and Text has no CRLF after the last typed
// line.
TEST_F(MemoTest, EnterAndShiftEnterBreakTheLine) {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    memo->Widget()->setFocus();
    QTest::keyClicks(memo->Widget(), "ab");
    QTest::keyClick(memo->Widget(), Qt::Key_Return);
    QTest::keyClicks(memo->Widget(), "c");
    QTest::keyClick(memo->Widget(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(memo->Widget(), "d");
    EXPECT_EQ(memo->Lines().ToVector(), (Lines{"ab", "c", "d"}));
    EXPECT_EQ(memo->Text(), "ab\r\nc\r\nd");
}

TEST_F(MemoTest, IsEditableWithAVerticalScrollBarAndHidesAnUnfocusedSelection) {
    QPlainTextEdit* edit = memo->Widget();
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(edit->tabChangesFocus());
    const QPalette palette = edit->palette();
    // An inactive highlight equal to the base colour makes the selection invisible while the memo
    // lacks focus.
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Inactive, QPalette::Base));
}

}  // namespace
}  // namespace tovelka
