/*
 * Tests where the settings are read from and saved to. ChooseSettingsFiles decides from a
 * TSettingsPlaceFacts alone, and a full table checks it. AdminSettingsPaths and UserSettingsPath
 * build the candidate paths from XDG_CONFIG_DIRS, XDG_CONFIG_HOME, HOME and the account's home.
 * ObserveSettingsPlace fills in the facts from the file system, with an access check and install
 * folders that a test can supply, and CreateSettingsFolders makes the folders a save needs. The
 * decision tests use fixed paths and never touch the disk, while the file-system tests work in a
 * temporary folder.
 */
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
#include <unistd.h>
#include <utility>
#include <vector>

namespace tovelka {

// Lets a failing expectation print the chosen files instead of raw bytes.
void PrintTo(const TSettingsFiles& files, std::ostream* out) {
    *out << "{read \"" << files.ReadPath << "\", save \"" << files.SavePath << "\", user's " << files.SavesToUserFile
         << "}";
}

namespace {

namespace fs = std::filesystem;
using test::TEnvironmentVariable;
using test::TTempFolder;
using test::WriteFileBytes;

// Fixed paths for the decision tests: flags in the facts say whether each file exists, and the
// results hand these paths back.
const std::string Beside = "/opt/tovelka/bin/TOVELKA.INI";
const std::string User = "/home/u/.config/tovelka/TOVELKA.INI";
const std::string Admin = "/etc/xdg/tovelka/TOVELKA.INI";

// Absent means there is no file beside the executable; Writable and ReadOnly both mean the file
// exists, and may or may not be written.
enum class TBeside { Absent, Writable, ReadOnly };
enum class TCopy { Portable, Installed };

// One row of the decision table: the test below turns the flags into facts, and expected holds the
// read path, the save path and whether the save goes to the user's file.
struct PlaceCase {
    TCopy copy;
    TBeside beside;
    bool folderWritable;
    bool userFileExists;
    bool adminFileExists;
    TSettingsFiles expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << (c.copy == TCopy::Installed ? "installed" : "portable") << ", beside "
         << (c.beside == TBeside::Absent ? "absent" : c.beside == TBeside::Writable ? "writable" : "read-only")
         << ", folder writable " << c.folderWritable << ", user's file " << c.userFileExists << ", admin's file "
         << c.adminFileExists;
}

// The five outcomes, where an empty read path means there is nothing to read.
const TSettingsFiles Portable{Beside, Beside, false};
const TSettingsFiles UsersOwn{User, User, true};
const TSettingsFiles FromBesideToUser{Beside, User, true};
const TSettingsFiles FromAdminToUser{Admin, User, true};
const TSettingsFiles NothingToUser{"", User, true};

constexpr TCopy P = TCopy::Portable, I = TCopy::Installed;

// A portable copy keeps Portable when the file beside it is writable, or when there is no such
// file and its folder is writable. Otherwise, and for every installed copy, the save goes to the
// user's file. The read then comes from the first that exists of the user's file, the
// administrator's file and the file beside the executable.
const PlaceCase PlaceCases[] = {
    // A portable copy stays beside itself wherever it can write there.
    {P, TBeside::Absent, true, false, false, Portable},
    {P, TBeside::Absent, true, true, true, Portable},
    {P, TBeside::Absent, false, false, false, NothingToUser},
    {P, TBeside::Absent, false, false, true, FromAdminToUser},
    {P, TBeside::Absent, false, true, true, UsersOwn},
    {P, TBeside::Writable, true, false, false, Portable},
    {P, TBeside::Writable, true, true, true, Portable},
    {P, TBeside::Writable, false, false, true, Portable},
    {P, TBeside::Writable, false, true, false, Portable},
    {P, TBeside::ReadOnly, true, false, false, FromBesideToUser},
    {P, TBeside::ReadOnly, true, false, true, FromAdminToUser},
    {P, TBeside::ReadOnly, true, true, false, UsersOwn},
    {P, TBeside::ReadOnly, false, false, false, FromBesideToUser},
    {P, TBeside::ReadOnly, false, true, true, UsersOwn},
    // An installed copy never saves beside itself, even where it may (root).
    {I, TBeside::Absent, true, false, false, NothingToUser},
    {I, TBeside::Absent, false, false, false, NothingToUser},
    {I, TBeside::Absent, true, false, true, FromAdminToUser},
    {I, TBeside::Absent, true, true, true, UsersOwn},
    {I, TBeside::Writable, true, false, false, FromBesideToUser},
    {I, TBeside::Writable, true, false, true, FromAdminToUser},
    {I, TBeside::Writable, true, true, false, UsersOwn},
    {I, TBeside::ReadOnly, false, false, false, FromBesideToUser},
    {I, TBeside::ReadOnly, false, false, true, FromAdminToUser},
    {I, TBeside::ReadOnly, false, true, true, UsersOwn},
};

class SettingsPlaceRule : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlaceRule, PortableWhereItCanWriteInstalledAlwaysTheUsersFile) {
    const PlaceCase& c = GetParam();
    TSettingsPlaceFacts facts;
    facts.BesidePath = Beside;
    facts.UserPath = User;
    // An empty AdminPath means there is no administrator's file.
    facts.AdminPath = c.adminFileExists ? Admin : "";
    facts.Installed = c.copy == TCopy::Installed;
    // ReadOnly still sets BesideExists; only Writable sets BesideWritable.
    facts.BesideExists = c.beside != TBeside::Absent;
    facts.BesideWritable = c.beside == TBeside::Writable;
    facts.FolderWritable = c.folderWritable;
    facts.UserFileExists = c.userFileExists;
    EXPECT_EQ(ChooseSettingsFiles(facts), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Places, SettingsPlaceRule, ::testing::ValuesIn(PlaceCases));

struct NoHomeCase {
    TCopy copy;
    bool besideExists;
    bool adminFileExists;
    TSettingsFiles expected;
};

// Without a home folder a portable copy's failed save names the place beside
// the executable; an installed copy has no place to save at all.
TEST(ChooseSettingsFiles, WithoutAHomeFolder) {
    // Without a home folder UserPath stays empty, so no case may save to the user's file. A
    // portable copy keeps Portable even with nothing marked writable. An installed copy reads the
    // administrator's file before the one beside it, and saves nowhere.
    const NoHomeCase cases[] = {
        {P, true, false, Portable},
        {P, false, true, Portable},
        {I, false, false, {"", "", false}},
        {I, true, false, {Beside, "", false}},
        {I, true, true, {Admin, "", false}},
    };
    // A plain loop, so the streamed message names the failing case.
    for (const NoHomeCase& c : cases) {
        TSettingsPlaceFacts facts;
        facts.BesidePath = Beside;
        facts.AdminPath = c.adminFileExists ? Admin : "";
        facts.Installed = c.copy == TCopy::Installed;
        facts.BesideExists = c.besideExists;
        EXPECT_EQ(ChooseSettingsFiles(facts), c.expected)
            << "installed " << facts.Installed << ", beside " << c.besideExists << ", admin " << c.adminFileExists;
    }
}

struct AdminPathCase {
    const char* name;
    const char* xdgConfigDirs;
    std::vector<std::string> expected;
};

// Each absolute XDG_CONFIG_DIRS entry gives one candidate, in the order given, with a trailing
// slash dropped; empty and relative entries are skipped. When nothing absolute remains, /etc/xdg
// is used, as for an unset or empty variable. The root "/" gives /tovelka/TOVELKA.INI, with no
// doubled slash.
const AdminPathCase AdminPathCases[] = {
    {"Unset", nullptr, {"/etc/xdg/tovelka/TOVELKA.INI"}},
    {"Empty", "", {"/etc/xdg/tovelka/TOVELKA.INI"}},
    {"One", "/opt/cfg/", {"/opt/cfg/tovelka/TOVELKA.INI"}},
    {"InOrder", "/a:/b", {"/a/tovelka/TOVELKA.INI", "/b/tovelka/TOVELKA.INI"}},
    {"RelativeAndEmptyPartsLeftOut", "rel::/b:", {"/b/tovelka/TOVELKA.INI"}},
    {"OnlyRelative", "rel:other", {"/etc/xdg/tovelka/TOVELKA.INI"}},
    {"TheRoot", "/", {"/tovelka/TOVELKA.INI"}},
};

class AdminSettingsPathRule : public ::testing::TestWithParam<AdminPathCase> {};

TEST_P(AdminSettingsPathRule, FollowsXdgConfigDirs) {
    const AdminPathCase& c = GetParam();
    EXPECT_EQ(AdminSettingsPaths(c.xdgConfigDirs), c.expected);
}

// The name function makes a failure read as, for example,
// Environments/AdminSettingsPathRule.FollowsXdgConfigDirs/InOrder.
INSTANTIATE_TEST_SUITE_P(Environments, AdminSettingsPathRule, ::testing::ValuesIn(AdminPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UserPathCase {
    const char* name;
    const char* xdgConfigHome;
    const char* home;
    std::string accountHome;
    std::string expected;
};

// The path comes from an absolute XDG_CONFIG_HOME with its trailing slashes trimmed; failing that,
// from HOME/.config when HOME is absolute; failing that, from the account's home. With none of
// these the path is empty, and a relative or empty value is passed over as if unset.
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

// The permission bits, with set-id and sticky included, so 0700 compares exactly; a failed stat is
// reported with its path.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(CreateSettingsFolders, MakesTheMissingFoldersPrivateAndLeavesTheOthers) {
    const TTempFolder folder;
    fs::create_directory(folder.File("config"));
    fs::permissions(folder.File("config"), fs::perms(0755));
    // Only folders are created, never the file. The existing parent keeps its 0755, and each new
    // folder is made 0700.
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
    // A file where a folder must go gives the same error as a failed save, with the full settings
    // path, and the file is left as it was.
    EXPECT_THROW_MSG(CreateSettingsFolders(path), EIniFileException, "Unable to write to " + path);
    EXPECT_EQ(test::ReadFileBytes(folder.File("config")), "a file");
}

// A query with only the two paths set; MayAccess, the install folders and the administrator's
// paths keep their defaults.
TSettingsPlaceQuery QueryFor(std::string besidePath, std::string userPath) {
    TSettingsPlaceQuery query;
    query.BesidePath = std::move(besidePath);
    query.UserPath = std::move(userPath);
    return query;
}

// What root can observe: permissions never refuse it, but a folder that is
// a file takes nothing.
TEST(ObserveSettingsPlace, SeesTheFilesAndWhetherTheFolderTakesOne) {
    const TTempFolder folder;
    const std::string user = folder.File("user.ini");
    WriteFileBytes(user, "");
    WriteFileBytes(folder.File("TOVELKA.INI"), "");
    WriteFileBytes(folder.File("file"), "");

    // Files this test created are writable, and so is their folder. With no install folders given
    // the copy is not installed, so both read and save use the file beside it.
    const TSettingsPlaceFacts present = ObserveSettingsPlace(QueryFor(folder.File("TOVELKA.INI"), user));
    EXPECT_TRUE(present.BesideExists && present.BesideWritable && present.FolderWritable && present.UserFileExists);
    EXPECT_FALSE(present.Installed);
    EXPECT_EQ(ChooseSettingsFiles(present), (TSettingsFiles{folder.File("TOVELKA.INI"), folder.File("TOVELKA.INI")}));

    // The beside path lies under a regular file, so no such file can exist and its folder takes
    // nothing; the read path is empty and the save goes to the user's path.
    const TSettingsPlaceFacts noFolder =
        ObserveSettingsPlace(QueryFor(folder.File("file/TOVELKA.INI"), folder.File("none")));
    EXPECT_FALSE(noFolder.BesideExists || noFolder.BesideWritable || noFolder.FolderWritable ||
                 noFolder.UserFileExists);
    EXPECT_EQ(ChooseSettingsFiles(noFolder), (TSettingsFiles{"", folder.File("none"), true}));

    // Empty paths report nothing at all, not even installed.
    const TSettingsPlaceFacts unknown = ObserveSettingsPlace(QueryFor("", ""));
    EXPECT_FALSE(unknown.BesideExists || unknown.BesideWritable || unknown.FolderWritable || unknown.UserFileExists ||
                 unknown.Installed);
}

// The permission check stands in for a read-only folder and file, which
// root would never see refused.
TEST(ObserveSettingsPlace, AsksTheAccessCheckForTheFileAndTheFolder) {
    const TTempFolder folder;
    WriteFileBytes(folder.File("TOVELKA.INI"), "");
    std::vector<std::pair<std::string, int>> asked;
    TSettingsPlaceQuery query = QueryFor(folder.File("TOVELKA.INI"), folder.File("user.ini"));
    // Records each question and refuses every one, as for a read-only file and folder. The
    // expected list fixes the order: write access to the file first, then write and search access
    // to its folder.
    query.MayAccess = [&asked](const std::string& path, int mode) {
        asked.emplace_back(path, mode);
        return false;
    };
    const TSettingsPlaceFacts readOnly = ObserveSettingsPlace(query);
    EXPECT_TRUE(readOnly.BesideExists);
    EXPECT_FALSE(readOnly.BesideWritable || readOnly.FolderWritable);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{folder.File("TOVELKA.INI"), W_OK},
                                                               {folder.Path(), W_OK | X_OK}}));
    // The existing but unwritable file is still read, and the save moves to the user's file.
    EXPECT_EQ(ChooseSettingsFiles(readOnly),
              (TSettingsFiles{folder.File("TOVELKA.INI"), folder.File("user.ini"), true}));
}

// Installed means the executable's folder is the install bin folder, by
// real path: a link to it counts, a copy elsewhere does not.
TEST(ObserveSettingsPlace, InstalledWhenTheFolderIsTheInstallBinFolder) {
    const TTempFolder folder;
    fs::create_directories(folder.File("usr/bin"));
    fs::create_directories(folder.File("build"));
    // bin is a relative link to usr/bin inside the temporary folder, so both resolve to the same
    // real folder.
    fs::create_directory_symlink("usr/bin", folder.File("bin"));
    struct Case {
        std::string besideFolder;
        std::vector<std::string> installFolders;
        bool installed;
    };
    // Folders match once resolved. The link and a trailing slash still match, and any entry of the
    // list may match. A parent folder or an empty list does not match, and a folder that does not
    // exist matches nothing, even its own name.
    const Case cases[] = {
        {"usr/bin", {"usr/bin"}, true},
        {"bin", {"usr/bin"}, true},
        {"usr/bin", {"bin/"}, true},
        {"usr/bin", {"none", "usr/bin"}, true},
        {"build", {"usr/bin"}, false},
        {"usr", {"usr/bin"}, false},
        {"usr/bin", {}, false},
        {"none", {"none"}, false},
    };
    for (const Case& c : cases) {
        TSettingsPlaceQuery query = QueryFor(folder.File(c.besideFolder + "/TOVELKA.INI"), folder.File("user.ini"));
        for (const std::string& installFolder : c.installFolders)
            query.InstallBinFolders.push_back(folder.File(installFolder));
        EXPECT_EQ(ObserveSettingsPlace(query).Installed, c.installed) << c.besideFolder;
    }
}

TEST(ObserveSettingsPlace, TakesTheFirstAdministratorsFileThatExists) {
    const TTempFolder folder;
    WriteFileBytes(folder.File("second.ini"), "");
    WriteFileBytes(folder.File("third.ini"), "");
    TSettingsPlaceQuery query = QueryFor(folder.File("TOVELKA.INI"), folder.File("user.ini"));
    query.AdminPaths = {folder.File("first.ini"), folder.File("second.ini"), folder.File("third.ini")};
    // first.ini does not exist, so second.ini is chosen as the first that does, even though
    // third.ini exists too; with no existing candidate the path is empty.
    EXPECT_EQ(ObserveSettingsPlace(query).AdminPath, folder.File("second.ini"));
    query.AdminPaths = {folder.File("first.ini")};
    EXPECT_EQ(ObserveSettingsPlace(query).AdminPath, "");
}

TEST(ObserveSettingsPlace, LooksBesideThisExecutableAndUnderXdgConfigHome) {
    const TTempFolder folder;
    // ObserveSettingsPlace without arguments builds its paths from these variables: the user's
    // file under XDG_CONFIG_HOME and the administrator's under XDG_CONFIG_DIRS, where the file
    // made below is found.
    const TEnvironmentVariable config("XDG_CONFIG_HOME", folder.Path().c_str());
    const TEnvironmentVariable dirs("XDG_CONFIG_DIRS", folder.File("admin").c_str());
    fs::create_directories(folder.File("admin/tovelka"));
    WriteFileBytes(folder.File("admin/tovelka/TOVELKA.INI"), "");
    const TSettingsPlaceFacts facts = ObserveSettingsPlace();
    // The beside path is the same one SettingsFilePath gives.
    EXPECT_EQ(facts.BesidePath, SettingsFilePath());
    EXPECT_EQ(facts.UserPath, folder.File("tovelka/TOVELKA.INI"));
    EXPECT_EQ(facts.AdminPath, folder.File("admin/tovelka/TOVELKA.INI"));
    EXPECT_FALSE(facts.UserFileExists);
    EXPECT_FALSE(facts.Installed);  // a test runs from its build folder
}

}  // namespace
}  // namespace tovelka
