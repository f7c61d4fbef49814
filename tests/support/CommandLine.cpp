/*
 * Prepends the program name before taking pointers, since the insertion moves the strings.
 */
#include "CommandLine.h"

CommandLine::CommandLine(std::vector<std::string> arguments) : args(std::move(arguments))
{
    args.insert(args.begin(), "kadmi-lite");
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
}
