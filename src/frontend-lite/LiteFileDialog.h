#pragma once
// The lite program's file dialog on Linux. The desktop's own chooser is run
// as a child process: zenity when it is installed, else kdialog. Titles and
// filters come from configuration files, so the chooser is started with an
// argument vector and never through a shell. Without either tool the name is
// asked for on the terminal when standard input is one; otherwise the dialog
// counts as cancelled and says so in the log.
#include <string>
#include <vector>

struct FileFilter {
    std::string description; // "BMP files (*.bmp)"
    std::vector<std::string> patterns; // "*.bmp"; a pattern item may hold several, split at ';'
};

// "description|pattern|description|pattern..." into its pairs, in order. A
// description without a pattern still makes a pair; an empty item at the end
// (a filter ending in "|") makes none.
std::vector<FileFilter> parseFileFilter(const std::string& filter);

// The argument vectors of the two choosers (argv[0] is the tool's name).
std::vector<std::string> zenityArguments(const std::string& title, const std::vector<FileFilter>& filters, bool save);
std::vector<std::string> kdialogArguments(const std::string& title, const std::vector<FileFilter>& filters, bool save);

// The full path of an executable found through PATH, or the empty string.
std::string findExecutable(const std::string& name);

// Runs the program with these arguments, standard error to /dev/null, and
// answers what it printed when it exits with status 0; the empty string when
// it could not be started, failed or was cancelled. A trailing newline is cut.
std::string runChooser(const std::vector<std::string>& arguments);

// The whole dialog as palFileDialog gives it: a path, or "" when cancelled.
std::string liteFileDialog(const std::string& title, const std::string& filter, bool save);
