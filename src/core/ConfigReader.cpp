/*
 * Turns configuration text into live objects. processConfigFile pulls statements one at a time
 * from getNextStatement, which deals with conditionals, variables and includes itself and hands
 * back just creations and property settings. Each is executed before the next line is read, so a
 * statement can use objects built by earlier ones. Variables, conditional state and the work
 * counters are shared by the main file and its includes. report logs an error and reading goes on,
 * while fatal also closes the files, which ends the loop in getNextStatement.
 */
#include "core/ConfigReader.h"

#include <cstdint>
#include <list>
#include <utility>

#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/ObjectFactory.h"
#include "core/Platform.h"
#include "core/StopRequest.h"
#include "host/Pal.h"
#include "host/PalFile.h"

namespace {

// The delimiter sets of the language: names end at a blank, a tab, "." or "=";
// the operator of an "if" at a blank or tab; values at a comma or a quote.
constexpr std::string_view nameDelimiters = " \t.=";
constexpr std::string_view blankDelimiters = " \t";
constexpr std::string_view valueDelimiters = ",\"";

constexpr unsigned char byteOrderMark[] = {0xEF, 0xBB, 0xBF};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

void trimView(std::string_view& text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
}

// The token is a view into the caller's text and valid just as long as that text. A delimiter at
// the front is a token of its own, so callers can test for it: "cpu.clock = 5" with nameDelimiters
// gives "cpu", ".", "clock", "=" and leaves "5". An empty token means the end of the text or a
// comment.
std::string_view takeToken(std::string_view& rest, std::string_view delimiters)
{
    trimView(rest);
    if (rest.empty() || rest.front() == '#') {
        rest = std::string_view();
        return std::string_view();
    }
    size_t found = rest.find_first_of(delimiters);
    size_t length = found == std::string_view::npos ? rest.size() : (found == 0 ? 1 : found);
    std::string_view token = rest.substr(0, length);
    rest.remove_prefix(length);
    trimView(rest);
    return token;
}

// The text before its first "#"; what stands before it is kept as it is, blanks included.
std::string_view cutComment(std::string_view text)
{
    size_t hash = text.find('#');
    return hash == std::string_view::npos ? text : text.substr(0, hash);
}

} // namespace

void trim(std::string& text)
{
    std::string_view view(text);
    trimView(view);
    text = std::string(view);
}

std::string unquote(std::string text)
{
    trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string getToken(std::string& line, const std::string& delimiters)
{
    std::string_view rest(line);
    // The token is copied before line is overwritten, because rest and the token's view point into
    // line.
    std::string token(takeToken(rest, delimiters));
    line = std::string(rest);
    return token;
}

EmuObject* createObject(const std::string& className, const std::string& objectName, const PropertyValueList& params)
{
    EmuObject* object = ObjectFactory::instance().create(className, params);
    if (object)
        object->setName(objectName);
    return object;
}

// --- Files ------------------------------------------------------------------

ConfigReader::ConfigReader(const std::string& fileName, const std::string& platformName)
    : platformName(platformName)
{
    if (!platformName.empty())
        prefix = platformName + ".";

    // Symbols become variables with an empty text, as "define" makes them, so ifdef finds them.
    // The platform's variables come second and replace a symbol of the same name.
    std::list<std::string> symbols;
    palGetConfigSymbols(symbols);
    for (const std::string& symbol : symbols)
        variables[symbol] = std::string();
    if (!platformName.empty()) {
        std::map<std::string, std::string> platformVariables;
        palGetPlatformVariables(platformName, platformVariables);
        for (const auto& [variable, value] : platformVariables)
            variables[variable] = value;
    }

    // Returning here leaves hasInput false, so the first getNextStatement gives false.
    if (refuseSpecialFile(fileName))
        return;
    openFile(fileName);
}

bool ConfigReader::refuseSpecialFile(const std::string& name)
{
    // Opening a FIFO would wait for a writer for ever.
    if (!palIsSpecialFile(palMakeFullPath(name)))
        return false;
    if (!hasInput)
        current.fileName = name; // the main file: reported as the file itself
    report("error: " + name + " is not a regular file, ignoring");
    return true;
}

ConfigReader::~ConfigReader() = default;

void ConfigReader::openFile(const std::string& name)
{
    current = SourceFile();
    current.fileName = name;
    // Set even when the read below fails: readLine then finds no text and the file is closed in
    // the normal way, which resumes an including file.
    hasInput = true;

    // A file that cannot be read is read as empty, without a message.
    int size = 0;
    uint8_t* data = palReadFile(name, size, true);
    if (!data)
        return;
    // Editors on Windows put a UTF-8 byte-order mark in front; it is not part of
    // the first line. A file of the mark alone is empty, not a broken statement.
    size_t skip = 0;
    if (size >= static_cast<int>(sizeof byteOrderMark) && data[0] == byteOrderMark[0] && data[1] == byteOrderMark[1] &&
        data[2] == byteOrderMark[2])
        skip = sizeof byteOrderMark;
    if (size > 0)
        current.text.assign(reinterpret_cast<const char*>(data) + skip, size - skip);
    delete[] data;
}

void ConfigReader::closeCurrentFile()
{
    // With no suspended file left this was the main one, and clearing hasInput ends the reading.
    // Otherwise the including file comes back with its own position and line number and goes on
    // after its include line.
    if (includeStack.empty()) {
        current = SourceFile();
        hasInput = false;
        return;
    }
    current = std::move(includeStack.back());
    includeStack.pop_back();
}

void ConfigReader::closeAllFiles()
{
    includeStack.clear();
    current = SourceFile();
    hasInput = false;
}

bool ConfigReader::readLine()
{
    const std::string& text = current.text;
    if (current.pos >= text.size())
        return false;
    // A last line without a newline ends at the end of the text, and pos then moves one past it,
    // which the test above takes as the end. For "a\nb" pos goes 0, 2, 4.
    size_t end = text.find('\n', current.pos);
    if (end == std::string::npos)
        end = text.size();
    line.assign(text, current.pos, end - current.pos);
    current.pos = end + 1;
    readBytes += line.size() + 1;
    // Files written on DOS and Windows end their lines with CR LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++current.lineNumber;
    return true;
}

// --- Messages ---------------------------------------------------------------

void ConfigReader::report(std::string_view message)
{
    // One piece, so that a front end writing each piece on a line of its own
    // still shows a message on one line.
    std::string text = "File " + current.fileName + ", line " + std::to_string(current.lineNumber) + " : ";
    text += message;
    text += "\n";
    logStream << text;
}

void ConfigReader::fatal(std::string_view message)
{
    // The message must go out first, because closeAllFiles wipes the file name and line number
    // that report prints.
    report(message);
    closeAllFiles();
}

// --- Lines ------------------------------------------------------------------

bool ConfigReader::getNextStatement(std::string& className, std::string& objectName, std::string& propertyName,
                                    PropertyValueList& values)
{
    while (hasInput) {
        if (stopRequested()) {
            closeAllFiles();
            break;
        }
        // Checked before every line, since a define, include or conditional can pass the bound
        // without giving a statement.
        if (stopAtWorkBound())
            break;
        if (!readLine()) {
            closeCurrentFile();
            continue;
        }
        std::string_view rest(line);
        std::string_view keyword = takeToken(rest, nameDelimiters);
        if (keyword.empty())
            continue;

        // Conditionals are followed in inactive text too, to keep their nesting.
        if (keyword == "ifdef" || keyword == "ifndef" || keyword == "if") {
            // A nested conditional in inactive text is not evaluated, just counted to pair its
            // endif. With A undefined, "ifdef A, ifdef B, else, endif, endif" on five lines takes
            // skipDepth to 1, ignores the else, returns to 0, and the last endif restores the
            // active state.
            if (active)
                processConditional(keyword, rest);
            else
                ++skipDepth;
            continue;
        }
        if (keyword == "else") {
            processElse();
            continue;
        }
        if (keyword == "endif") {
            processEndif();
            continue;
        }
        if (!active)
            continue;

        if (keyword == "define")
            processDefine(rest);
        else if (keyword == "include")
            processInclude(rest);
        else if (processStatement(keyword, rest, className, objectName, propertyName, values)) {
            ++statements;
            // A statement whose expansion went past the bound is not executed.
            if (stopAtWorkBound()) {
                values.clear();
                break;
            }
            return true;
        }
    }
    return false;
}

bool ConfigReader::stopAtWorkBound()
{
    // The limits may be reached but not passed: statement 8192 is still returned, while 8193 is
    // parsed and then dropped.
    if (readBytes <= maxReadBytes && statements <= maxStatements)
        return false;
    fatal("error: configuration too large, reading stopped");
    return true;
}

void ConfigReader::processConditional(std::string_view keyword, std::string_view rest)
{
    if (keyword == "if") {
        std::string_view name = takeToken(rest, nameDelimiters);
        auto variable = variables.find(name);
        std::string value = variable == variables.end() ? std::string() : variable->second;
        // nameDelimiters would split "==" into two "=" tokens, so only blanks end the operator. It
        // therefore needs a blank before its text: "==x" is read as one token and refused.
        std::string_view op = takeToken(rest, blankDelimiters);
        if (op != "==" && op != "!=") {
            fatal("error: invalid if syntax");
            return;
        }
        bool equal = unquote(value) == unquote(std::string(cutComment(rest)));
        conditionStack.push_back(active);
        active = op == "==" ? equal : !equal;
        return;
    }

    PropertyValueList names;
    parseValues(rest, names);
    // The expansion was cut short and names may be incomplete, so no syntax error is reported.
    // getNextStatement ends the reading before the next line.
    if (readBytes > maxReadBytes)
        return;
    if (names.size() != 1) {
        fatal("error: invalid if(n)def syntax");
        return;
    }
    bool defined = variables.count(names[0].asString()) != 0;
    conditionStack.push_back(active);
    active = keyword == "ifdef" ? defined : !defined;
}

void ConfigReader::processElse()
{
    if (skipDepth != 0)
        return;
    if (conditionStack.empty()) {
        report("error: else without if(n)def");
        closeCurrentFile();
    }
    active = !active;
}

void ConfigReader::processEndif()
{
    if (skipDepth != 0) {
        --skipDepth;
        return;
    }
    if (conditionStack.empty()) {
        report("error: endif without if(n)def");
        closeCurrentFile();
        return;
    }
    active = conditionStack.back();
    conditionStack.pop_back();
}

void ConfigReader::processDefine(std::string_view rest)
{
    PropertyValueList names;
    parseValues(rest, names);
    if (readBytes > maxReadBytes)
        return;
    if (names.size() != 1) {
        fatal("error: invalid define syntax");
        return;
    }
    variables[names[0].asString()] = std::string();
}

void ConfigReader::processInclude(std::string_view rest)
{
    PropertyValueList names;
    parseValues(rest, names);
    if (readBytes > maxReadBytes)
        return;
    if (names.size() == 0) {
        report("warning: invalid include syntax, ignoring");
        return;
    }
    const std::string& name = names[0].asString();
    // The stack holds the files waiting above the current one, so the main file and 16 nested
    // levels can be open. Depth alone does not bound the work: a file that includes itself twice
    // would open 2 + 4 + ... + 65536 files, which the count below cuts off at 1024.
    if (static_cast<int>(includeStack.size()) >= maxIncludeDepth) {
        // A file that includes itself twice meets the bound at every leaf.
        if (!depthReported)
            report("error: include nesting too deep");
        depthReported = true;
        return;
    }
    if (includedFiles >= maxIncludedFiles) {
        fatal("error: too many included files, reading stopped");
        return;
    }
    if (refuseSpecialFile(name))
        return;
    ++includedFiles;
    // name refers into the local list, not into current, so it stays valid when current is moved
    // away.
    includeStack.push_back(std::move(current));
    openFile(name);
}

// Gives true only for a creation or property statement with its parts filled in; a variable
// assignment or a broken line gives false. A malformed property line is skipped, while a malformed
// creation ends the reading through fatal.
bool ConfigReader::processStatement(std::string_view firstToken, std::string_view rest, std::string& className,
                                    std::string& objectName, std::string& propertyName, PropertyValueList& values)
{
    std::string_view second = takeToken(rest, nameDelimiters);

    if (firstToken.front() == '@' && second == "=") {
        // The text is stored unparsed, with its quotes, commas and references, and is parsed
        // wherever it is used. After "@x = 1,2" the value "@x" yields two values.
        variables[std::string(firstToken.substr(1))] = std::string(cutComment(rest));
        return false;
    }

    if (second == ".") {
        std::string_view property = takeToken(rest, nameDelimiters);
        if (property.empty() || property == "=") {
            report("property expected");
            return false;
        }
        if (takeToken(rest, nameDelimiters) != "=") {
            report("\"=\" expected");
            return false;
        }
        parseValues(rest, values);
        // An empty className tells processConfigFile that this is a property statement. A
        // creation's class name is the first token of the line, which is not empty.
        className.clear();
        objectName = firstToken;
        propertyName = property;
        return true;
    }

    if (second.empty() || second == "=") {
        fatal("object name expected");
        return false;
    }
    std::string_view third = takeToken(rest, nameDelimiters);
    if (!third.empty() && third != "=") {
        fatal("EOL or \"=\" expected");
        return false;
    }
    parseValues(rest, values);
    className = firstToken;
    objectName = second;
    propertyName.clear();
    return true;
}

// --- Values -----------------------------------------------------------------

void ConfigReader::parseValues(std::string_view rest, PropertyValueList& values)
{
    // The variables whose text is being read, each with the length the line had
    // after its reference: while more is left than that, the variable's own text
    // is still being read, and a reference to it there is taken as written.
    std::vector<std::pair<std::string_view, size_t>> expanding;
    int expansions = 0;

    while (!rest.empty()) {
        std::string_view value;
        bool literal = false;
        while (!rest.empty() && rest.front() == '@') {
            // With "@a = 1,@b" and the list "@a,9", a is stored with length 2, for the ",9" behind
            // it. At "@b,9" 4 characters are left, so a is still open and a reference to it would
            // be kept as written. Once 2 or fewer are left, its text is used up and the entry
            // goes.
            while (!expanding.empty() && rest.size() <= expanding.back().second)
                expanding.pop_back();
            std::string_view reference = takeToken(rest, valueDelimiters);
            std::string_view name = reference.substr(1);
            auto variable = variables.find(name);
            if (variable == variables.end()) {
                report("variable @" + std::string(name) + " not found");
                return;
            }
            bool selfReference = false;
            for (const auto& entry : expanding)
                selfReference = selfReference || entry.first == name;
            // Past these limits the reference itself becomes the value, so the line stops growing
            // and the rest of the list is still parsed.
            if (selfReference || expansions >= maxExpansionsPerLine ||
                rest.size() + variable->second.size() > maxExpandedLineLength) {
                value = reference;
                literal = true;
                break;
            }
            expanding.emplace_back(variable->first, rest.size());
            ++expansions;
            std::string expanded;
            // rest may point into expansionBuffer, so the new text is built in a separate string
            // and swapped in after both parts are copied. The old storage dies at the end of this
            // round, so rest must be set to the new buffer at once.
            expanded.reserve(variable->second.size() + rest.size());
            expanded.append(variable->second).append(rest);
            readBytes += expanded.size();
            if (readBytes > maxReadBytes)
                return; // the statement is dropped, and the reading ends with it
            expansionBuffer.swap(expanded);
            rest = expansionBuffer;
        }

        if (!literal) {
            if (rest.empty())
                break;
            value = takeToken(rest, valueDelimiters);
            if (value == ",")
                continue; // two commas in a row: no empty value between them
            if (value == "\"") {
                // The text up to the next quote, commas and "#" included.
                trimView(rest);
                size_t closing = rest.find('"');
                // Without a closing quote the value runs to the end of the line. An empty pair of
                // quotes adds no value, since empty values are passed over below.
                value = rest.substr(0, closing);
                if (closing == std::string_view::npos) {
                    rest = std::string_view();
                } else {
                    rest.remove_prefix(closing + 1);
                    trimView(rest);
                }
            }
        }

        if (!value.empty()) {
            // Quoted values come through here too, so "&cpu" is prefixed with or without quotes:
            // for the machine "pc" it becomes "pc.cpu". In the main file the prefix is empty and
            // just the "&" is removed.
            if (value.front() == '&') {
                if (value == "&platform")
                    values.addValue(platformName);
                else
                    values.addValue(prefix + std::string(value.substr(1)));
            } else {
                values.addValue(std::string(value));
            }
        }

        takeToken(rest, valueDelimiters); // the separator
    }
}

// --- Statements -------------------------------------------------------------

void ConfigReader::processConfigFile(ParentObject* owner)
{
    std::string className;
    std::string objectName;
    std::string propertyName;
    PropertyValueList values;
    while (getNextStatement(className, objectName, propertyName, values)) {
        if (!className.empty())
            executeCreation(owner, className, objectName, values);
        else
            executeProperty(owner, objectName, propertyName, values);
        // parseValues appends, so without this the next statement would also get the values of
        // this one.
        values.clear();
    }
}

void ConfigReader::executeCreation(ParentObject* owner, const std::string& className, const std::string& objectName,
                                   const PropertyValueList& values)
{
    std::string fullName = prefix + objectName;
    if (findEmuObject(fullName)) {
        report("Object " + objectName + " already exists!");
        return;
    }
    EmuObject* object = createObject(className, fullName, values);
    if (!object) {
        report("Can't create object " + className + " " + objectName);
        return;
    }
    object->setPlatform(dynamic_cast<Platform*>(owner));
    if (owner)
        owner->addChild(object);
}

void ConfigReader::executeProperty(ParentObject* owner, const std::string& objectName,
                                   const std::string& propertyName, const PropertyValueList& values)
{
    std::string fullName = prefix + objectName;
    EmuObject* object = nullptr;
    // In a machine's file "platform" means the machine itself: the owner if there is one,
    // otherwise the object found by the machine's name. In the main file the prefix is empty and
    // "platform" is an ordinary object name.
    if (!prefix.empty() && objectName == "platform")
        object = owner ? owner : findEmuObject(platformName);
    else
        object = findEmuObject(fullName);
    if (!object) {
        report("Object " + fullName + " not found");
        return;
    }
    if (!object->setProperty(propertyName, values))
        report("Set property " + fullName + "." + propertyName + " failed");
}
