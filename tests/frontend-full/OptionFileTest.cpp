// The option file's statements, read back by the configuration reader that
// will meet them at the next start.
#include <gtest/gtest.h>

#include <string>

#include "core/ConfigReader.h"
#include "core/ScratchDir.h"
#include "frontend-full/OptionFile.h"

namespace {

// The names and values come from the first statement only, while statements counts all of them.
struct ReadBack {
    int statements = 0;
    std::string objectName;
    std::string propertyName;
    std::vector<std::string> values;
};

// Every statement of text as the reader of machine m's file sees it.
ReadBack readBack(const ScratchDir& scratch, const std::string& text)
{
    scratch.write("m.opt", text);
    ConfigReader reader(scratch.file("m.opt"), "m");
    ReadBack seen;
    std::string className, objectName, propertyName;
    PropertyValueList values;
    while (reader.getNextStatement(className, objectName, propertyName, values)) {
        // Later statements are only counted; a line that splits in two or swallows its neighbour
        // shows up in that number.
        if (++seen.statements == 1) {
            seen.objectName = objectName;
            seen.propertyName = propertyName;
            for (int i = 0; i < values.size(); ++i)
                seen.values.push_back(values[i].asString());
        }
        // Each call starts with an empty list, whatever the reader does with one that still holds
        // values.
        values.clear();
    }
    return seen;
}

TEST(OptionFile, ThePrefixNamesTheObjectAsItsFileWillReadItBack)
{
    // With dots in the name, the part after the last one is the prefix, so "a.b.c" gives "c".
    // Without a dot, "emulation" and "wavReader" keep their own names and the others here become
    // "platform". Case counts: "Emulation" is not "emulation".
    const struct {
        const char* objName;
        const char* prefix;
    } cases[] = {
        {"rk86.renderer", "renderer"}, {"rk86$1.window", "window"}, {"a.b.c", "c"},
        {"emulation", "emulation"},    {"wavReader", "wavReader"},   {"rk86", "platform"},
        {"soundMixer", "platform"},    {"Emulation", "platform"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(optionFilePrefix(c.objName), c.prefix) << c.objName;
}

TEST(OptionFile, EveryValueReadsBackAsItWasOrIsRefused)
{
    // Values fall into three groups: written plain, written in quotes, or refused. A value holding
    // a line break is refused, since the rest of it would stand as a statement of its own in the
    // file.
    const struct {
        const char* value;
        const char* line; // nullptr: refused
    } cases[] = {
        {"yes", "window.aspectCorrection = yes\n"},
        {"color1", "window.aspectCorrection = color1\n"},
        {"Да", "window.aspectCorrection = Да\n"},
        {"a b", "window.aspectCorrection = a b\n"},
        // A "#" is harmless inside a plain value, but it is quoted all the same.
        {"a#b", "window.aspectCorrection = \"a#b\"\n"},
        {"a, b", "window.aspectCorrection = \"a, b\"\n"},
        {"trailing ", "window.aspectCorrection = \"trailing \"\n"},
        {"@variable", "window.aspectCorrection = \"@variable\"\n"},
        {"yes\nemulation.runPlatform = evil", nullptr},
        {"yes\r", nullptr},
        {"a\"b", nullptr},
        {"#comment", nullptr},
        {"&object", nullptr},
        {" leading", nullptr},
        {"", nullptr},
    };
    ScratchDir scratch;
    for (const auto& c : cases) {
        // A marker that no written line equals, to show that a refusal leaves the caller's string
        // alone.
        std::string line = "untouched";
        bool written = optionFileLine("m.window", "aspectCorrection", c.value, line);
        if (!c.line) {
            EXPECT_FALSE(written) << c.value;
            EXPECT_EQ(line, "untouched");
            continue;
        }
        ASSERT_TRUE(written) << c.value;
        EXPECT_EQ(line, c.line);
        // The line is written twice so that the first copy has a neighbour. If its value ran on
        // past the line end, the second copy would be swallowed and the count would not be 2.
        ReadBack seen = readBack(scratch, line + line);
        EXPECT_EQ(seen.statements, 2) << c.value;
        EXPECT_EQ(seen.objectName, "window");
        EXPECT_EQ(seen.propertyName, "aspectCorrection");
        // Exactly one value, without its quotes: "a, b" must come back whole and not as two
        // values.
        EXPECT_EQ(seen.values, std::vector<std::string>{c.value});
    }
}

TEST(OptionFile, NamesMustBeOnePlainWord)
{
    // Each row spoils one name and leaves the other good. The value "yes" is accepted in the test
    // above, so only the name can be the cause of the refusal.
    const struct {
        const char* objName;
        const char* propName;
    } refused[] = {
        {"m.", "p"},        {"m.a b", "p"}, {"m.a=b", "p"}, {"m.#a", "p"},   {"m.a\nb", "p"},
        {"m.w", ""},        {"m.w", "a b"}, {"m.w", "a=b"}, {"m.w", "#p"},   {"m.w", "p\nemulation.x"},
        {"m.w", "p\tq"},
    };
    for (const auto& c : refused) {
        std::string line;
        EXPECT_FALSE(optionFileLine(c.objName, c.propName, "yes", line)) << c.objName << " " << c.propName;
    }
    std::string line;
    // A good pair for contrast: "m" has no dot and so gets the "platform" prefix, and the dot in
    // the value calls for no quotes.
    ASSERT_TRUE(optionFileLine("m", "helpFile", "help.txt", line));
    EXPECT_EQ(line, "platform.helpFile = help.txt\n");
}

} // namespace
