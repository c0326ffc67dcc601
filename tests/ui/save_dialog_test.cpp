/*
 * Checks TSaveDialog in two modes. With a path provider set, Execute asks the provider, passing
 * the last chosen path, and shows no window. Without one, it opens a real QFileDialog, which a
 * TModalWatcher inspects for its options and then accepts or rejects. Further cases check that the
 * dialog stays responsive on folders whose entries would block a reader. They also check that
 * TPlainIconProvider names entries from stat information. A rejected run returns false and keeps
 * the earlier FileName.
 */
#include "modal_watcher.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "ui/vcl/form.h"
#include "ui/vcl/plain_icon_provider.h"
#include "ui/vcl/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <utility>

#include <gtest/gtest.h>

namespace tovelka {
namespace {

class SaveDialogTest : public testing::Test {
protected:
    TForm form;
    TSaveDialog* dialog = form.CreateComponent<TSaveDialog>("SaveDialog1");
};

TEST_F(SaveDialogTest, AProviderStandsInForTheDialog) {
    std::vector<std::string> offered;
    // An empty optional acts as a cancel: Execute returns false and FileName keeps the last chosen
    // path.
    std::optional<std::string> answer = "/tmp/first.bin";
    dialog->SetPathProvider([&](const std::string& last) {
        offered.push_back(last);
        return answer;
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "/tmp/first.bin");
    answer.reset();
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "/tmp/first.bin");
    // The provider receives "" the first time and the chosen path after that.
    EXPECT_EQ(offered, (std::vector<std::string>{"", "/tmp/first.bin"}));
}

// The real dialog: no title or filter of its own, no question before an
// existing file is replaced, opening with the path chosen last.
TEST_F(SaveDialogTest, TheRealDialogRemembersTheChosenPath) {
    const test::TTempFolder folder;
    const QString existing = QString::fromStdString(folder.File("code.bin"));
    test::WriteFileBytes(existing.toStdString(), "old");

    std::vector<QStringList> preselected;
    bool accept = true;
    // Runs inside each real dialog's loop. Its ASSERT_NE returns from the callback only, so a
    // wrong window type fails the test without closing that window.
    test::TModalWatcher watcher([&](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fileDialog, nullptr);
        EXPECT_TRUE(fileDialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(fileDialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(fileDialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(fileDialog->defaultSuffix().isEmpty());
        preselected.push_back(fileDialog->selectedFiles());
        if (accept) {
            fileDialog->selectFile(existing);
            static_cast<QDialog*>(fileDialog)->accept();
        } else {
            fileDialog->reject();
        }
    });

    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), existing.toStdString());
    accept = false;
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), existing.toStdString());
    ASSERT_EQ(preselected.size(), 2u);
    // Two dialogs opened, and the second started with the file accepted in the first already
    // selected.
    EXPECT_EQ(preselected[1], QStringList{existing});
}

// Folders whose entries block a reader: a FIFO with no writer, /proc (as
// root /proc/kmsg waits for the kernel's next message). The dialog lists
// them while its loop keeps running, and a quit request still ends it.
TEST_F(SaveDialogTest, TheRealDialogOpensAnyFolderWithoutReadingItsEntries) {
    const test::TTempFolder folder;
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
    for (const std::string& last : {folder.File("pipe"), std::string("/proc/kmsg"), std::string("/proc/")}) {
        SCOPED_TRACE(last);
        // A provider run sets the remembered path. Clearing the provider then makes the next
        // Execute open the real dialog at that path.
        dialog->SetPathProvider([&last](const std::string&) { return last; });
        ASSERT_TRUE(dialog->Execute());
        dialog->SetPathProvider(nullptr);

        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        // During the callback's 500 ms wait, a 20 ms ticker should fire about 25 times. Fewer than
        // 5 ticks means the dialog's loop was stalled reading entries.
        ticker.start(20);
        test::TModalWatcher watcher([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(fileDialog, nullptr);
            EXPECT_NE(dynamic_cast<const TPlainIconProvider*>(fileDialog->iconProvider()), nullptr);
            QTest::qWait(500);
            fileDialog->reject();
        });
        EXPECT_FALSE(dialog->Execute());
        EXPECT_GE(ticks, 5) << "the dialog's loop stood still";
    }
}

// What the icons and type names are made of: stat alone, never the contents.
TEST(PlainIconProvider, NamesEntriesByWhatStatTells) {
    const test::TTempFolder folder;
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
    test::WriteFileBytes(folder.File("code.bin"), "");
    test::WriteFileBytes(folder.File("code"), "");
    const TPlainIconProvider icons;
    // A FIFO and /proc/kmsg are typed "File" like a file with no extension. "code.bin" gets its
    // suffix, a folder is "Folder", and the root is "Drive".
    const std::pair<std::string, QString> cases[] = {
        {folder.File("pipe"), "File"},   {folder.File("code"), "File"}, {folder.File("code.bin"), "bin File"},
        {folder.Path(), "Folder"},       {"/", "Drive"},                {"/proc/kmsg", "File"},
    };
    for (const auto& [path, type] : cases) {
        const QFileInfo info(QString::fromStdString(path));
        EXPECT_EQ(icons.type(info), type) << path;
        // An icon may be null only when the generic File icon is null as well.
        EXPECT_FALSE(icons.icon(info).isNull() && !icons.icon(QFileIconProvider::File).isNull()) << path;
    }
}

}  // namespace
}  // namespace tovelka
