#pragma once
// One declared machine: what the chooser shows, the file that builds it, the
// object name its Platform gets and the command-line option that selects it.
#include <string>

struct PlatformEntry {
    std::string caption;
    std::string configFile;
    std::string objName;
    std::string cmdLineOption; // without the leading "-"
};
