/*
 * Asks for a path by running a desktop tool and reading its output, or by a prompt on the
 * terminal. liteFileDialog splits the filter string into pairs once, and each way of asking then
 * puts those pairs in its own form. The two argument builders only make strings, while runChooser
 * handles the process: it finds the program, spawns it with its output on a pipe, reads to the end
 * and then collects the exit status. A failure on the way gives an empty string, the same answer
 * as a cancel.
 */
#include "frontend-lite/LiteFileDialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/LogStream.h"

extern char** environ;

namespace {
// Keeps empty parts, so "a||b" gives "a", "" and "b", and an empty text gives one empty part.
// parseFileFilter needs this to keep descriptions and patterns in step.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

std::string trimmedLine(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}
} // namespace

std::vector<FileFilter> parseFileFilter(const std::string& filter)
{
    std::vector<FileFilter> filters;
    if (filter.empty())
        return filters;
    std::vector<std::string> items = splitAt(filter, '|');
    // Takes two items at a time: "Images|*.bmp;*.dib" becomes one pair with the patterns "*.bmp"
    // and "*.dib".
    for (size_t i = 0; i < items.size(); i += 2) {
        FileFilter pair;
        pair.description = items[i];
        if (i + 1 < items.size())
            for (const std::string& pattern : splitAt(items[i + 1], ';'))
                if (!pattern.empty())
                    pair.patterns.push_back(pattern);
        // A filter ending in "|" leaves an empty item that is no pair.
        if (pair.description.empty() && pair.patterns.empty())
            continue;
        filters.push_back(pair);
    }
    return filters;
}

std::vector<std::string> zenityArguments(const std::string& title, const std::vector<FileFilter>& filters, bool save)
{
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + title};
    if (save)
        args.push_back("--save");
    // zenity reads a filter as "name | pattern pattern ..."; a description
    // holding "|" would be cut there, so it is replaced.
    for (const FileFilter& pair : filters) {
        std::string description = pair.description;
        for (char& c : description)
            if (c == '|')
                c = '/';
        // Gives, for example, "--file-filter=Images | *.bmp *.dib" as a single argument, blanks
        // included.
        args.push_back("--file-filter=" + description + " | " + joined(pair.patterns, " "));
    }
    return args;
}

std::vector<std::string> kdialogArguments(const std::string& title, const std::vector<FileFilter>& filters, bool save)
{
    // kdialog takes its filters as one argument, "patterns|description" lines.
    std::vector<std::string> lines;
    // A line feed separates whole filters here, so it is replaced in a description as well as "|".
    for (const FileFilter& pair : filters) {
        std::string description = pair.description;
        for (char& c : description)
            if (c == '|' || c == '\n')
                c = ' ';
        lines.push_back(joined(pair.patterns, " ") + "|" + description);
    }
    // The "." is the start directory; it has to be there because the filter is recognised by its
    // place after it.
    std::vector<std::string> args{"kdialog", "--title", title, save ? "--getsavefilename" : "--getopenfilename", "."};
    if (!lines.empty())
        args.push_back(joined(lines, "\n"));
    return args;
}

std::string findExecutable(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return std::string();
    for (const std::string& dir : splitAt(path, ':')) {
        if (dir.empty())
            continue; // an empty entry would mean the current directory: not trusted
        std::string candidate = dir + "/" + name;
        struct stat info;
        // Directories usually have execute permission too, so access alone would accept one; stat
        // follows links, so a link to a program counts.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

std::string runChooser(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return std::string();
    std::string program = findExecutable(arguments[0]);
    if (program.empty())
        return std::string();

    int output[2];
    // Close-on-exec keeps both pipe ends out of the chooser; the copy that dup2 makes as its
    // standard output does not carry the flag and stays open.
    if (pipe2(output, O_CLOEXEC) != 0)
        return std::string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The emulator ignores SIGPIPE; the chooser must not inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the signal set given above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // The pointers refer to the strings in arguments, which outlive the spawn call; the list must
    // end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent's write end must be closed before reading, or the read loop would never see the
    // end of the output.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return std::string();
    }

    std::string answer;
    char buffer[4096];
    // Reads until the chooser closes its output; a read interrupted by a signal is tried again.
    while (true) {
        ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count > 0)
            answer.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(output[0]);

    int status = 0;
    // Waiting comes after the pipe is drained, because a child blocked on a full pipe would never
    // exit. It also reaps the child, so no zombie remains.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    // One path, on the first line.
    size_t newline = answer.find('\n');
    if (newline != std::string::npos)
        answer.erase(newline);
    return answer;
}

namespace {
std::string askOnTerminal(const std::string& title, const std::vector<FileFilter>& filters, bool save)
{
    std::cout << title;
    if (!filters.empty()) {
        std::vector<std::string> kinds;
        for (const FileFilter& pair : filters)
            kinds.push_back(pair.description);
        std::cout << " [" << joined(kinds, ", ") << "]";
    }
    std::cout << (save ? "\nFile to write (empty to cancel): " : "\nFile to open (empty to cancel): ") << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) {
        // End of input leaves the stream in a failed state; clearing it lets a later question try
        // to read again.
        std::cin.clear();
        return std::string();
    }
    return trimmedLine(line);
}
} // namespace

std::string liteFileDialog(const std::string& title, const std::string& filter, bool save)
{
    std::vector<FileFilter> filters = parseFileFilter(filter);
    // The choice depends on which tool is installed, not on its answer: a cancelled zenity returns
    // "" here and kdialog is not tried.
    if (!findExecutable("zenity").empty())
        return runChooser(zenityArguments(title, filters, save));
    if (!findExecutable("kdialog").empty())
        return runChooser(kdialogArguments(title, filters, save));
    if (isatty(STDIN_FILENO))
        return askOnTerminal(title, filters, save);
    // Otherwise the command would seem to do nothing at all.
    logStream << "\"" + title +
                     "\": no way to ask for a file name: neither zenity nor kdialog is installed, and standard input "
                     "is not a terminal\n";
    return std::string();
}
