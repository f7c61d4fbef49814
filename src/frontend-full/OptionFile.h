#pragma once
// The option file of a settings page: one property statement a radio group,
// read back by "include" in the configuration file that made the page, so a
// saved choice is in force at the next start. UTF-8, no header, no comment:
//
//   window.frameScale = 2x
//   renderer.colorMode = color1
//
// An object of a machine is written by its own name (the text after the last
// point of its full name), which the machine's reader prefixes again; an
// object named without a point is the machine itself ("platform"), except the
// emulation-level "emulation" and "wavReader", which keep their names.
#include <string>

std::string optionFilePrefix(const std::string& objName);

// The statement with its line feed, in line. A value that the reader would
// not give back as it stands (a comma, a "#", a blank at an end, a leading
// "@") is written between double quotes. False, line untouched, when no
// writing reads back as exactly these names and this value: a line break
// (which would start a statement of its own), a double quote, a leading "&"
// or "#", an empty value, or a name that is not one plain word.
bool optionFileLine(const std::string& objName, const std::string& propName, const std::string& value,
                    std::string& line);
