#include "settings/settings_location.h"

#include "settings/ini_file_exception.h"
#include "settings/settings_store.h"
#include "support/environment_variable.h"
#include "support/expect_throw_msg.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sys/stat.h>

namespace tovelka {

void PrintTo(const TSettingsFiles& files, std::ostream* out) {
    *out << "{read \"" << files.ReadPath << "\", save \"" << files.SavePath << "\", user's " << files.SavesToUserFile
         << "}";
}

namespace {

namespace fs = std::filesystem;
using test::TEnvironmentVariable;
using test::TTempFolder;
using test::WriteFileBytes;

const std::string Beside = "/opt/tovelka/bin/TOVELKA.INI";
const std::string User = "/home/u/.config/tovelka/TOVELKA.INI";

enum class TBeside { Absent, Writable, ReadOnly };

struct PlaceCase {
    TBeside beside;
    bool folderWritable;
    bool userFileExists;
    TSettingsFiles expected;
};

const TSettingsFiles Portable{Beside, Beside, false};
const TSettingsFiles UsersOwn{User, User, true};
const TSettingsFiles FromBesideToUser{Beside, User, true};
const TSettingsFiles NothingToUser{"", User, true};

const PlaceCase PlaceCases[] = {
    {TBeside::Absent, true, false, Portable},
    {TBeside::Absent, true, true, Portable},
    {TBeside::Absent, false, false, NothingToUser},
    {TBeside::Absent, false, true, UsersOwn},
    {TBeside::Writable, true, false, Portable},
    {TBeside::Writable, true, true, Portable},
    {TBeside::Writable, false, false, Portable},
    {TBeside::Writable, false, true, Portable},
    {TBeside::ReadOnly, true, false, FromBesideToUser},
    {TBeside::ReadOnly, true, true, UsersOwn},
    {TBeside::ReadOnly, false, false, FromBesideToUser},
    {TBeside::ReadOnly, false, true, UsersOwn},
};

TEST(ChooseSettingsFiles, PortableWhereItCanWriteElseTheUsersFile) {
    for (const PlaceCase& c : PlaceCases) {
        TSettingsPlaceFacts facts;
        facts.BesidePath = Beside;
        facts.UserPath = User;
        facts.BesideExists = c.beside != TBeside::Absent;
        facts.BesideWritable = c.beside == TBeside::Writable;
        facts.FolderWritable = c.folderWritable;
        facts.UserFileExists = c.userFileExists;
        EXPECT_EQ(ChooseSettingsFiles(facts), c.expected)
            << "beside " << static_cast<int>(c.beside) << ", folder writable " << c.folderWritable << ", user's file "
            << c.userFileExists;
    }
}

TEST(ChooseSettingsFiles, WithoutAHomeFolderAFailedSaveNamesThePlaceBesideTheExecutable) {
    TSettingsPlaceFacts facts;
    facts.BesidePath = Beside;
    facts.BesideExists = true;
    EXPECT_EQ(ChooseSettingsFiles(facts), Portable);
}

struct UserPathCase {
    const char* name;
    const char* xdgConfigHome;
    const char* home;
    std::string accountHome;
    std::string expected;
};

const UserPathCase UserPathCases[] = {
    {"XdgAbsolute", "/x/cfg", "/home/u", "", "/x/cfg/tovelka/TOVELKA.INI"},
    {"XdgTrailingSlashes", "/x/cfg//", "/home/u", "", "/x/cfg/tovelka/TOVELKA.INI"},
    {"XdgRelative", "cfg", "/home/u", "", "/home/u/.config/tovelka/TOVELKA.INI"},
    {"XdgEmpty", "", "/home/u", "", "/home/u/.config/tovelka/TOVELKA.INI"},
    {"XdgUnset", nullptr, "/home/u/", "", "/home/u/.config/tovelka/TOVELKA.INI"},
    {"XdgWithoutAnyHome", "/x/cfg", nullptr, "", "/x/cfg/tovelka/TOVELKA.INI"},
    {"HomeUnset", nullptr, nullptr, "/home/acct", "/home/acct/.config/tovelka/TOVELKA.INI"},
    {"HomeEmpty", nullptr, "", "/home/acct", "/home/acct/.config/tovelka/TOVELKA.INI"},
    {"HomeRelative", nullptr, "u", "/home/acct", "/home/acct/.config/tovelka/TOVELKA.INI"},
    {"HomeIsTheRoot", nullptr, "/", "", "/.config/tovelka/TOVELKA.INI"},
    {"NoHomeAtAll", nullptr, nullptr, "", ""},
};

class UserSettingsPathRule : public ::testing::TestWithParam<UserPathCase> {};

TEST_P(UserSettingsPathRule, FollowsXdgConfigHomeThenHome) {
    const UserPathCase& c = GetParam();
    EXPECT_EQ(UserSettingsPath(c.xdgConfigHome, c.home, c.accountHome), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, UserSettingsPathRule, ::testing::ValuesIn(UserPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(CreateSettingsFolders, MakesTheMissingFoldersPrivateAndLeavesTheOthers) {
    const TTempFolder folder;
    fs::create_directory(folder.File("config"));
    fs::permissions(folder.File("config"), fs::perms(0755));
    CreateSettingsFolders(folder.File("config/a/tovelka/TOVELKA.INI"));
    EXPECT_EQ(ModeOf(folder.File("config")), 0755u);
    EXPECT_EQ(ModeOf(folder.File("config/a")), 0700u);
    EXPECT_EQ(ModeOf(folder.File("config/a/tovelka")), 0700u);
    EXPECT_FALSE(fs::exists(folder.File("config/a/tovelka/TOVELKA.INI")));
}

TEST(CreateSettingsFolders, AFileInTheWayIsTheSavesError) {
    const TTempFolder folder;
    WriteFileBytes(folder.File("config"), "a file");
    const std::string path = folder.File("config/tovelka/TOVELKA.INI");
    EXPECT_THROW_MSG(CreateSettingsFolders(path), EIniFileException, "Unable to write to " + path);
    EXPECT_EQ(test::ReadFileBytes(folder.File("config")), "a file");
}

// What root can observe: permissions never refuse it, but a folder that is
// a file takes nothing.
TEST(ObserveSettingsPlace, SeesTheFilesAndWhetherTheFolderTakesOne) {
    const TTempFolder folder;
    const std::string user = folder.File("user.ini");
    WriteFileBytes(user, "");
    WriteFileBytes(folder.File("TOVELKA.INI"), "");
    WriteFileBytes(folder.File("file"), "");

    const TSettingsPlaceFacts present = ObserveSettingsPlace(folder.File("TOVELKA.INI"), user);
    EXPECT_TRUE(present.BesideExists && present.BesideWritable && present.FolderWritable && present.UserFileExists);
    EXPECT_EQ(ChooseSettingsFiles(present), (TSettingsFiles{folder.File("TOVELKA.INI"), folder.File("TOVELKA.INI")}));

    const TSettingsPlaceFacts noFolder = ObserveSettingsPlace(folder.File("file/TOVELKA.INI"), folder.File("none"));
    EXPECT_FALSE(noFolder.BesideExists || noFolder.BesideWritable || noFolder.FolderWritable ||
                 noFolder.UserFileExists);
    EXPECT_EQ(ChooseSettingsFiles(noFolder), (TSettingsFiles{"", folder.File("none"), true}));

    const TSettingsPlaceFacts unknown = ObserveSettingsPlace("", "");
    EXPECT_FALSE(unknown.BesideExists || unknown.BesideWritable || unknown.FolderWritable || unknown.UserFileExists);
}

TEST(ObserveSettingsPlace, LooksBesideThisExecutableAndUnderXdgConfigHome) {
    const TTempFolder folder;
    const TEnvironmentVariable config("XDG_CONFIG_HOME", folder.Path().c_str());
    const TSettingsPlaceFacts facts = ObserveSettingsPlace();
    EXPECT_EQ(facts.BesidePath, SettingsFilePath());
    EXPECT_EQ(facts.UserPath, folder.File("tovelka/TOVELKA.INI"));
    EXPECT_FALSE(facts.UserFileExists);
}

}  // namespace
}  // namespace tovelka
