#include "modal_watcher.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "ui/vcl/form.h"
#include "ui/vcl/save_dialog.h"

#include <QFileDialog>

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
    EXPECT_EQ(preselected[1], QStringList{existing});
}

}  // namespace
}  // namespace tovelka
