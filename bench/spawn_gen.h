#pragma once

// Starts the real tovelka-gen (TOVELKA_GEN_PATH) for the benchmarks that
// time or measure it as a user meets it.

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>  // environ

#include <string>
#include <vector>

namespace tovelka::bench {

// Starts tovelka-gen with the arguments; actions say where its standard
// streams go. Returns its process id, or -1 when it could not start.
inline pid_t SpawnGen(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv{const_cast<char*>(TOVELKA_GEN_PATH)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, TOVELKA_GEN_PATH, &actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace tovelka::bench
