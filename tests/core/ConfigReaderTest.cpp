#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ConfigReader.h"
#include "core/EmuObjectGroup.h"
#include "core/ParentObject.h"
#include "core/StopRequest.h"
#include "host/Pal.h"
#include "support/TestEmulation.h"

namespace {

// A temporary program directory that configuration files are written into,
// removed with everything in it at the end of the test.
class ConfigFiles {
public:
    ConfigFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-config-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        savedProgramDir = palGetProgramDir();
        palSetProgramDir(dir.string() + "/");
    }
    ~ConfigFiles()
    {
        palSetProgramDir(savedProgramDir);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void write(const std::string& name, const std::string& text) const
    {
        std::filesystem::path path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path dir;
    std::string savedProgramDir;
};

// An object that keeps every property assignment it gets as "property=v0|v1".
// It refuses the property "refuse", so failures can be provoked.
class Recorder : public EmuObject {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override
    {
        if (EmuObject::setProperty(propertyName, values))
            return true;
        if (propertyName == "refuse")
            return false;
        std::string text = propertyName + "=";
        for (int i = 0; i < values.size(); ++i)
            text += (i ? "|" : "") + values[i].asString();
        calls.push_back(text);
        return true;
    }
    std::vector<std::string> calls;
};

// The owner a machine's file would have: it keeps the children it adopts and
// records property statements on "platform".
class Owner : public ParentObject {
public:
    void addChild(EmuObject* child) override { children.push_back(child); }
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override
    {
        calls.push_back(propertyName + "=" + values[0].asString());
        return true;
    }
    std::vector<EmuObject*> children; // deleted with the emulation's object list
    std::vector<std::string> calls;
};

using Lines = std::vector<std::string>;

class ConfigReaderTest : public testing::Test {
protected:
    // Reads the file and answers what getNextStatement returned, one line per
    // statement: "Class object: v0|v1" or "object.property: v0|v1".
    Lines statements(const std::string& fileName, const std::string& platformName = "")
    {
        ConfigReader reader(fileName, platformName);
        Lines result;
        std::string className, objectName, propertyName;
        PropertyValueList values;
        while (reader.getNextStatement(className, objectName, propertyName, values)) {
            std::string text = className.empty() ? objectName + "." + propertyName : className + " " + objectName;
            text += ":";
            for (int i = 0; i < values.size(); ++i)
                text += (i ? "|" : " ") + values[i].asString();
            result.push_back(text);
            values.clear();
        }
        return result;
    }

    Lines statementsOf(const std::string& text)
    {
        files.write("main.conf", text);
        return statements("main.conf");
    }

    // Runs the file into the owner, with a recorder named "rec" (prefixed for a machine's file).
    void process(const std::string& fileName, const std::string& platformName = "")
    {
        recorder = new Recorder;
        recorder->setName(platformName.empty() ? "rec" : platformName + ".rec");
        owner = new Owner;
        owner->setName(platformName);
        ConfigReader reader(fileName, platformName);
        reader.processConfigFile(owner);
    }

    std::string log() const { return recordingHost().log(); }

    ConfigFiles files; // first, so the emulation starts in the empty program directory
    TestEmulation emulation;
    Recorder* recorder = nullptr; // owned by the emulation's object list
    Owner* owner = nullptr;
};

// --- Text helpers --------------------------------------------------------------

TEST(ConfigTextHelpers, TrimAndUnquote)
{
    struct Case {
        const char* text;
        const char* trimmed;
        const char* unquoted;
    };
    const Case cases[] = {
        {" \t a b \r", "a b", "a b"},
        {"\nx\n", "\nx\n", "\nx\n"}, // line feeds are not blanks here
        {" \"q\" ", "\"q\"", "q"},
        {"\"\"", "\"\"", ""},
        {"\"", "\"", "\""}, // one quote alone is not a quoted text
        {"\"a", "\"a", "\"a"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        trim(text);
        EXPECT_EQ(text, c.trimmed) << c.text;
        EXPECT_EQ(unquote(c.text), c.unquoted) << c.text;
    }
}

TEST(ConfigTextHelpers, GetTokenTakesTextBeforeTheFirstDelimiter)
{
    struct Case {
        const char* line;
        const char* delimiters;
        const char* token;
        const char* rest;
    };
    const Case cases[] = {
        {"  cpu.frequency = 1", " \t.=", "cpu", ".frequency = 1"},
        {".frequency = 1", " \t.=", ".", "frequency = 1"},
        {"=1", " \t.=", "=", "1"},
        {"word", " \t.=", "word", ""},
        {"   # comment", " \t.=", "", ""},
        {"", " \t.=", "", ""},
        {"a b , c", ",\"", "a b ", ", c"}, // the token keeps its blanks
        {"x # not a comment, y", ",\"", "x # not a comment", ", y"},
        {"\"a, b\"", ",\"", "\"", "a, b\""},
        {"== 1", " \t", "==", "1"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(getToken(line, c.delimiters), c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

// --- Statements and values -----------------------------------------------------

TEST_F(ConfigReaderTest, ReadsCreationAndPropertyStatements)
{
    EXPECT_EQ(statementsOf("# a machine\n"
                           "\n"
                           "Ram ram = 0x4000\n"
                           "Cpu8080 cpu\n"
                           "Rom rom = roms/a.bin, 2048\n"
                           "cpu.frequency = 1777777\n"
                           "cpu.frequency=2000000\n"
                           "\tspace . addRange = 0, 0x3FFF , &ram\n"
                           "last.line = no line feed"),
              (Lines{"Ram ram: 0x4000", "Cpu8080 cpu:", "Rom rom: roms/a.bin|2048", "cpu.frequency: 1777777",
                     "cpu.frequency: 2000000", "space.addRange: 0|0x3FFF |ram", "last.line: no line feed"}));
    EXPECT_EQ(log(), "");
}

TEST_F(ConfigReaderTest, ValueLists)
{
    struct Case {
        const char* text;
        Lines expected;
    };
    const Case cases[] = {
        {"o.p = \"a, b\", c", {"o.p: a, b|c"}},
        {"o.p = \"  x  \" , y", {"o.p: x  |y"}}, // blanks after the opening quote dropped, before the closing kept
        {"o.p = \"#1, 2\"", {"o.p: #1, 2"}},
        {"o.p = \"\", z", {"o.p: z"}},
        {"o.p = \"unclosed, value", {"o.p: unclosed, value"}},
        {"o.p = a # rest", {"o.p: a # rest"}}, // "#" after a value is part of it
        {"o.p = a, # comment", {"o.p: a"}},
        {"o.p = a,, b", {"o.p: a|b"}},
        {"o.p = , a", {"o.p: a"}},
        {"o.p =", {"o.p:"}},
        {"Ram ram", {"Ram ram:"}},
        {"Ram ram =", {"Ram ram:"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statementsOf(c.text), c.expected) << c.text;
    EXPECT_EQ(log(), "");
}

TEST_F(ConfigReaderTest, VariablesExpandInValues)
{
    struct Case {
        const char* text;
        Lines expected;
    };
    const Case cases[] = {
        {"@v = b, c\no.p = a, @v, d", {"o.p: a|b|c|d"}},
        {"@v = 1\no.p = @v, @v", {"o.p: 1|1"}},
        {"@v = \"x, y\"\no.p = @v", {"o.p: x, y"}},
        {"@inner = 2\n@outer = @inner, 3\no.p = @outer", {"o.p: 2|3"}},
        {"@v = x  # comment\no.p = @v, y", {"o.p: x  |y"}}, // blanks before the comment stay
        {"@v = &ram\no.p = @v", {"o.p: ram"}},         // no machine: "&" adds no prefix
        // A variable naming itself is expanded once, then taken as written.
        {"@v = @v, x\no.p = @v", {"o.p: @v|x"}},
        {"@a = @b\n@b = @a\no.p = @a, 1", {"o.p: @a|1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statementsOf(c.text), c.expected) << c.text;
    EXPECT_EQ(log(), "");
}

TEST_F(ConfigReaderTest, VariablesHoldingEachOtherManyTimesStayBounded)
{
    // Each level doubles the values: 2^40 without a bound.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "@v" + std::to_string(i) + " = @v" + std::to_string(i + 1) + ",@v" + std::to_string(i + 1) + "\n";
    text += "@v40 = x\no.p = @v0\n";
    Lines result = statementsOf(text);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_LT(result[0].size(), ConfigReader::maxExpandedLineLength * 2);
}

TEST_F(ConfigReaderTest, ReadsCrLfAndByteOrderMarkLikePlainText)
{
    const std::string text = "@v = a  # c\nifdef SDL\nRam ram = 0x4000\nendif\nram.p = @v, \"q, r\"\nlast.line = 1";
    Lines plain = statementsOf(text);
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(statementsOf("\xEF\xBB\xBF" + crlf + "\r\n"), plain);
    EXPECT_EQ(plain, (Lines{"Ram ram: 0x4000", "ram.p: a  |q, r", "last.line: 1"}));
    EXPECT_EQ(statementsOf("\xEF\xBB\xBF"), Lines{}); // a file of the mark alone is empty
    EXPECT_EQ(log(), "");
}

// --- Conditionals ----------------------------------------------------------------

TEST_F(ConfigReaderTest, Conditionals)
{
    struct Case {
        const char* text;
        Lines expected;
    };
    const Case cases[] = {
        {"ifdef SDL\no.a = 1\nelse\no.b = 1\nendif\no.c = 1", {"o.a: 1", "o.c: 1"}},
        {"ifndef SDL\no.a = 1\nelse\no.b = 1\nendif", {"o.b: 1"}},
        {"define X\nifdef X\no.a = 1\nendif", {"o.a: 1"}},
        {"@v = text\ndefine v\nif v == \"\"\no.a = 1\nendif", {"o.a: 1"}}, // define empties a variable
        {"if UNDEFINED == \"\"\no.a = 1\nendif", {"o.a: 1"}},
        {"if UNDEFINED == x\no.a = 1\nelse\no.b = 1\nendif", {"o.b: 1"}},
        {"@m = rk86\nif m == \"rk86\" # comment\no.a = 1\nendif", {"o.a: 1"}},
        {"@m = rk86\nif m != rk86\no.a = 1\nendif\nif m != x\no.b = 1\nendif", {"o.b: 1"}},
        // An ifdef inside inactive text only counts nesting.
        {"ifdef NO\nifdef SDL\no.a = 1\nendif\no.b = 1\nendif\no.c = 1", {"o.c: 1"}},
        {"ifdef NO\nifdef SDL\nelse\no.a = 1\nendif\nelse\no.b = 1\nendif", {"o.b: 1"}},
        // A second else gives back the state after the ifdef.
        {"ifdef SDL\no.a = 1\nelse\no.b = 1\nelse\no.c = 1\nendif", {"o.a: 1", "o.c: 1"}},
        // Statements inside inactive text are not even looked at.
        {"ifdef NO\nwhat ever = is here\ninclude x\nx.\ndefine\nendif\no.a = 1", {"o.a: 1"}},
        // Conditionals left open end the reading without a message.
        {"ifdef NO\no.a = 1", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statementsOf(c.text), c.expected) << c.text;
    EXPECT_EQ(log(), "");
}

TEST_F(ConfigReaderTest, ConditionalsSpanIncludedFiles)
{
    // A conditional opened in one file may be closed in another.
    files.write("open.conf", "o.inOpen = 1\nifdef NO\no.never = 1\n");
    files.write("flip.conf", "o.beforeElse = 1\nelse\no.afterElse = 1\n");
    files.write("main.conf", "include open.conf\n"
                             "o.skipped = 1\n"
                             "endif\n"
                             "ifdef SDL\n"
                             "include flip.conf\n"
                             "o.alsoSkipped = 1\n"
                             "endif\n"
                             "o.end = 1\n");
    EXPECT_EQ(statements("main.conf"), (Lines{"o.inOpen: 1", "o.beforeElse: 1", "o.end: 1"}));
    EXPECT_EQ(log(), "");
}

// --- Includes ----------------------------------------------------------------------

TEST_F(ConfigReaderTest, IncludesResolveAgainstTheProgramDirectory)
{
    files.write("common.conf", "o.common = 1\n");
    files.write("sub/common.conf", "o.wrong = 1\n");
    files.write("sub/machine.conf", "o.first = 1\ninclude common.conf\no.last = 1\n");
    files.write("main.conf", "include sub/machine.conf, other.conf\n"
                             "include missing.conf\n"
                             "include \"common.conf\"\n"
                             "o.end = 1");
    EXPECT_EQ(statements("main.conf"),
              (Lines{"o.first: 1", "o.common: 1", "o.last: 1", "o.common: 1", "o.end: 1"}));
    EXPECT_EQ(log(), "");
    EXPECT_EQ(statements("missing.conf"), Lines{});
}

TEST_F(ConfigReaderTest, FileIncludingItselfStopsAtTheDepthBound)
{
    files.write("self.conf", "o.p = 1\ninclude self.conf\no.q = 1\n");
    Lines result = statements("self.conf");
    const size_t files = ConfigReader::maxIncludeDepth + 1;
    ASSERT_EQ(result.size(), 2 * files);
    EXPECT_EQ(log(), "File self.conf, line 2 : error: include nesting too deep\n");
}

TEST_F(ConfigReaderTest, FileIncludingItselfTwiceOpensABoundedNumberOfFiles)
{
    // Twice per level, the depth bound alone would open 2^17 files, and
    // report the depth at each of the 2^16 leaves.
    files.write("twice.conf", "o.p = 1\ninclude twice.conf\ninclude twice.conf\n");
    Lines result = statements("twice.conf");
    EXPECT_EQ(result.size(), static_cast<size_t>(ConfigReader::maxIncludedFiles + 1));
    EXPECT_EQ(log(), "File twice.conf, line 2 : error: include nesting too deep\n"
                     "File twice.conf, line 2 : error: too many included files, reading stopped\n");
}

// Whatever a file does, one reading ends after a bounded amount of work, with
// one message, and executes nothing after it.
struct WorkBoundCase {
    const char* name;
    std::string text;
    const char* message; // the message the log ends with
};

class ConfigReaderWorkBound : public ConfigReaderTest, public testing::WithParamInterface<WorkBoundCase> {};

std::string repeated(const std::string& line, size_t times)
{
    std::string text;
    text.reserve(line.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += line;
    return text;
}

// Variables doubling their values level by level: 2^20 values without bounds.
std::string doublingVariables()
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "@v" + std::to_string(i) + " = @v" + std::to_string(i + 1) + ",@v" + std::to_string(i + 1) + "\n";
    return text + "@v20 = x\n";
}

TEST_P(ConfigReaderWorkBound, EndsTheReadingWithOneMessage)
{
    files.write("main.conf", GetParam().text + "rec.after = 1\n");
    process("main.conf");
    std::string text = log();
    std::string last = std::string(GetParam().message) + "\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last) << "the reading ends with it";
    EXPECT_EQ(text.find(last), text.size() - last.size()) << "reported once";
    EXPECT_LE(recorder->calls.size(), static_cast<size_t>(ConfigReader::maxStatements));
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigReaderWorkBound,
    testing::Values(
        WorkBoundCase{"Statements", repeated("rec.p = 1\n", ConfigReader::maxStatements + 1),
                      "error: configuration too large, reading stopped"},
        WorkBoundCase{"Lines", repeated("# " + std::string(1000, '-') + "\n", ConfigReader::maxReadBytes / 1000),
                      "error: configuration too large, reading stopped"},
        // A 60 KB file whose every line expands the variables as far as one
        // line may: the reading stops long before the file's end.
        WorkBoundCase{"Expansion", doublingVariables() + repeated("rec.p = @v0\n", 5000),
                      "error: configuration too large, reading stopped"},
        WorkBoundCase{"SelfInclusion", "include main.conf\ninclude main.conf\n",
                      "error: too many included files, reading stopped"}),
    [](const testing::TestParamInfo<WorkBoundCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigReaderTest, AStopRequestEndsTheReadingAtTheNextLine)
{
    class Stopper : public EmuObject {
    public:
        bool setProperty(const std::string& propertyName, const PropertyValueList& values) override
        {
            requestStop();
            return true;
        }
    };
    Stopper* stopper = new Stopper; // deleted with the emulation's object list
    stopper->setName("stop");
    files.write("inc.conf", "rec.inInclude = 1\nstop.now = 1\nrec.afterStop = 1\n");
    files.write("main.conf", "include inc.conf\nrec.inMain = 1\n");
    process("main.conf");
    clearStopRequest();
    EXPECT_EQ(recorder->calls, Lines{"inInclude=1"});
    EXPECT_EQ(log(), "") << "a stop is no error";
}

TEST_F(ConfigReaderTest, WhatIsNoRegularFileIsNotRead)
{
    // A FIFO would block the reading in open() until something writes to it.
    files.write("main.conf", "rec.before = 1\ninclude fifo\ninclude sub\nrec.after = 1\n");
    ASSERT_EQ(mkfifo(palMakeFullPath("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(palMakeFullPath("sub"));
    process("main.conf");
    EXPECT_EQ(recorder->calls, (Lines{"before=1", "after=1"}));
    EXPECT_EQ(log(), "File main.conf, line 2 : error: fifo is not a regular file, ignoring\n"
                     "File main.conf, line 3 : error: sub is not a regular file, ignoring\n");

    recordingHost().clear();
    EXPECT_EQ(statements("fifo"), Lines{});
    EXPECT_EQ(log(), "File fifo, line 0 : error: fifo is not a regular file, ignoring\n");
}

// --- Messages ------------------------------------------------------------------------

struct MessageCase {
    const char* text;
    const char* message; // the message, as logged for line 3
};

class ConfigReaderMessage : public ConfigReaderTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(ConfigReaderMessage, IsLoggedWithFileAndLine)
{
    // Two lines before the one at fault, so the line number is seen counting.
    files.write("m.conf", std::string("# messages\n\n") + GetParam().text + "\n");
    process("m.conf");
    EXPECT_EQ(log(), std::string("File m.conf, line 3 : ") + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryMessage, ConfigReaderMessage,
    testing::Values(
        MessageCase{"rec. = 1", "property expected"},
        MessageCase{"rec.p 1", "\"=\" expected"},
        MessageCase{"include", "warning: invalid include syntax, ignoring"},
        MessageCase{"rec.p = 1, @missing, 2", "variable @missing not found"},
        MessageCase{"EmuObjectGroup rec", "Object rec already exists!"},
        MessageCase{"NoSuchClass thing = 1", "Can't create object NoSuchClass thing"},
        MessageCase{"nobody.p = 1", "Object nobody not found"},
        MessageCase{"rec.refuse = 1", "Set property rec.refuse failed"},
        MessageCase{"else", "error: else without if(n)def"},
        MessageCase{"endif", "error: endif without if(n)def"},
        MessageCase{"ifdef A, B", "error: invalid if(n)def syntax"},
        MessageCase{"if SDL==x", "error: invalid if syntax"},
        MessageCase{"define", "error: invalid define syntax"},
        MessageCase{"EmuObjectGroup = 1", "object name expected"},
        MessageCase{"EmuObjectGroup g 1", "EOL or \"=\" expected"}));

// What each kind of error does to the rest of the reading: the faulty line is
// in an included file, followed by a statement there and one in the main file.
struct EffectCase {
    const char* badLine;
    Lines executed;
};

class ConfigReaderErrorEffect : public ConfigReaderTest, public testing::WithParamInterface<EffectCase> {};

TEST_P(ConfigReaderErrorEffect, OnTheRestOfTheReading)
{
    files.write("inc.conf", std::string(GetParam().badLine) + "\nrec.inInclude = 1\n");
    files.write("main.conf", "rec.before = 1\ninclude inc.conf\nrec.inMain = 1\n");
    process("main.conf");
    EXPECT_EQ(recorder->calls, GetParam().executed) << log();
    EXPECT_NE(log(), "");
}

const Lines allLines{"before=1", "inInclude=1", "inMain=1"};
const Lines includeAbandoned{"before=1", "inMain=1"};
const Lines readingEnded{"before=1"};

INSTANTIATE_TEST_SUITE_P(Table, ConfigReaderErrorEffect,
    testing::Values(
        // Line skipped.
        EffectCase{"rec. = 1", allLines},
        EffectCase{"rec.p 1", allLines},
        EffectCase{"include", allLines},
        EffectCase{"Nothing x", allLines},
        EffectCase{"EmuObjectGroup rec", allLines},
        EffectCase{"nobody.p = 1", allLines},
        EffectCase{"rec.refuse = 1", allLines},
        // The rest of the line dropped; the statement keeps what came before.
        EffectCase{"rec.p = 1, @missing, 2", {"before=1", "p=1", "inInclude=1", "inMain=1"}},
        // Current file abandoned.
        EffectCase{"endif", includeAbandoned},
        // Fatal: nothing more is read, neither here nor in the including file.
        EffectCase{"ifdef", readingEnded},
        EffectCase{"if SDL", readingEnded},
        EffectCase{"define A, B", readingEnded},
        EffectCase{"Ram", readingEnded},
        EffectCase{"Ram ram 1", readingEnded}));

TEST_F(ConfigReaderTest, UnmatchedElseInIncludedFileLetsTheIncludingFileGoOn)
{
    // The stray "else" closes the included file and inverts the state, so the
    // including file is read on in inactive text up to its own stray "else".
    files.write("inc.conf", "rec.inInclude = 1\nelse\nrec.never = 1\n");
    files.write("main.conf", "include inc.conf\nrec.inactive = 1\nelse\nrec.afterSecondElse = 1\n");
    process("main.conf");
    EXPECT_EQ(recorder->calls, (Lines{"inInclude=1"}));
    EXPECT_EQ(log(), "File inc.conf, line 2 : error: else without if(n)def\n"
                     "File main.conf, line 3 : error: else without if(n)def\n");
}

TEST_F(ConfigReaderTest, UnmatchedElseInMainFileEndsTheReading)
{
    files.write("main.conf", "rec.first = 1\nelse\nrec.second = 1\nelse\nrec.third = 1\n");
    process("main.conf");
    EXPECT_EQ(recorder->calls, (Lines{"first=1"}));
    EXPECT_EQ(log(), "File main.conf, line 2 : error: else without if(n)def\n");
}

// --- Execution -------------------------------------------------------------------------

TEST_F(ConfigReaderTest, MainFileCreatesObjectsUnderTheirOwnNames)
{
    files.write("main.conf", "EmuObjectGroup group\n"
                             "group.addItem = rec\n"
                             "group.value = 5\n"
                             "platform.p = 1\n"
                             "rec.self = &platform, &rec\n");
    process("main.conf");
    EmuObject* group = emulation->findObject("group");
    ASSERT_NE(dynamic_cast<EmuObjectGroup*>(group), nullptr);
    EXPECT_EQ(group->getPlatform(), nullptr);
    EXPECT_EQ(owner->children, std::vector<EmuObject*>{group});
    // In the main file "platform" is an ordinary name, and "&" adds no prefix.
    EXPECT_EQ(recorder->calls, (Lines{"value=5", "self=|rec"}));
    EXPECT_EQ(owner->calls, Lines{});
    EXPECT_EQ(log(), "File main.conf, line 4 : Object platform not found\n");
}

TEST_F(ConfigReaderTest, MachineFilePrefixesItsObjects)
{
    files.write("rk.conf", "EmuObjectGroup group\n"
                           "group.addItem = &rec\n"
                           "group.value = &group, &platform, plain\n"
                           "platform.title = RK\n"
                           "rec.q = 1\n"
                           "EmuObjectGroup group\n");
    process("rk.conf", "rk86");
    EmuObject* group = emulation->findObject("rk86.group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(emulation->findObject("group"), nullptr);
    EXPECT_EQ(owner->children, std::vector<EmuObject*>{group});
    EXPECT_EQ(recorder->calls, (Lines{"value=rk86.group|rk86|plain", "q=1"}));
    EXPECT_EQ(owner->calls, Lines{"title=RK"});
    EXPECT_EQ(log(), "File rk.conf, line 6 : Object group already exists!\n");
}

TEST_F(ConfigReaderTest, ConfigSymbolsOfTheHostAreDefined)
{
    recordingHost().configSymbols = {"SDL", "WX"};
    files.write("main.conf", "ifdef WX\nrec.wx = 1\nendif\nifndef LITE\nrec.notLite = 1\nendif\n");
    process("main.conf");
    EXPECT_EQ(recorder->calls, (Lines{"wx=1", "notLite=1"}));
}

TEST_F(ConfigReaderTest, ReaderLeavesTheObjectListWhenDone)
{
    files.write("main.conf", "");
    {
        ConfigReader reader("main.conf", "");
        EXPECT_EQ(emulation->findObject(""), &reader);
    }
    EXPECT_EQ(emulation->findObject(""), nullptr);
}

} // namespace
