/*
 * Decides where the settings file is read from and written to: beside the executable, in the
 * user's XDG config folder, or from an admin copy found along XDG_CONFIG_DIRS. SettingsPlaceQuery
 * gathers the candidate paths from the environment and from the folders fixed at configure time.
 * ObserveSettingsPlace checks the file system for each of them: whether it exists, whether it can
 * be written, and whether the executable's folder is an install folder. ChooseSettingsFiles then
 * decides from those facts alone, so the choice can be tested without touching files.
 * CreateSettingsFolders makes any folders missing on a file's path.
 */
#include "settings/settings_location.h"

#include "settings/ini_file_exception.h"
#include "settings/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tovelka {
namespace {

// A null pointer and a relative path both count as not absolute, so an unset or relative
// environment variable is ignored.
bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// A lone "/" is kept: "///" becomes "/", and "/home/u//" becomes "/home/u".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// At the root this gives "/name" rather than "//name".
std::string Below(const std::string& folder, std::string_view name) {
    return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// "/etc/x.ini" gives "/etc", "/x.ini" gives "/", and "x.ini" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The account's home folder from the user database; empty when it has none.
std::string AccountHome() {
    // getpwuid returns nullptr for an account missing from the database, and that is checked
    // before pw_dir is read.
    const passwd* account = getpwuid(getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

bool Exists(const std::string& path) {
    struct stat status {};
    // An empty path counts as missing without calling stat.
    return !path.empty() && stat(path.c_str(), &status) == 0;
}

// Asked with the effective ids, as the save's open() will be judged.
bool MayAccessAsThisProcess(const std::string& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// The path with every link and "." or ".." resolved; empty when it does not exist.
std::string RealPath(const std::string& path) {
    if (path.empty()) return {};
    // realpath writes at most PATH_MAX bytes into the buffer it is given.
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Every colon splits, so "a::b" gives "a", "", "b", and an empty list gives one empty part;
// callers drop the parts they cannot use.
std::vector<std::string> SplitAtColons(std::string_view list) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = list.find(':', start);
        // When no colon is left, colon - start overflows to a huge count, and substr clamps it to
        // the end of the list.
        parts.emplace_back(list.substr(start, colon - start));
        if (colon == std::string_view::npos) return parts;
        start = colon + 1;
    }
}

// Fixed when the program is configured: the folder the install puts the
// executable in (and the one the Debian package does), colon-separated.
#ifndef TOVELKA_INSTALL_BINDIRS
#define TOVELKA_INSTALL_BINDIRS ""
#endif

bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

TSettingsFiles ChooseSettingsFiles(const TSettingsPlaceFacts& facts) {
    // A copy outside the install folders is portable when it can write beside itself: to the
    // existing file if there is one, otherwise to its folder. A portable copy, or one with no user
    // path, uses the beside path for both paths with the flag false.
    if (!facts.Installed) {
        const bool portable = facts.BesideExists ? facts.BesideWritable : facts.FolderWritable;
        if (portable || facts.UserPath.empty()) return {facts.BesidePath, facts.BesidePath, false};
    }
    // When an admin copy was found it gives the starting values; otherwise the beside file does if
    // it exists; otherwise AdminPath, which is then empty.
    const std::string& startingValues = !facts.AdminPath.empty() ? facts.AdminPath
                                        : facts.BesideExists     ? facts.BesidePath
                                                                 : facts.AdminPath;
    // Only an installed copy gets here without a user path.
    if (facts.UserPath.empty()) return {startingValues, "", false};
    // The user's own file is read once it exists; until then the starting values are read, while
    // the second path is still the user path.
    return {facts.UserFileExists ? facts.UserPath : startingValues, facts.UserPath, true};
}

std::string UserSettingsPath(const char* xdgConfigHome, const char* home, const std::string& accountHome) {
    std::string config;
    // An absolute XDG_CONFIG_HOME wins; otherwise .config below HOME or the account's home. For
    // example, HOME=/home/u/ with XDG_CONFIG_HOME unset gives /home/u/.config/tovelka/ plus
    // SettingsFileName.
    if (IsAbsolute(xdgConfigHome)) {
        config = WithoutTrailingSlashes(xdgConfigHome);
    } else {
        const char* homeFolder = IsAbsolute(home)                  ? home
                                 : IsAbsolute(accountHome.c_str()) ? accountHome.c_str()
                                                                   : nullptr;
        // With no absolute home this returns an empty path, which ChooseSettingsFiles takes as
        // having no user path.
        if (homeFolder == nullptr) return {};
        config = Below(WithoutTrailingSlashes(homeFolder), ".config");
    }
    return Below(Below(config, "tovelka"), SettingsFileName);
}

std::string UserSettingsPath() {
    const char* home = std::getenv("HOME");
    // The user database is asked only when HOME is not absolute.
    return UserSettingsPath(std::getenv("XDG_CONFIG_HOME"), home, IsAbsolute(home) ? std::string() : AccountHome());
}

std::vector<std::string> AdminSettingsPaths(const char* xdgConfigDirs) {
    std::vector<std::string> paths;
    if (xdgConfigDirs != nullptr) {
        // Relative entries are dropped, and each absolute folder gives
        // folder/tovelka/SettingsFileName, in the list's order.
        for (const std::string& folder : SplitAtColons(xdgConfigDirs))
            if (IsAbsolute(folder.c_str()))
                paths.push_back(Below(Below(WithoutTrailingSlashes(folder), "tovelka"), SettingsFileName));
    }
    // Falls back to /etc/xdg when the variable is unset or has no absolute entry.
    if (paths.empty()) paths.push_back(Below("/etc/xdg/tovelka", SettingsFileName));
    return paths;
}

TSettingsPlaceQuery SettingsPlaceQuery() {
    TSettingsPlaceQuery query;
    // When SettingsFilePath throws, BesidePath stays empty, so nothing beside the executable
    // exists or can be written.
    try {
        query.BesidePath = SettingsFilePath();
    } catch (const std::runtime_error&) {
        // Without its own path the program still has the user's file.
    }
    query.UserPath = UserSettingsPath();
    query.AdminPaths = AdminSettingsPaths(std::getenv("XDG_CONFIG_DIRS"));
    // Empty parts are dropped, so the default empty definition yields no install folders and no
    // copy counts as installed.
    for (std::string& folder : SplitAtColons(TOVELKA_INSTALL_BINDIRS))
        if (!folder.empty()) query.InstallBinFolders.push_back(std::move(folder));
    return query;
}

TSettingsPlaceFacts ObserveSettingsPlace(const TSettingsPlaceQuery& query) {
    // A query may bring its own access check; without one the check uses the process's effective
    // ids.
    const TAccessCheck& mayAccess = query.MayAccess ? query.MayAccess : TAccessCheck(MayAccessAsThisProcess);
    TSettingsPlaceFacts facts;
    facts.BesidePath = query.BesidePath;
    facts.UserPath = query.UserPath;
    facts.BesideExists = Exists(facts.BesidePath);
    facts.BesideWritable = facts.BesideExists && mayAccess(facts.BesidePath, W_OK);
    if (!facts.BesidePath.empty()) {
        const std::string folder = FolderOf(facts.BesidePath);
        // Creating a file in the folder needs both write and search permission on it.
        facts.FolderWritable = IsFolder(folder) && mayAccess(folder, W_OK | X_OK);
        const std::string realFolder = RealPath(folder);
        for (const std::string& installFolder : query.InstallBinFolders)
            facts.Installed = facts.Installed || (!realFolder.empty() && RealPath(installFolder) == realFolder);
    }
    facts.UserFileExists = Exists(facts.UserPath);
    // The first admin path that exists wins, and none leaves AdminPath empty.
    for (const std::string& adminPath : query.AdminPaths) {
        if (!Exists(adminPath)) continue;
        facts.AdminPath = adminPath;
        break;
    }
    return facts;
}

TSettingsPlaceFacts ObserveSettingsPlace() {
    return ObserveSettingsPlace(SettingsPlaceQuery());
}

void CreateSettingsFolders(const std::string& filePath) {
    const std::size_t last = filePath.rfind('/');
    if (last == std::string::npos) return;
    // The search starts at 1 so a leading root slash is skipped; "/a/b/x.ini" creates "/a" and
    // then "/a/b".
    for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos && slash <= last;
         slash = filePath.find('/', slash + 1)) {
        const std::string folder = filePath.substr(0, slash);
        if (IsFolder(folder)) continue;
        // EEXIST is not an error here; any other failure throws EIniFileException naming the file.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw EIniFileException("Unable to write to " + filePath);
    }
}

}  // namespace tovelka
