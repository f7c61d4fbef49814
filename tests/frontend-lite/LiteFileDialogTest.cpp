/*
 * Checks the file dialog from splitting a filter string to returning the chosen name. The first
 * tests call the parser and the zenity and kdialog argument builders directly. The FakeChooser
 * tests run the whole dialog against scripts in a temporary directory and pin the order of
 * fallbacks: zenity, then kdialog, then a name read from standard input if that is a terminal, and
 * otherwise an empty answer with a log line. PATH and standard input belong to the whole process,
 * so whatever changes them must put them back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend-lite/LiteFileDialog.h"
#include "support/RecordingHost.h"

namespace {

struct FilterCase {
    const char* filter;
    std::vector<FileFilter> pairs;
};


// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase; failures then show the filter text instead of raw bytes.
void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << '"' << c.filter << '"';
}

class FilterParsing : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterParsing, SplitsIntoDescriptionAndPatternPairs)
{
    std::vector<FileFilter> pairs = parseFileFilter(GetParam().filter);
    // Must be an ASSERT: the loop indexes both vectors with the same i.
    ASSERT_EQ(pairs.size(), GetParam().pairs.size()) << GetParam().filter;
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].description, GetParam().pairs[i].description);
        EXPECT_EQ(pairs[i].patterns, GetParam().pairs[i].patterns);
    }
}

// The edge cases fix the parser's rules: empty patterns are dropped, so "*.a;;*.b;" gives two; a
// trailing '|' starts no further pair; a description without '|' still makes a pair, with no
// patterns.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterParsing,
    testing::Values(
        FilterCase{"", {}},
        FilterCase{"BMP files (*.bmp)|*.bmp", {{"BMP files (*.bmp)", {"*.bmp"}}}},
        FilterCase{"Wav and csw files|*.wav;*.WAV;*.csw;*.CSW",
                   {{"Wav and csw files", {"*.wav", "*.WAV", "*.csw", "*.CSW"}}}},
        FilterCase{"RK files|*.rk;*.rkr|All files|*.*", {{"RK files", {"*.rk", "*.rkr"}}, {"All files", {"*.*"}}}},
        FilterCase{"Images|*.img|", {{"Images", {"*.img"}}}},
        FilterCase{"No pattern", {{"No pattern", {}}}},
        FilterCase{"Odd|*.a;;*.b;", {{"Odd", {"*.a", "*.b"}}}},
        FilterCase{"|*.x", {{"", {"*.x"}}}}));

TEST(FileDialogArguments, ZenityGetsOneFilterArgumentPerPair)
{
    std::vector<FileFilter> filters = parseFileFilter("RK files|*.rk;*.rkr|All files|*.*");
    std::vector<std::string> open{"zenity", "--file-selection", "--title=Open file", "--file-filter=RK files | *.rk *.rkr",
                                  "--file-filter=All files | *.*"};
    EXPECT_EQ(zenityArguments("Open file", filters, false), open);
    std::vector<std::string> save = zenityArguments("Save", filters, true);
    // Guards the index below: --save follows the program name, --file-selection and the title.
    ASSERT_GE(save.size(), 4u);
    EXPECT_EQ(save[3], "--save");
}

TEST(FileDialogArguments, KdialogGetsTheFiltersAsLines)
{
    std::vector<FileFilter> filters = parseFileFilter("RK files|*.rk;*.rkr|All files|*.*");
    // Unlike zenity, kdialog takes all pairs in one argument, patterns before description, joined
    // by newlines.
    std::vector<std::string> open{"kdialog", "--title", "Open", "--getopenfilename", ".", "*.rk *.rkr|RK files\n*.*|All files"};
    EXPECT_EQ(kdialogArguments("Open", filters, false), open);
    // Without filters the last argument is left out, not passed empty.
    EXPECT_EQ(kdialogArguments("Save", {}, true),
              (std::vector<std::string>{"kdialog", "--title", "Save", "--getsavefilename", "."}));
}

// A directory of fake choosers put first on PATH: each records its arguments
// one a line and answers as scripted.
class FakeChooser : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-chooser-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // PATH becomes this directory alone, so a chooser installed on the test machine cannot be
        // started instead of a fake.
        setenv("PATH", dir.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }

    // The answer lands inside single quotes in the script, so it must contain none itself.
    // Installing a name again overwrites its script, and each start overwrites the args file,
    // which therefore shows the last start only, without the program name.
    void install(const std::string& name, const std::string& answer, int status)
    {
        std::string file = dir + "/" + name;
        std::ofstream(file) << "#!/bin/sh\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir << "/args\"\n"
                            << "printf '%s\\n' '" << answer << "'\n"
                            << "exit " << status << "\n";
        chmod(file.c_str(), 0755);
    }

    std::string recordedArguments() const
    {
        std::ifstream in(dir + "/args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir;
    std::string savedPath;
};

TEST_F(FakeChooser, ZenityIsStartedWithoutAShell)
{
    install("zenity", "/home/user/game one.rk", 0);
    // Answers differently, so choosing kdialog over zenity would show in the result.
    install("kdialog", "/wrong", 0);
    // A title that a shell would expand or split must arrive as written.
    std::string title = "Load $(touch " + dir + "/pwned); `id` 'x' \"y\" *";
    EXPECT_EQ(liteFileDialog(title, "RK files|*.rk", false), "/home/user/game one.rk");
    EXPECT_EQ(recordedArguments(), "--file-selection\n--title=" + title + "\n--file-filter=RK files | *.rk\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
}

TEST_F(FakeChooser, KdialogIsTheSecondChoice)
{
    install("kdialog", "/tmp/out.wav", 0);
    EXPECT_EQ(liteFileDialog("Save wave file", "Wav files|*.wav", true), "/tmp/out.wav");
    EXPECT_EQ(recordedArguments(), "--title\nSave wave file\n--getsavefilename\n.\n*.wav|Wav files\n");
}

TEST_F(FakeChooser, CancelledOrFailedChooserAnswersEmpty)
{
    install("zenity", "", 1);
    EXPECT_EQ(liteFileDialog("Open", "All|*", false), "");
    // Prints a name but exits with 255: the status decides, and the printed name is dropped.
    install("zenity", "/never", 255);
    EXPECT_EQ(liteFileDialog("Open", "All|*", false), "");
}

TEST_F(FakeChooser, WithoutChooserAndTerminalTheDialogIsCancelledWithALine)
{
    int savedStdin = dup(STDIN_FILENO);
    int null = open("/dev/null", O_RDONLY);
    // With a terminal as standard input the dialog would wait for a typed name.
    dup2(null, STDIN_FILENO);
    close(null);
    // The log is compared as a whole below, so earlier pieces must go.
    recordingHost().clear();
    std::string answer = liteFileDialog("Load file", "All|*", false);
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(recordingHost().logPieces,
              std::vector<std::string>{"\"Load file\": no way to ask for a file name: neither zenity nor kdialog is "
                                       "installed, and standard input is not a terminal\n"});
}

TEST_F(FakeChooser, OnlyExecutableFilesOnThePathCount)
{
    std::ofstream(dir + "/zenity") << "#!/bin/sh\n";
    chmod((dir + "/zenity").c_str(), 0644);
    // Directories normally carry execute bits, so checking those alone would accept this one.
    std::filesystem::create_directory(dir + "/kdialog");
    EXPECT_EQ(findExecutable("zenity"), "");
    EXPECT_EQ(findExecutable("kdialog"), "");
    EXPECT_EQ(findExecutable("../zenity"), "");
}

} // namespace

#include <pty.h>

namespace {

TEST_F(FakeChooser, WithoutChooserATerminalIsAskedForTheName)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const char typed[] = "/home/user/my game.rk\n";
    // Typed ahead of the call, because this single thread cannot write while the dialog waits; the
    // terminal holds the finished line. The -1 leaves out the terminating NUL.
    ASSERT_EQ(write(master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
    int savedStdin = dup(STDIN_FILENO);
    dup2(slave, STDIN_FILENO);
    std::string answer = liteFileDialog("Open file", "RK files|*.rk", false);
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    close(slave);
    close(master);
    EXPECT_EQ(answer, "/home/user/my game.rk");
}

} // namespace
