#pragma once
// The run file: the one statement through which the machine chosen as the
// default starts at the next start-up, when the main configuration file
// includes it.
#include <string>

// "emulation.runPlatform = " and the object name, with no line end after it.
std::string runFileText(const std::string& objName);

// Writes the statement to path whole or not at all: it goes to a file beside
// it first and replaces path only when every byte is on disk, so a crash or a
// full disk never leaves half a statement for the next start to stumble on.
// False (and path untouched) when it could not be written.
bool writeRunFile(const std::string& path, const std::string& objName);
