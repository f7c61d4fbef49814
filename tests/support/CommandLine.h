#pragma once
// A command line as the program's entry gets it: the program's name, then the
// arguments, as a null-terminated argv whose strings live as long as this.
#include <string>
#include <vector>

class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> arguments = {});
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    int argc() const { return static_cast<int>(args.size()); }
    char** argv() { return pointers.data(); }

private:
    std::vector<std::string> args;
    std::vector<char*> pointers;
};
