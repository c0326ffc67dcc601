#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tovelka {

// Where the window keeps its settings.
//
// An installed copy (one that runs from the bin folder it was built to be
// installed in) never writes into its program folder: it keeps the user's
// own file under the XDG configuration folder, whoever runs it, and until
// that file exists starts from an administrator's file under
// XDG_CONFIG_DIRS (/etc/xdg/tovelka/TOVELKA.INI) or from a TOVELKA.INI
// beside the executable.
//
// Any other copy (a build folder, an unpacked archive) keeps TOVELKA.INI
// beside the executable, as it always has (portable use); only where that
// file cannot be written does it fall back to the user's file, reading the
// file beside it until the user has one.

// What decides the place, as seen at one moment.
struct TSettingsPlaceFacts {
    std::string BesidePath;       // TOVELKA.INI beside the executable; empty when its path is unknown
    std::string UserPath;         // the user's own file; empty when no home folder is known
    std::string AdminPath;        // the first administrator's file found under XDG_CONFIG_DIRS; empty: none
    bool Installed = false;       // the executable runs from its install bin folder
    bool BesideExists = false;    // something is at BesidePath (a link counts by what it points to)
    bool BesideWritable = false;  // this process may write what is at BesidePath
    bool FolderWritable = false;  // the executable's folder takes a new file
    bool UserFileExists = false;  // something is at UserPath
};

// The file to read at start (empty: none, the initial values stand) and the
// one to save at exit (empty: none can be named, the save fails).
struct TSettingsFiles {
    std::string ReadPath;
    std::string SavePath;
    bool SavesToUserFile = false;  // SavePath is the user's file: its folders may have to be made first

    friend bool operator==(const TSettingsFiles&, const TSettingsFiles&) = default;
};

// The rule above. A portable copy without a user path stays beside the
// executable, so that a failed save names the place it tried; an installed
// copy without one saves nowhere. Starting values for the user's file come
// from the user's file, else the administrator's, else the one beside the
// executable. Pure; never fails but for std::bad_alloc.
TSettingsFiles ChooseSettingsFiles(const TSettingsPlaceFacts& facts);

// The user's file: <config>/tovelka/TOVELKA.INI with <config> the value of
// XDG_CONFIG_HOME when that is an absolute path, else <home>/.config. <home>
// is HOME when that is an absolute path, else accountHome (the account's home
// folder) when that is. Null stands for an unset variable; trailing slashes
// are dropped. Empty when no home folder is known. Pure.
std::string UserSettingsPath(const char* xdgConfigHome, const char* home, const std::string& accountHome);
// The same for this process's environment and account (getpwuid).
std::string UserSettingsPath();

// The administrators' files, most important first: <dir>/tovelka/TOVELKA.INI
// for each absolute folder of the colon-separated XDG_CONFIG_DIRS, or for
// /etc/xdg when it is unset or names none. Pure.
std::vector<std::string> AdminSettingsPaths(const char* xdgConfigDirs);

// Whether access(2)-style permission mode (W_OK, W_OK | X_OK) is granted on
// path to this process.
using TAccessCheck = std::function<bool(const std::string& path, int mode)>;

// What ObserveSettingsPlace looks at.
struct TSettingsPlaceQuery {
    std::string BesidePath;
    std::string UserPath;
    std::vector<std::string> AdminPaths;         // most important first
    std::vector<std::string> InstallBinFolders;  // where an installed copy runs from
    // Asked with the effective ids by default (faccessat with AT_EACCESS), as
    // the save's open() will be judged; tests put in their own to see the
    // read-only case when they run as root.
    TAccessCheck MayAccess;
};

// The query for this process: TOVELKA.INI beside this executable,
// UserSettingsPath(), AdminSettingsPaths(XDG_CONFIG_DIRS) and the bin
// folder fixed when the program was configured.
TSettingsPlaceQuery SettingsPlaceQuery();

// Looks at the paths: existence by stat, permission by query.MayAccess; the
// folder of BesidePath counts as writable when it is a folder in which this
// process may create a file, and as the install bin folder when its real
// path is the real path of one of InstallBinFolders. Never fails but for
// std::bad_alloc.
TSettingsPlaceFacts ObserveSettingsPlace(const TSettingsPlaceQuery& query);
// The same for SettingsPlaceQuery().
TSettingsPlaceFacts ObserveSettingsPlace();

// Creates the missing folders above the file, each with mode 0700 (less
// what the umask takes away); folders already there are left as they are.
// Throws EIniFileException "Unable to write to <filePath>" when one cannot
// be made, as the save would.
void CreateSettingsFolders(const std::string& filePath);

}  // namespace tovelka
