#pragma once

#include <string>

namespace tovelka {

// Where the window keeps its settings. A copy that may write beside its
// executable keeps TOVELKA.INI there, as it always has (portable use); an
// installed copy, whose folder is read-only (/usr/bin), keeps the user's own
// file under the XDG configuration folder instead, and reads a read-only
// TOVELKA.INI beside the executable as an administrator's defaults until the
// user has a file of their own.

// What decides the place, as seen at one moment.
struct TSettingsPlaceFacts {
    std::string BesidePath;       // TOVELKA.INI beside the executable; empty when its path is unknown
    std::string UserPath;         // the user's own file; empty when no home folder is known
    bool BesideExists = false;    // something is at BesidePath (a link counts by what it points to)
    bool BesideWritable = false;  // this process may write what is at BesidePath
    bool FolderWritable = false;  // the executable's folder takes a new file
    bool UserFileExists = false;  // something is at UserPath
};

// The file to read at start (empty: none, the initial values stand) and the
// one to save at exit.
struct TSettingsFiles {
    std::string ReadPath;
    std::string SavePath;
    bool SavesToUserFile = false;  // SavePath is the user's file: its folders may have to be made first

    friend bool operator==(const TSettingsFiles&, const TSettingsFiles&) = default;
};

// Beside the executable for reading and saving when it can be written there
// (an existing writable file, or none yet in a writable folder); otherwise
// saved to the user's file and read from it, or while it is missing from
// the file beside the executable, if any. Without a user path both stay
// beside the executable, so that a failed save names the place it tried.
// Pure; never fails but for std::bad_alloc.
TSettingsFiles ChooseSettingsFiles(const TSettingsPlaceFacts& facts);

// The user's file: <config>/tovelka/TOVELKA.INI with <config> the value of
// XDG_CONFIG_HOME when that is an absolute path, else <home>/.config. <home>
// is HOME when that is an absolute path, else accountHome (the account's home
// folder) when that is. Null stands for an unset variable; trailing slashes
// are dropped. Empty when no home folder is known. Pure.
std::string UserSettingsPath(const char* xdgConfigHome, const char* home, const std::string& accountHome);
// The same for this process's environment and account (getpwuid).
std::string UserSettingsPath();

// Looks at the two paths: existence by stat, permission by faccessat with the
// effective ids; the folder of besidePath counts as writable when it is a
// folder in which this process may create a file. Never fails but for
// std::bad_alloc.
TSettingsPlaceFacts ObserveSettingsPlace(std::string besidePath, std::string userPath);
// The same for TOVELKA.INI beside this executable and UserSettingsPath().
TSettingsPlaceFacts ObserveSettingsPlace();

// Creates the missing folders above the file, each with mode 0700 (less
// what the umask takes away); folders already there are left as they are.
// Throws EIniFileException "Unable to write to <filePath>" when one cannot
// be made, as the save would.
void CreateSettingsFolders(const std::string& filePath);

}  // namespace tovelka
