// The real TfrmMain, driven through its controls with keystrokes and clicks.
#include "modal_watcher.h"
#include "settings/settings_store.h"
#include "support/environment_variable.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "ui/Main.h"
#include "ui/vcl/application.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <typeinfo>

namespace tovelka {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Expected generated line when only row 1 is enabled and keeps its initial values. Tests compare
// the memo and the clipboard against it with a trailing "\r\n" added.
const std::string FirstRowLine =
    "0000 0070 000D 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 "
    "0021 0021 0021 0021 0021 0021 0021 039D";
// Expected line once row 2 is also enabled, with its toggle on, system 5, command 12 and delay
// 0100, exactly as SecondRowTypedInIsAddedToTheLine enters them.
const std::string TwoRowLine =
    "0000 0070 0017 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 "
    "0021 0021 0021 0021 0021 0021 0021 039D 0021 0021 0021 0021 0042 0021 0021 0042 0042 0042 0042 0021 0021 0042 "
    "0021 0021 0042 0021 0021 0E75";
// Caption once a line has been built in the first format; the first start shows the caption
// without the parenthesised part.
const std::string ProntoCaption = "Learned code generator RC5 IrDA device on parallel port (Pronto format)";
// Caption once the second radio button of grpFormat is selected and the line is rebuilt.
const std::string InternalCaption = "Learned code generator RC5 IrDA device on parallel port (internal format)";
// Put on the clipboard before each test, so a check can tell whether the window copied anything
// since.
const QString Untouched = "clipboard before";

// Returns the clipboard as a std::string so it can be compared directly with the std::string
// expectations above.
std::string Clipboard() {
    return QGuiApplication::clipboard()->text().toStdString();
}

// A fresh window as the application creates it, with the settings file
// beside this test executable under the test's control.
class MainWindow : public testing::Test {
protected:
    // Removing the settings file makes every test a first start, unless the test writes its own
    // file before calling Create.
    void SetUp() override {
        fs::remove(iniPath);
        QGuiApplication::clipboard()->setText(Untouched);
    }
    // The window is released before the settings file is removed, so the next test again finds no
    // file.
    void TearDown() override {
        form.reset();
        fs::remove(iniPath);
    }

    // Follows the application's start order: construct, DoCreate, then Show. The window is then
    // made active so keystrokes and focus checks reach it. Loading happens inside DoCreate, so any
    // settings file must exist before this call. A second call replaces the earlier form.
    TfrmMain& Create() {
        form = std::make_unique<TfrmMain>();
        form->DoCreate();
        form->Show();
        QApplication::setActiveWindow(form->Widget());
        return *form;
    }

    // Clicks the centre of the widget's own rect, which is in the widget's coordinates, so the
    // control's position on the form does not matter.
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    void Type(QWidget* widget, const QString& keys) { QTest::keyClicks(widget, keys); }
    // Typed keys go to the line edit inside the editable combo box, not to the combo box itself.
    QLineEdit* Edit(TComboBox* box) { return box->Widget()->lineEdit(); }
    // The format group's radio buttons in findChildren order. Index 1 gives the internal-format
    // caption in the tests, so index 0 is the initially selected one. The index must lie within
    // the group's buttons.
    QRadioButton* Item(int index) { return form->grpFormat->Widget()->findChildren<QRadioButton*>().at(index); }
    // Selects a combo box's whole text, as a user does before typing over it.
    void SelectText(TComboBox* box) {
        // Focus comes first so that the selection, and the keystrokes that follow, go to this
        // field.
        Edit(box)->setFocus();
        Edit(box)->selectAll();
    }
    // Empties a combo box's field: select all, Backspace.
    void Empty(TComboBox* box) {
        SelectText(box);
        // With everything selected, one Backspace leaves an empty text. In
        // RegeneratesOncePerChange this raises the "''" error box.
        QTest::keyClick(Edit(box), Qt::Key_Backspace);
    }
    // Texts of the message boxes answered so far, in the order they appeared. An empty vector
    // means no box was shown.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const test::TSeenBox& box : errorBoxes.Boxes()) texts.push_back(box.text.toStdString());
        return texts;
    }

    // Read once per fixture. Every test writes, reads and removes this same path.
    const std::string iniPath = SettingsFilePath();
    // Held by the fixture so TearDown can free it. Each test fills it through Create or builds the
    // form by hand.
    std::unique_ptr<TfrmMain> form;
    // Answers every error box, so that a test never hangs on one.
    test::TBoxAnswerer errorBoxes;
};

TEST_F(MainWindow, FirstStartShowsTheInitialValuesAndBuildsNothing) {
    // No settings file exists here, so every control shows its built-in initial value.
    TfrmMain& f = Create();
    for (int i = 0; i < RowCount; ++i) {
        EXPECT_FALSE(f.chkEnabled[i]->Checked());
        EXPECT_FALSE(f.chkToggle[i]->Checked());
        EXPECT_EQ(f.cbSystem[i]->Text(), "0");
        EXPECT_EQ(f.cbCommand[i]->Text(), "0");
        EXPECT_EQ(f.mskDelay[i]->EditText(), "0025");
        // The system list has 32 entries and the command list 128, the last of which is "127".
        EXPECT_EQ(f.cbSystem[i]->ItemCount(), 32);
        EXPECT_EQ(f.cbCommand[i]->ItemCount(), 128);
        EXPECT_EQ(f.cbCommand[i]->Item(127), "127");
    }
    EXPECT_EQ(f.grpFormat->ItemIndex(), 0);
    EXPECT_EQ(f.Caption(), "Learned code generator RC5 IrDA device on parallel port");
    EXPECT_EQ(f.mmCode->Text(), "");
    // Nothing is built on a first start, so the clipboard keeps the text SetUp put there.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Untouched);
    EXPECT_FALSE(fs::exists(iniPath)) << "loading never creates the file";
    // Focus starts on the Exit button, which has tab order 0 in LaysOutEveryControlAtItsPlace.
    EXPECT_EQ(QApplication::focusWidget(), f.btnExit->Widget());
}

TEST_F(MainWindow, HoldsItsComponentsInTheWindowsOrder) {
    // The combo boxes of rows 1 and 5 stand further down than those of the
    // other rows, and the code memo sits between row 1's delay field and row 2.
    const std::vector<std::string> order{
        "Label1",        "Label2",       "Label3",      "Label4",      "Label5",
        "Label6",        "btnExit",      "chkToggle1",  "mskDelay1",   "mmCode",        //
        "cbSystem2",     "cbCommand2",   "chkToggle2",  "mskDelay2",                    //
        "cbSystem3",     "cbCommand3",   "chkToggle3",  "mskDelay3",                    //
        "cbSystem4",     "cbCommand4",   "chkToggle4",  "mskDelay4",                    //
        "cbSystem1",     "cbCommand1",   "chkToggle5",  "mskDelay5",                    //
        "cbSystem6",     "cbCommand6",   "chkToggle6",  "mskDelay6",                    //
        "cbSystem7",     "cbCommand7",   "chkToggle7",  "mskDelay7",                    //
        "cbSystem8",     "cbCommand8",   "chkToggle8",  "mskDelay8",                    //
        "cbSystem5",     "cbCommand5",                                                  //
        "cbSystem9",     "cbCommand9",   "chkToggle9",  "mskDelay9",                    //
        "cbSystem10",    "cbCommand10",  "chkToggle10", "mskDelay10",                   //
        "chkEnabled1",   "chkEnabled2",  "chkEnabled3", "chkEnabled4", "chkEnabled5",   //
        "chkEnabled6",   "chkEnabled7",  "chkEnabled8", "chkEnabled9", "chkEnabled10",  //
        "btnSaveBinary", "btnSaveASCII", "grpFormat",   "SaveDialog1",
    };
    TfrmMain& f = Create();
    // The loop indexes order by component position, so order must hold exactly 62 names.
    ASSERT_EQ(f.ComponentCount(), 62);
    for (int i = 0; i < 62; ++i) EXPECT_EQ(f.Components(i)->Name(), order[i]);
    // FindComponent matches names regardless of case: "CBSYSTEM1" finds row 1's system box.
    EXPECT_EQ(f.FindComponent("CBSYSTEM1"), f.cbSystem[0]);
    // typeid of the dereferenced pointer yields the dynamic type, so this checks that the
    // component really is a TSaveDialog.
    EXPECT_EQ(typeid(*f.FindComponent("SaveDialog1")), typeid(TSaveDialog));
}

TEST_F(MainWindow, WidgetsAreNamedAfterTheirComponents) {
    TfrmMain& f = Create();
    EXPECT_EQ(f.Widget()->objectName(), "frmMain");
    // Each control's Qt objectName equals its component name, so the widget can be found by that
    // name.
    EXPECT_EQ(f.Widget()->findChild<QComboBox*>("cbSystem3"), f.cbSystem[2]->Widget());
    for (int i = 0; i < f.ComponentCount(); ++i) {
        // Components that are not TControl are skipped by this check.
        if (auto* control = dynamic_cast<TControl*>(f.Components(i))) {
            EXPECT_EQ(f.Widget()->findChild<QWidget*>(QString::fromStdString(control->Name())), control->Widget())
                << control->Name();
        }
    }
}

TEST_F(MainWindow, LaysOutEveryControlAtItsPlace) {
    TfrmMain& f = Create();
    // A tabOrder of -1 marks a control whose tab order is not checked, here the labels.
    struct Place {
        TControl* control;
        int left, top, width, height, tabOrder;
    };
    std::vector<Place> places{{f.mmCode, 144, 344, 401, 209, 52},      {f.grpFormat, 16, 496, 121, 57, 51},
                              {f.btnSaveBinary, 240, 557, 97, 25, 53}, {f.btnSaveASCII, 352, 557, 97, 25, 54},
                              {f.btnExit, 304, 616, 75, 25, 0},        {f.Label6, 16, 592, 600, 20, -1},
                              {f.Label5, 24, 0, 70, 20, -1},           {f.Label3, 424, 0, 100, 20, -1}};
    // Rows stand 32 pixels apart. Check boxes sit at 32*n and the boxes and delay fields 8 pixels
    // higher. Each row takes five tab stops; row 2, for example, runs from chkEnabled2 at 6 to
    // mskDelay2 at 10. That leaves 51 to 54 for the format group, the memo and the save buttons.
    for (int n = 1; n <= RowCount; ++n) {
        places.push_back({f.chkEnabled[n - 1], 48, 32 * n, 24, 17, 5 * n - 4});
        places.push_back({f.chkToggle[n - 1], 144, 32 * n, 24, 17, 5 * n - 3});
        places.push_back({f.cbSystem[n - 1], 232, 32 * n - 8, 65, 24, 5 * n - 2});
        places.push_back({f.cbCommand[n - 1], 328, 32 * n - 8, 65, 24, 5 * n - 1});
        places.push_back({f.mskDelay[n - 1], 424, 32 * n - 8, 65, 24, 5 * n});
    }
    for (const Place& p : places) {
        SCOPED_TRACE(p.control->Name());
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
        EXPECT_EQ(p.control->Width(), p.width);
        EXPECT_EQ(p.control->Height(), p.height);
        if (p.tabOrder >= 0) {
            EXPECT_EQ(p.control->TabOrder(), p.tabOrder);
        }
    }
    // frameGeometry includes the window frame and title bar, not just the client area.
    EXPECT_EQ(f.Widget()->frameGeometry().size(), QSize(664, 671));
}

TEST_F(MainWindow, ResizingMovesNothing) {
    TfrmMain& f = Create();
    const QRect before = f.mmCode->Widget()->geometry();
    // Shrinking and then maximizing must both leave the memo where it was.
    f.Widget()->resize(300, 200);
    // Lets the resize and show events be handled before the geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(f.mmCode->Widget()->geometry(), before);
    f.Widget()->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(f.mmCode->Widget()->geometry(), before);
}

TEST_F(MainWindow, EveryTextFitsItsControl) {
    TfrmMain& f = Create();
    // Checks that the text's pixel width fits the given room and that a line of the widget's font
    // fits the widget's height.
    auto fits = [](QWidget* widget, const QString& text, int room) {
        const int needed = QFontMetrics(widget->font()).horizontalAdvance(text);
        EXPECT_LE(needed, room) << text.toStdString() << " in " << widget->objectName().toStdString();
        EXPECT_LE(QFontMetrics(widget->font()).height(), widget->height()) << text.toStdString();
    };
    for (TLabel* label : {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6})
        fits(label->Widget(), QString::fromStdString(label->Caption()), label->Width());
    for (TButton* button : {f.btnSaveBinary, f.btnSaveASCII, f.btnExit}) {
        QPushButton* push = static_cast<QPushButton*>(button->Widget());
        // Eight pixels are held back for the button's frame.
        fits(push, push->text(), push->width() - 8);
    }
    QGroupBox* group = f.grpFormat->Widget();
    fits(group, group->title(), group->width() - 8);
    for (int i = 0; i < 2; ++i) {
        QRadioButton* item = Item(i);
        // Room for a radio button's text: its width minus the icon size and another 12 pixels.
        const int room = item->width() - item->iconSize().width() - 12;
        fits(item, item->text(), room);
        // Each radio button must also lie vertically inside its group box.
        EXPECT_GE(item->geometry().top(), 0);
        EXPECT_LE(item->geometry().bottom(), group->height());
    }
    // One sample control from three different rows and columns; each font must be sized at 16
    // pixels.
    for (TControl* row : std::initializer_list<TControl*>{f.chkEnabled[9], f.cbSystem[0], f.mskDelay[4]})
        EXPECT_EQ(row->Widget()->font().pixelSize(), 16);
    EXPECT_EQ(f.Label1->Widget()->font().pixelSize(), 19);
    EXPECT_EQ(f.mmCode->Widget()->font().family(), "Liberation Mono");
    // The widest row texts: "127" in a command box, "0025" in a delay field.
    QComboBox* command = f.cbCommand[0]->Widget();
    // "127" is measured against the combo box's line edit, which is narrower than the box itself.
    fits(command, "127", command->lineEdit()->width());
    // Six pixels are held back for the mask edit's frame.
    fits(f.mskDelay[0]->Widget(), "0025", f.mskDelay[0]->Width() - 6);
}

TEST_F(MainWindow, EnablingARowBuildsShowsAndCopiesTheLine) {
    TfrmMain& f = Create();
    // Enabling a row rebuilds at once: the caption, the memo and the clipboard all change.
    Click(f.chkEnabled[0]->Widget());
    EXPECT_EQ(f.Caption(), ProntoCaption);
    EXPECT_EQ(f.mmCode->Text(), FirstRowLine + "\r\n");
    EXPECT_EQ(Clipboard(), FirstRowLine + "\r\n");
    // The whole memo is left selected. The selected text is one character longer than the line,
    // because the line end counts as one.
    EXPECT_EQ(f.mmCode->Widget()->textCursor().selectedText().size(), static_cast<int>(FirstRowLine.size()) + 1);

    // Switching to the internal format rebuilds the line. Its text is 5423 characters plus "\r\n".
    Click(Item(1));
    EXPECT_EQ(f.Caption(), InternalCaption);
    const std::string internal = f.mmCode->Text();
    EXPECT_TRUE(internal.starts_with("02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00 01 00"));
    EXPECT_TRUE(internal.ends_with("01 00 49 07\r\n"));
    EXPECT_EQ(internal.size(), 5423u + 2);
    EXPECT_EQ(Clipboard(), internal);
}

TEST_F(MainWindow, SecondRowTypedInIsAddedToTheLine) {
    TfrmMain& f = Create();
    Click(f.chkEnabled[0]->Widget());
    Click(f.chkEnabled[1]->Widget());
    Click(f.chkToggle[1]->Widget());
    SelectText(f.cbSystem[1]);
    Type(Edit(f.cbSystem[1]), "5");
    SelectText(f.cbCommand[1]);
    Type(Edit(f.cbCommand[1]), "12");
    QWidget* delay = f.mskDelay[1]->Widget();
    // Home moves to the first position of the masked field, so the four digits typed over "0025"
    // give "0100", as the next check asserts.
    delay->setFocus();
    QTest::keyClick(delay, Qt::Key_Home);
    Type(delay, "0100");
    EXPECT_EQ(f.mskDelay[1]->EditText(), "0100");
    EXPECT_EQ(f.mmCode->Text(), TwoRowLine + "\r\n");
    EXPECT_EQ(Clipboard(), TwoRowLine + "\r\n");
    // Each partial text typed here ("1", "12", the delay digits) is a number, so no error box
    // appears.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(MainWindow, RegeneratesOncePerChange) {
    TfrmMain& f = Create();
    Click(f.chkEnabled[0]->Widget());
    // Every build copies to the clipboard, so dataChanged counts the rebuilds.
    QSignalSpy regenerations(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    Empty(f.cbSystem[0]);  // "" is no number: an error, no regeneration
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"'' is not a valid integer value."});
    // Cleared after the failed empty text, so only the typed digits are counted.
    regenerations.clear();
    Type(Edit(f.cbSystem[0]), "12");
    // Two keystrokes give "1" and then "12", and each one rebuilds.
    EXPECT_EQ(regenerations.count(), 2);
    EXPECT_EQ(f.cbSystem[0]->Text(), "12");

    regenerations.clear();
    QComboBox* command = f.cbCommand[0]->Widget();
    // Opens the drop-down and clicks index 12. Picking from the list rebuilds once.
    command->showPopup();
    QListView* list = qobject_cast<QListView*>(command->view());
    ASSERT_NE(list, nullptr);
    const QModelIndex twelve = list->model()->index(12, 0);
    list->scrollTo(twelve);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(twelve).center());
    EXPECT_EQ(f.cbCommand[0]->Text(), "12");
    EXPECT_EQ(regenerations.count(), 1);

    regenerations.clear();
    // Clicking the radio button that is already selected rebuilds nothing. Switching rebuilds
    // once, and clicking the new selection again adds nothing.
    Click(Item(0));  // already selected
    EXPECT_EQ(regenerations.count(), 0);
    Click(Item(1));
    EXPECT_EQ(regenerations.count(), 1);
    Click(Item(1));
    EXPECT_EQ(regenerations.count(), 1);
}

TEST_F(MainWindow, ATextThatIsNoNumberShowsTheErrorAndKeepsTheClipboard) {
    TfrmMain& f = Create();
    Click(f.chkEnabled[0]->Widget());
    // Reset after enabling the row copied its line, so any later copy would show.
    QGuiApplication::clipboard()->setText(Untouched);
    SelectText(f.cbCommand[0]);
    Type(Edit(f.cbCommand[0]), "abc");
    // One box per keystroke, since none of the partial texts is a number.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"'a' is not a valid integer value.", "'ab' is not a valid integer value.",
                                        "'abc' is not a valid integer value."}));
    const test::TSeenBox& last = errorBoxes.Boxes().back();
    // The box's title is the application title and its icon is Critical.
    EXPECT_EQ(last.title.toStdString(), Application->Title());
    EXPECT_EQ(last.icon, QMessageBox::Critical);
    // A failed build empties the memo but leaves the caption of the selected format.
    EXPECT_EQ(f.mmCode->Text(), "");
    EXPECT_EQ(f.Caption(), ProntoCaption);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Untouched);

    // A disabled row's texts are never read.
    Click(f.chkEnabled[0]->Widget());
    EXPECT_EQ(f.mmCode->Text(), "0000 0070 0000 0000\r\n");
}

TEST_F(MainWindow, SaveButtonsWriteWhatTheMemoHolds) {
    TfrmMain& f = Create();
    const test::TTempFolder folder;
    int asked = 0;
    std::optional<std::string> answer;
    // Stands in for the dialog: each call counts as one question, and an empty optional acts as a
    // cancel.
    f.SaveDialog1->SetPathProvider([&](const std::string&) {
        ++asked;
        return answer;
    });

    // With an empty memo, neither button asks for a path.
    Click(f.btnSaveBinary->Widget());  // empty memo: no dialog
    Click(f.btnSaveASCII->Widget());
    EXPECT_EQ(asked, 0);

    // A hand-edited memo: a word that is not hex, an empty line, and a number with spaces around
    // it.
    f.mmCode->SetText("0021 XYZ 039d\n\n  7  ");  // edited by hand
    answer.reset();                               // cancelled
    Click(f.btnSaveBinary->Widget());
    EXPECT_EQ(asked, 1);
    // A cancelled dialog writes no file.
    EXPECT_TRUE(fs::is_empty(folder.Path()));

    answer = folder.File("code.bin");
    Click(f.btnSaveBinary->Widget());
    // In the first format each number becomes two bytes, high byte first: 0021 gives 00 21, 039d
    // gives 03 9D, and 7 gives 00 07. "XYZ" is dropped.
    EXPECT_EQ(ReadFileBytes(*answer), std::string("\x00\x21\x03\x9D\x00\x07", 6));
    Click(Item(1));  // regenerates: the memo now holds the internal line
    f.mmCode->SetText("0021 XYZ 039d\n\n  7  ");
    Click(f.btnSaveBinary->Widget());
    // In the internal format each number becomes one byte: 21, 9D and 07.
    EXPECT_EQ(ReadFileBytes(*answer), "\x21\x9D\x07");

    answer = folder.File("code.txt");
    Click(f.btnSaveASCII->Widget());
    // The ASCII save joins the memo's lines with no separator between them, so the empty line adds
    // nothing.
    EXPECT_EQ(ReadFileBytes(*answer), "0021 XYZ 039d  7  ");

    f.mmCode->SetText("\n");  // one empty line
    Click(f.btnSaveASCII->Widget());
    // A single empty line gives an empty file, and the dialog keeps the last path as its FileName.
    EXPECT_EQ(ReadFileBytes(*answer), "");
    EXPECT_EQ(f.SaveDialog1->FileName(), *answer);
}

TEST_F(MainWindow, AFileErrorIsShownAndTheWindowGoesOn) {
    TfrmMain& f = Create();
    Click(f.chkEnabled[0]->Widget());
    // A path inside a folder that does not exist makes the save fail.
    f.SaveDialog1->SetPathProvider([](const std::string&) { return std::string("/nonexistent-folder/code.bin"); });
    Click(f.btnSaveBinary->Widget());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid filename."});
    // The failed save leaves the memo's text as it was.
    EXPECT_EQ(f.mmCode->Text(), FirstRowLine + "\r\n");
}

TEST_F(MainWindow, RestoresEveryControlAndWritesTheEntriesBackInPlace) {
    // The comment and the unrelated [Other] section must survive the rewrite. All rows are
    // enabled, and only row 3's toggle is on.
    std::string file = "; kept comment\r\n[Other]\r\nkey=value\r\n[RadioGroups]\r\ngrpFormat=1\r\n[CheckBoxes]\r\n";
    for (int n = 1; n <= RowCount; ++n) file += "chkEnabled" + std::to_string(n) + "=1\r\n";
    file += "chkToggle3=1\r\n[ComboBoxes]\r\n";
    // Row n gets system n and command 100+n. Its delay is "0" followed by 100+n, for example 0101
    // for row 1 and 0110 for row 10.
    for (int n = 1; n <= RowCount; ++n)
        file += "cbSystem" + std::to_string(n) + "=" + std::to_string(n) + "\r\ncbCommand" + std::to_string(n) + "=" +
                std::to_string(100 + n) + "\r\n";
    file += "[MaskEditBoxes]\r\n";
    for (int n = 1; n <= RowCount; ++n)
        file += "mskDelay" + std::to_string(n) + "=0" + std::to_string(100 + n) + "\r\n";
    WriteFileBytes(iniPath, file);

    TfrmMain& f = Create();
    for (int i = 0; i < RowCount; ++i) {
        EXPECT_TRUE(f.chkEnabled[i]->Checked());
        EXPECT_EQ(f.chkToggle[i]->Checked(), i == 2);
        EXPECT_EQ(f.cbSystem[i]->Text(), std::to_string(i + 1));
        EXPECT_EQ(f.cbCommand[i]->Text(), std::to_string(101 + i));
        EXPECT_EQ(f.mskDelay[i]->EditText(), "0" + std::to_string(101 + i));
    }
    EXPECT_EQ(f.grpFormat->ItemIndex(), 1);
    // Built once, after the whole file was applied.
    EXPECT_EQ(f.Caption(), InternalCaption);
    // All ten rows in the internal format give 53807 characters plus "\r\n".
    EXPECT_EQ(f.mmCode->Text().size(), 53807u + 2);
    EXPECT_EQ(Clipboard(), f.mmCode->Text());

    // Row 3's toggle is turned off before DoDestroy writes the file.
    Click(f.chkToggle[2]->Widget());
    form->DoDestroy();
    const std::string saved = ReadFileBytes(iniPath);
    // Lines before the sections stay as read, and an entry already in the file is rewritten in its
    // place (chkToggle3=0 still follows chkEnabled10). An entry the file lacked, such as
    // chkToggle1, follows it within the same section.
    EXPECT_TRUE(
        saved.starts_with("; kept comment\r\n[Other]\r\nkey=value\r\n[RadioGroups]\r\ngrpFormat=1\r\n"
                          "[CheckBoxes]\r\nchkEnabled1=1\r\n"));
    EXPECT_NE(saved.find("chkEnabled10=1\r\nchkToggle3=0\r\nchkToggle1=0\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[ComboBoxes]\r\ncbSystem1=1\r\ncbCommand1=101\r\n"), std::string::npos);
}

// Restored values raise no change event: the line is built and copied once,
// after the whole file is applied.
TEST_F(MainWindow, RestoringTheFileBuildsTheLineOnce) {
    WriteFileBytes(iniPath,
                   "[CheckBoxes]\r\nchkEnabled1=1\r\n[MaskEditBoxes]\r\nmskDelay1=0100\r\nmskDelay2=0200\r\n"
                   "[RadioGroups]\r\ngrpFormat=1\r\n");
    // The spy is attached before Create, so copies made while loading are counted.
    QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    Create();
    EXPECT_EQ(copies.count(), 1);
}

// Bytes that are not UTF-8 show as replacement characters; a field the user
// left alone still writes back exactly the bytes it was read from.
TEST_F(MainWindow, TextsThatAreNotUtf8AreWrittenBackAsReadUnlessEdited) {
    // Bytes that are not valid UTF-8 in three entries. Only cbSystem2 is edited below, where it
    // becomes 7.
    WriteFileBytes(iniPath,
                   "[ComboBoxes]\r\ncbSystem1=\xFF\xFE\r\ncbCommand1=1\xC3\r\ncbSystem2=\xFF\r\n"
                   "[MaskEditBoxes]\r\nmskDelay1=\x80"
                   "25\r\n");
    TfrmMain& f = Create();
    Empty(f.cbSystem[1]);
    Type(Edit(f.cbSystem[1]), "7");
    form->DoDestroy();
    const std::string saved = ReadFileBytes(iniPath);
    // Each entry is checked byte for byte in the saved file; `entry` is a std::string copy of each
    // literal.
    for (const std::string entry : {"cbSystem1=\xFF\xFE\r\n", "cbCommand1=1\xC3\r\n", "cbSystem2=7\r\n",
                                    "mskDelay1=\x80"
                                    "25\r\n"})
        EXPECT_NE(saved.find(entry), std::string::npos) << entry;
}

TEST_F(MainWindow, ARestoredTextThatIsNoNumberShowsTheErrorAndTheWindowOpens) {
    // Row 2 is enabled with a command text that is not a number.
    WriteFileBytes(iniPath, "[CheckBoxes]\r\nchkEnabled2=1\r\n[ComboBoxes]\r\ncbCommand2=abc\r\n");
    TfrmMain& f = Create();
    // Exactly one box appears for the restored text. The row stays enabled, the text stays as
    // read, the memo stays empty and the window still shows.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"'abc' is not a valid integer value."});
    EXPECT_TRUE(f.chkEnabled[1]->Checked());
    EXPECT_EQ(f.cbCommand[1]->Text(), "abc");
    EXPECT_EQ(f.mmCode->Text(), "");
    EXPECT_TRUE(f.Visible());
}

TEST_F(MainWindow, AFailedSaveIsShown) {
    TfrmMain& f = Create();
    // A folder at the settings path makes the write in DoDestroy fail. The folder is removed
    // afterwards so later tests find no folder there.
    fs::create_directory(iniPath);  // TOVELKA.INI is a folder: cannot be written
    f.DoDestroy();
    fs::remove(iniPath);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Unable to write to " + iniPath + "."});
}

// The icon is drawn once the window is on the screen, not before it appears.
TEST_F(MainWindow, GetsItsIconOnceShown) {
    // Built without Create so the icon can be checked before the window is shown.
    form = std::make_unique<TfrmMain>();
    form->DoCreate();
    // Before Show, the window has the application's icon: no theme name and the same cache key.
    EXPECT_TRUE(form->Widget()->windowIcon().name().isEmpty() && form->Widget()->windowIcon().cacheKey() ==
                                                                    QApplication::windowIcon().cacheKey());
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    // qWaitFor polls until the window's icon differs from the application's.
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->Widget()->windowIcon().cacheKey() !=
                                                QApplication::windowIcon().cacheKey(); }));
    EXPECT_FALSE(form->Widget()->windowIcon().pixmap(32, 32).isNull());
}

// A change is saved a quiet while later, while the window still runs, so a
// lost display or a kill keeps it; each change restarts the wait.
TEST_F(MainWindow, AChangeIsSavedAQuietWhileLater) {
    TfrmMain& f = Create();
    Click(f.chkEnabled[0]->Widget());
    // The second change comes half a delay after the first. The next wait then reaches a delay
    // plus 100 ms after the first change, but only half a delay plus 100 ms after the second. If
    // the file is still missing, the second change restarted the wait.
    QTest::qWait(TfrmMain::SettingsSaveDelayMs / 2);
    Click(f.chkEnabled[1]->Widget());
    QTest::qWait(TfrmMain::SettingsSaveDelayMs / 2 + 100);
    EXPECT_FALSE(fs::exists(iniPath)) << "saved before the changes had stopped for a while";
    QTest::qWait(TfrmMain::SettingsSaveDelayMs);
    // Reads only an existing file; the empty string makes the next check fail and print what was
    // saved.
    const std::string saved = fs::exists(iniPath) ? ReadFileBytes(iniPath) : "";
    EXPECT_NE(saved.find("chkEnabled1=1\r\nchkEnabled2=1\r\n"), std::string::npos) << saved;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A save that fails meanwhile shows nothing: the end of the run says it once.
TEST_F(MainWindow, AFailingSaveWhileRunningShowsNoBox) {
    TfrmMain& f = Create();
    // With a folder at the path, the save during the run fails without a box. The single box comes
    // from DoDestroy.
    fs::create_directory(iniPath);
    Click(f.chkEnabled[0]->Widget());
    QTest::qWait(TfrmMain::SettingsSaveDelayMs + 300);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    f.DoDestroy();
    fs::remove(iniPath);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Unable to write to " + iniPath + "."});
}

// The place as an installed copy sees it, as if this test's folder were the
// install bin folder; as root, or as an owner of the folder, it may write there.
TSettingsPlaceFacts AsInstalled() {
    // The real query with AdminPaths emptied. The copy is then marked as installed, with both
    // places writable.
    TSettingsPlaceQuery query = SettingsPlaceQuery();
    query.AdminPaths.clear();
    TSettingsPlaceFacts facts = ObserveSettingsPlace(query);
    facts.Installed = true;
    facts.BesideWritable = facts.FolderWritable = true;
    return facts;
}

// The read-only file beside the executable gives the first start's values;
// from then on the user's own file under XDG_CONFIG_HOME is read and saved.
TEST_F(MainWindow, AnInstalledCopyKeepsTheSettingsInTheUsersFile) {
    const test::TTempFolder config;
    // Points the user configuration at a fresh folder; the user's file lives under
    // tovelka/TOVELKA.INI there.
    const test::TEnvironmentVariable configHome("XDG_CONFIG_HOME", config.Path().c_str());
    const std::string userPath = config.File("tovelka/TOVELKA.INI");
    const std::string defaults = "[CheckBoxes]\r\nchkEnabled2=1\r\n";
    WriteFileBytes(iniPath, defaults);
    // Like Create, but SettingsPlace is replaced before DoCreate, and the window is not activated.
    const auto start = [this] {
        form = std::make_unique<TfrmMain>();
        form->SettingsPlace = AsInstalled;
        form->DoCreate();
        form->Show();
        return form.get();
    };

    TfrmMain* f = start();
    // The first start takes its values from the file beside the executable. The save goes to the
    // user's file, leaving the file beside the executable unchanged.
    EXPECT_TRUE(f->chkEnabled[1]->Checked());
    Click(f->chkEnabled[2]->Widget());
    f->DoDestroy();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(iniPath), defaults);
    EXPECT_NE(ReadFileBytes(userPath).find("chkEnabled2=1\r\nchkEnabled3=1\r\n"), std::string::npos);

    // Once the user's file exists, a start and stop creates nothing beside the executable. The
    // next start reads only the user's file: row 2 is off, row 4 is on.
    WriteFileBytes(userPath, "[CheckBoxes]\r\nchkEnabled4=1\r\n");
    fs::remove(iniPath);
    f = start();
    f->DoDestroy();
    EXPECT_FALSE(fs::exists(iniPath)) << "an installed copy wrote beside its executable";
    f = start();
    EXPECT_FALSE(f->chkEnabled[1]->Checked());
    EXPECT_TRUE(f->chkEnabled[3]->Checked());
}

TEST_F(MainWindow, AnInstalledCopyThatCannotMakeTheUsersFolderSaysSo) {
    const test::TTempFolder config;
    WriteFileBytes(config.File("file"), "");
    // XDG_CONFIG_HOME names a regular file, so the user's folder cannot be made under it.
    const test::TEnvironmentVariable configHome("XDG_CONFIG_HOME", config.File("file").c_str());
    form = std::make_unique<TfrmMain>();
    form->SettingsPlace = AsInstalled;
    form->DoCreate();
    form->DoDestroy();
    // The box names the full user path, and the file itself stays empty.
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Unable to write to " + config.File("file/tovelka/TOVELKA.INI") + "."});
    EXPECT_EQ(ReadFileBytes(config.File("file")), "");
}

// A screen reader names each control by what it holds.
TEST_F(MainWindow, EveryControlHasAnAccessibleName) {
    TfrmMain& f = Create();
    std::vector<std::pair<QString, QString>> names{
        {"mmCode", "Generated code"},
        {"grpFormat", "Generated format"},
        {"btnSaveBinary", "Save as binary"},
        {"btnSaveASCII", "Save as ASCII"},
        {"btnExit", "Exit"},
        {"Label1", "System"},
        {"Label6", "Note: Generated code is automatically put onto the clipboard"}};
    // Every row's controls are named "Row n" followed by what they hold.
    for (int n = 1; n <= RowCount; ++n) {
        const QString row = QString("Row %1 ").arg(n), number = QString::number(n);
        names.insert(names.end(), {{"chkEnabled" + number, row + "enabled"},
                                   {"chkToggle" + number, row + "toggle bit"},
                                   {"cbSystem" + number, row + "system"},
                                   {"cbCommand" + number, row + "command"},
                                   {"mskDelay" + number, row + "delay in ms"}});
    }
    for (const auto& [objectName, name] : names) {
        auto* widget = f.Widget()->findChild<QWidget*>(objectName);
        ASSERT_NE(widget, nullptr) << objectName.toStdString();
        // The name checked is the one the accessibility interface reports for the widget, which is
        // what a screen reader reads.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << objectName.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name.toStdString());
    }
}

// Run also at double scale (window_tests_double_scale): the window keeps its
// designed place where that lies inside the screen, and otherwise all of it
// stays in view.
TEST_F(MainWindow, OpensInsideTheScreensAvailableArea) {
    TfrmMain& f = Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Widget()));
    // The available geometry leaves out areas the desktop reserves, such as panels.
    const QRect available = f.Widget()->screen()->availableGeometry();
    const QRect frame = f.Widget()->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // The designed frame at 199,69 sized 664x671 is required only when it fits in the available
    // area.
    if (available.contains(QRect(199, 69, 664, 671))) {
        EXPECT_EQ(frame, QRect(199, 69, 664, 671));
    }
}

}  // namespace
}  // namespace tovelka
