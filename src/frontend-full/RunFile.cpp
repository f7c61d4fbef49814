/*
 * Builds the one-line statement and hands it to writeWholeFile, whose result it returns unchanged.
 */
#include "frontend-full/RunFile.h"

#include "frontend-full/WholeFile.h"

std::string runFileText(const std::string& objName)
{
    return "emulation.runPlatform = " + objName;
}

bool writeRunFile(const std::string& path, const std::string& objName)
{
    return writeWholeFile(path, runFileText(objName));
}
