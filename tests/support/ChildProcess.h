#pragma once
// Starting one of the real programs from a test: in a directory of its own,
// with the test's environment changed as asked, its input empty and its
// output read back through a pipe.
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

// This process's environment with these variables set; an empty value leaves
// the variable out.
inline std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!overrides.count(entry.substr(0, entry.find('='))))
            entries.push_back(entry);
    }
    for (const auto& [key, value] : overrides)
        if (!value.empty())
            entries.push_back(key + "=" + value);
    return entries;
}

// Starts arguments[0] (a path) in dir with that environment, its standard
// input /dev/null and its standard output, with its standard error where
// errorsToo, into a pipe whose reading end *outputFd gets. The child's id;
// 0, and no pipe left open, where it could not be started.
inline pid_t spawnWithOutput(std::vector<std::string> arguments, std::vector<std::string> environment,
                             const std::string& dir, bool errorsToo, int* outputFd)
{
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (errorsToo)
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return 0;
    }
    *outputFd = output[0];
    return child;
}
