#include "frontend-full/OptionFile.h"

#include <cstring>

namespace {

bool isTrimmed(char c)
{
    // What the reader strips from both ends of a line and of a value.
    return c == ' ' || c == '\t' || c == '\r';
}

bool holdsLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A name the reader takes as one token: tokens end at blanks, tabs, points
// and equals signs, and a line that starts with "#" is a comment.
bool isPlainName(const std::string& name)
{
    if (name.empty() || name.front() == '#')
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr(" .=", c))
            return false;
    return true;
}

// Values are split at commas and double quotes; a "#" where a value begins
// starts a comment; a leading "@" names a variable and a leading "&" an
// object of the machine.
bool readsBackPlain(const std::string& value)
{
    return value.find_first_of(",\"#") == std::string::npos && value.front() != '@' && value.front() != '&' &&
           !isTrimmed(value.front()) && !isTrimmed(value.back());
}

// Between quotes a value keeps its commas, its "#"s and the blanks at its
// end; blanks after the opening quote are still dropped, a "#" there still
// starts a comment, a leading "&" is still a reference, and a double quote
// ends the value whatever follows.
bool readsBackQuoted(const std::string& value)
{
    return value.find('"') == std::string::npos && value.front() != '&' && value.front() != '#' &&
           !isTrimmed(value.front());
}

} // namespace

std::string optionFilePrefix(const std::string& objName)
{
    size_t point = objName.rfind('.');
    if (point != std::string::npos)
        return objName.substr(point + 1);
    if (objName == "emulation" || objName == "wavReader")
        return objName;
    return "platform";
}

bool optionFileLine(const std::string& objName, const std::string& propName, const std::string& value,
                    std::string& line)
{
    std::string prefix = optionFilePrefix(objName);
    if (!isPlainName(prefix) || !isPlainName(propName) || value.empty() || holdsLineBreak(value))
        return false;
    std::string written;
    if (readsBackPlain(value))
        written = value;
    else if (readsBackQuoted(value))
        written = '"' + value + '"';
    else
        return false;
    line = prefix + "." + propName + " = " + written + "\n";
    return true;
}
