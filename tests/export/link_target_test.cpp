#include "export/link_target.h"

#include "export/code_file.h"
#include "export/file_error.h"
#include "export/file_replacement.h"
#include "export/in_out_error.h"
#include "support/caught.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tovelka::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Root = 0;
constexpr uid_t Alice = 4242;
constexpr uid_t Bob = 4343;

struct RuleCase {
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    uid_t caller;
    bool follows;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << "folder " << std::oct << c.folderMode << std::dec << " of " << c.folderOwner << ", link of " << c.linkOwner
         << ", caller " << c.caller;
}

TEST(MayFollowLink, OnlyASharedStickyFolderRestrictsWhoseLinksAreFollowed) {
    const RuleCase cases[] = {
        // A sticky folder anyone may write to, such as /tmp.
        {01777, Root, Alice, Root, false},
        {01777, Alice, Alice, Root, true},  // the folder's owner made it
        {01777, Alice, Root, Root, true},   // the caller made it
        {01777, Alice, Bob, Root, false},
        {01777, Root, Alice, Alice, true},
        {01777, Root, Root, Alice, true},
        {01777, Bob, Root, Alice, false},
        // Only the sticky bit and writing by others count.
        {00777, Root, Alice, Root, true},
        {01775, Root, Alice, Root, true},
        {01002, Root, Alice, Root, false},
        {00002, Root, Alice, Root, true},
        {01000, Root, Alice, Root, true},
    };
    for (const RuleCase& c : cases) {
        struct stat link {};
        link.st_mode = S_IFLNK | 0777;
        link.st_uid = c.linkOwner;
        struct stat folder {};
        folder.st_mode = S_IFDIR | c.folderMode;
        folder.st_uid = c.folderOwner;
        EXPECT_EQ(MayFollowLink(link, folder, c.caller), c.follows) << testing::PrintToString(c);
    }
}

struct PlantedLinkCase {
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
};

void PrintTo(const PlantedLinkCase& c, std::ostream* out) {
    *out << "folder " << std::oct << c.folderMode << std::dec << " of " << c.folderOwner << ", link of " << c.linkOwner;
}

// A folder "shared" with the case's mode and owner holds the link "out.txt",
// which points to "target.txt" beside the folder and has the case's owner.
class TPlantedLink {
public:
    explicit TPlantedLink(const PlantedLinkCase& c) {
        fs::create_directory(Shared());
        EXPECT_EQ(::chown(Shared().c_str(), c.folderOwner, c.folderOwner), 0);
        EXPECT_EQ(::chmod(Shared().c_str(), c.folderMode), 0);
        WriteFileBytes(Target(), "old");
        fs::create_symlink("../target.txt", Link());
        EXPECT_EQ(::lchown(Link().c_str(), c.linkOwner, c.linkOwner), 0);
    }

    std::string Shared() const { return folder_.File("shared"); }
    std::string Link() const { return folder_.File("shared/out.txt"); }
    std::string Target() const { return folder_.File("target.txt"); }
    const TTempFolder& Folder() const { return folder_; }

    // Nothing written, nothing left beside the link or the target.
    void ExpectUntouched(const std::string& label) const {
        EXPECT_EQ(ReadFileBytes(Target()), "old") << label;
        EXPECT_TRUE(fs::is_symlink(Link())) << label;
        EXPECT_EQ(std::distance(fs::directory_iterator(Shared()), fs::directory_iterator()), 1) << label;
    }

private:
    TTempFolder folder_;
};

const PlantedLinkCase PlantedLinkCases[] = {
    {01777, Root, Alice, false},  // planted in /tmp by another user
    {01777, Alice, Alice, true},  // the link's owner owns the folder
    {01777, Alice, Root, true},   // the caller owns the link
    {01777, Alice, Bob, false},   // neither
    {00777, Root, Alice, true},   // not sticky
    {01775, Root, Alice, true},   // not writable by others
};

bool RunsAsRoot() {
    return ::geteuid() == Root;
}

// As the kernel does under fs.protected_symlinks, whatever that is set to
// on the machine running the test.
TEST(FollowLinks, ALinkInASharedStickyFolderIsFollowedOnlyForItsOwnerOrTheFolders) {
    if (!RunsAsRoot()) GTEST_SKIP() << "giving a link another owner needs root";
    for (const PlantedLinkCase& c : PlantedLinkCases) {
        const std::string label = testing::PrintToString(c);

        // A code file (the window's, --binary, --ascii and -o).
        {
            const TPlantedLink planted(c);
            const auto error = Caught<EInOutError>([&] {
                TCodeFile file(planted.Link());
                file.Write("new");
                file.Commit();
            });
            if (c.followed) {
                EXPECT_FALSE(error) << label;
                EXPECT_EQ(ReadFileBytes(planted.Target()), "new") << label;
                EXPECT_TRUE(fs::is_symlink(planted.Link())) << label;
            } else {
                ASSERT_TRUE(error) << label;
                EXPECT_EQ(error->ErrorCode, 5) << label;
                EXPECT_STREQ(error->what(), "File access denied") << label;
                EXPECT_EQ(error->Reason, "refused to follow the link '" + planted.Link() +
                                             "': in a sticky world-writable folder, only a link that belongs to "
                                             "the user or to the folder's owner is followed")
                    << label;
                planted.ExpectUntouched(label);
            }
        }

        // The settings file's replacement.
        {
            const TPlantedLink planted(c);
            const auto error = Caught<EFileError>([&] {
                TFileReplacement replacement(OpenWriteTarget(planted.Link()));
                replacement.Write("new");
                replacement.Commit();
            });
            EXPECT_EQ(!error, c.followed) << label;
            if (error) {
                EXPECT_EQ(error->Errno, EACCES) << label;
                planted.ExpectUntouched(label);
            }
        }
    }
}

// The rule holds for every link of a chain, not only the first.
TEST(FollowLinks, TheRuleHoldsForALinkFurtherAlongTheChain) {
    if (!RunsAsRoot()) GTEST_SKIP() << "giving a link another owner needs root";
    for (const PlantedLinkCase& c : {PlantedLinkCases[0], PlantedLinkCases[1]}) {
        const TPlantedLink planted(c);
        const std::string first = planted.Folder().File("first.txt");
        fs::create_symlink("shared/out.txt", first);
        const auto error = Caught<EFileError>([&] { FollowLinks(first); });
        EXPECT_EQ(!error, c.followed) << testing::PrintToString(c);
        if (error) {
            EXPECT_NE(error->Reason.find("'" + planted.Link() + "'"), std::string::npos) << error->Reason;
        } else {
            EXPECT_EQ(FollowLinks(first).Path, planted.Folder().File("shared/../target.txt"));
        }
    }
}

}  // namespace
}  // namespace tovelka::test
