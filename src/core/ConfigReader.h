#pragma once
// Reads one configuration file with its includes and executes its statements:
// creation statements build objects through the object factory, property
// statements set properties by object and property name.
//
// The language, line by line:
//   Class name [= p0, p1, ...]     creation statement
//   name.property = v0, v1, ...    property statement
//   @var = text                    variable; "@var" at the start of a value expands it
//   define NAME                    defines a symbol (a variable with an empty text)
//   ifdef / ifndef NAME, if NAME == text / if NAME != text, else, endif
//   include file                   reads another file in place (relative to the program directory)
//   # comment
// In a machine's file "&name" names an object of the same machine and
// "&platform" the machine itself.
//
// Every message is written to the log as "File <name>, line <n> : <text>\n".
// A broken line is skipped, an unmatched "else" or "endif" abandons the current
// file, and a fatal error ends the whole reading; so does a request to stop
// the program (StopRequest), checked at every line.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/EmuObject.h"
#include "core/PropertyValueList.h"

class ParentObject;

class ConfigReader : public EmuObject {
public:
    ConfigReader(const std::string& fileName, const std::string& platformName);
    ~ConfigReader() override;

    bool getNextStatement(std::string& className, std::string& objectName, std::string& propertyName,
                          PropertyValueList& values);
    void processConfigFile(ParentObject* owner);

    // A file including itself, directly or through others, stops at this
    // depth: the include is skipped, and reported once a reading.
    static constexpr int maxIncludeDepth = 16;
    // The work of one reading is bounded, so that no file, however it
    // includes itself or expands its variables, keeps the program from
    // starting: the reading ends, with one message, at the first of these.
    // Each is far beyond any machine's configuration with its option files.
    static constexpr int maxIncludedFiles = 1024;
    static constexpr int maxStatements = 8192;
    static constexpr size_t maxReadBytes = 4 << 20; // of lines read and variable text expanded
    // Bounds on variable expansion within one statement: variables that hold
    // several references to each other would otherwise grow a line without end.
    static constexpr int maxExpansionsPerLine = 1024;
    static constexpr size_t maxExpandedLineLength = 65536;

private:
    // The text of one open file and how far it has been read.
    struct SourceFile {
        std::string fileName;
        std::string text;
        size_t pos = 0;
        int lineNumber = 0;
    };

    // True, with a message, for a name that is no regular file, which is
    // then not read.
    bool refuseSpecialFile(const std::string& name);
    void openFile(const std::string& name);
    void closeCurrentFile();
    void closeAllFiles();
    bool readLine();

    void report(std::string_view message);
    void fatal(std::string_view message);
    // Ends the reading when it has done all the work one reading may.
    bool stopAtWorkBound();

    void processConditional(std::string_view keyword, std::string_view rest);
    void processElse();
    void processEndif();
    void processDefine(std::string_view rest);
    void processInclude(std::string_view rest);
    bool processStatement(std::string_view firstToken, std::string_view rest, std::string& className,
                          std::string& objectName, std::string& propertyName, PropertyValueList& values);
    void parseValues(std::string_view rest, PropertyValueList& values);

    void executeCreation(ParentObject* owner, const std::string& className, const std::string& objectName,
                         const PropertyValueList& values);
    void executeProperty(ParentObject* owner, const std::string& objectName, const std::string& propertyName,
                         const PropertyValueList& values);

    std::string prefix;                    // "<machine>." for a machine's file, empty for the main file
    std::string platformName;
    bool hasInput = false;                 // false once every file is closed or after a fatal error
    SourceFile current;
    std::vector<SourceFile> includeStack;  // suspended including files, innermost last
    int includedFiles = 0;
    int statements = 0;
    size_t readBytes = 0;
    bool depthReported = false;
    std::map<std::string, std::string, std::less<>> variables;
    std::vector<bool> conditionStack;      // active state saved by each conditional met in active text
    int skipDepth = 0;                     // conditionals opened inside inactive text
    bool active = true;
    std::string line;                      // the line being read, kept to reuse its storage
    std::string expansionBuffer;           // a value list with variables expanded
};

// Removes blanks, tabs and carriage returns at both ends.
void trim(std::string& text);
// Trims, then removes one pair of enclosing double quotes.
std::string unquote(std::string text);
// Takes the next token off the line: the text before the first delimiter, the
// delimiter itself when the line begins with one, or the whole line. A line
// that is empty or begins with "#" gives an empty token and is cleared.
std::string getToken(std::string& line, const std::string& delimiters);

EmuObject* createObject(const std::string& className, const std::string& objectName,
                        const PropertyValueList& params);
