#include "settings/settings_location.h"

#include "settings/ini_file_exception.h"
#include "settings/settings_store.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tovelka {
namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Below(const std::string& folder, std::string_view name) {
    return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The account's home folder from the user database; empty when it has none.
std::string AccountHome() {
    const passwd* account = getpwuid(getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

bool Exists(const std::string& path) {
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0;
}

// Asked with the effective ids, as the save's open() will be judged.
bool MayAccess(const std::string& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

TSettingsFiles ChooseSettingsFiles(const TSettingsPlaceFacts& facts) {
    const bool portable = facts.BesideExists ? facts.BesideWritable : facts.FolderWritable;
    if (portable || facts.UserPath.empty()) return {facts.BesidePath, facts.BesidePath, false};
    const std::string& readPath = facts.UserFileExists ? facts.UserPath
                                  : facts.BesideExists ? facts.BesidePath
                                                       : std::string();
    return {readPath, facts.UserPath, true};
}

std::string UserSettingsPath(const char* xdgConfigHome, const char* home, const std::string& accountHome) {
    std::string config;
    if (IsAbsolute(xdgConfigHome)) {
        config = WithoutTrailingSlashes(xdgConfigHome);
    } else {
        const char* homeFolder = IsAbsolute(home)                  ? home
                                 : IsAbsolute(accountHome.c_str()) ? accountHome.c_str()
                                                                   : nullptr;
        if (homeFolder == nullptr) return {};
        config = Below(WithoutTrailingSlashes(homeFolder), ".config");
    }
    return Below(Below(config, "tovelka"), SettingsFileName);
}

std::string UserSettingsPath() {
    const char* home = std::getenv("HOME");
    return UserSettingsPath(std::getenv("XDG_CONFIG_HOME"), home, IsAbsolute(home) ? std::string() : AccountHome());
}

TSettingsPlaceFacts ObserveSettingsPlace(std::string besidePath, std::string userPath) {
    TSettingsPlaceFacts facts;
    facts.BesideExists = Exists(besidePath);
    facts.BesideWritable = facts.BesideExists && MayAccess(besidePath, W_OK);
    if (!besidePath.empty()) {
        const std::string folder = FolderOf(besidePath);
        facts.FolderWritable = IsFolder(folder) && MayAccess(folder, W_OK | X_OK);
    }
    facts.UserFileExists = Exists(userPath);
    facts.BesidePath = std::move(besidePath);
    facts.UserPath = std::move(userPath);
    return facts;
}

TSettingsPlaceFacts ObserveSettingsPlace() {
    std::string besidePath;
    try {
        besidePath = SettingsFilePath();
    } catch (const std::runtime_error&) {
        // Without its own path the program still has the user's file.
    }
    return ObserveSettingsPlace(std::move(besidePath), UserSettingsPath());
}

void CreateSettingsFolders(const std::string& filePath) {
    const std::size_t last = filePath.rfind('/');
    if (last == std::string::npos) return;
    for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos && slash <= last;
         slash = filePath.find('/', slash + 1)) {
        const std::string folder = filePath.substr(0, slash);
        if (IsFolder(folder)) continue;
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw EIniFileException("Unable to write to " + filePath);
    }
}

}  // namespace tovelka
