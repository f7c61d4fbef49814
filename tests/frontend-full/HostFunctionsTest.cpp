// The full program's file dialogs, message box, directory listing and the
// answers of its other host functions.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "ModalScript.h"
#include "core/ScratchDir.h"
#include "host/Pal.h"
#include "support/FileTimes.h"

namespace {

// Plain copies of what the dialog held, so a test can check them after palFileDialog has returned
// without touching the dialog itself.
struct SeenFileDialog {
    std::string message;
    std::string wildcard;
    long style = 0;
};

// Opens palFileDialog, answering the dialog with id (unshown); what the
// dialog was made with is kept in seen.
std::string fileDialog(const std::string& title, const std::string& filter, bool save, int id, SeenFileDialog& seen)
{
    // The script hooks modal dialogs for as long as it lives, so it must exist before
    // palFileDialog is called. Its destructor fails the test if the answer was not used, which
    // catches a palFileDialog that opens no dialog.
    ModalScript script;
    script.answer([&](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        // EXPECT and a plain if, not ASSERT: the lambda has to return an id, and a failed ASSERT
        // returns without a value.
        EXPECT_NE(files, nullptr);
        if (files) {
            seen.message = files->GetMessage().utf8_string();
            seen.wildcard = files->GetWildcard().utf8_string();
            seen.style = files->GetWindowStyleFlag();
        }
        // This id becomes the result of the modal call in place of a user's choice. It must not be
        // wxID_NONE, which tells the toolkit to go on and show the dialog.
        return id;
    });
    return palFileDialog(title, filter, save, nullptr);
}

TEST(FileDialog, OpenAndSaveStylesAndCancel)
{
    SeenFileDialog open;
    EXPECT_EQ(fileDialog("Открыть файл", "RK files (*.rk)|*.rk", false, wxID_CANCEL, open), "");
    EXPECT_EQ(open.message, "Открыть файл");
    // The whole style is compared, so a flag too many fails as well as one missing.
    EXPECT_EQ(open.style, long(wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR));
    // Only the pattern after the "|" is rewritten, each letter becoming a set of both its cases;
    // the description keeps its "*.rk" as the user reads it.
    EXPECT_EQ(open.wildcard, "RK files (*.rk)|*.[rR][kK]");

    SeenFileDialog save;
    EXPECT_EQ(fileDialog("Save", "BMP files (*.bmp)|*.bmp", true, wxID_CANCEL, save), "");
    EXPECT_EQ(save.style, long(wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR));
    // The toolkit takes a saved name's extension from the pattern: kept as given.
    EXPECT_EQ(save.wildcard, "BMP files (*.bmp)|*.bmp");
}

TEST(FileDialog, OpenPatternsMatchEitherCase)
{
    // Descriptions and patterns alternate between the bars. In the Tapes case the first and third
    // fields stay as they are, and the second is rewritten on both sides of its ";". A set already
    // in the pattern, such as [ab], is copied whole, and a text with no bar comes back unchanged.
    const struct {
        const char* filter;
        const char* wildcard;
    } cases[] = {
        {"RK files (*.rk)|*.rk", "RK files (*.rk)|*.[rR][kK]"},
        {"Tapes|*.rk;*.GAM|All files|*", "Tapes|*.[rR][kK];*.[gG][aA][mM]|All files|*"},
        {"Disks|disk[ab].Img", "Disks|[dD][iI][sS][kK][ab].[iI][mM][gG]"},
        {"Описание без шаблона", "Описание без шаблона"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SeenFileDialog seen;
        fileDialog("t", c.filter, false, wxID_CANCEL, seen);
        EXPECT_EQ(seen.wildcard, c.wildcard) << c.filter;
    }
}

// The GTK file chooser itself decides what it lists: asked through the
// toolkit's own filter, it must show GAME.RK for "*.rk".
TEST(FileDialog, TheChooserListsCapitalNamesForALowerCasePattern)
{
    using ListFilters = void* (*)(void*);
    using FilterName = const char* (*)(void*);
    using Filter = int (*)(void*, const void*);
    // The functions are looked up at run time among the libraries already loaded, so the test
    // needs no GTK headers. A name that is not found gives null, and the ASSERT below stops the
    // test before a call through it.
    auto listFilters = reinterpret_cast<ListFilters>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_list_filters"));
    auto filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
    auto filterName = reinterpret_cast<FilterName>(dlsym(RTLD_DEFAULT, "gtk_file_filter_get_name"));
    ASSERT_TRUE(listFilters && filter && filterName) << "the toolkit runs on GTK";
    // Laid out as GLib's GSList, data before next; the order of the fields must stay so, since GTK
    // fills the memory.
    struct SList {
        void* data;
        SList* next;
    };
    // GtkFileFilterInfo: what is known of a file, here only its shown name.
    struct FilterInfo {
        int contains;
        const char* filename;
        const char* uri;
        const char* displayName;
        const char* mimeType;
    };
    // Set in contains, this bit tells the filter that displayName is filled in. The other fields
    // are null and their bits stay clear.
    constexpr int displayNameKnown = 1 << 2;

    ModalScript script;
    // -1 is no answer of the filter: if the lambda never gets to ask, all three checks at the end
    // fail.
    int upper = -1, lower = -1, other = -1;
    script.answer([&](wxDialog* dialog) {
        // The native chooser has to be asked here, while the dialog is certain to exist, and not
        // after palFileDialog returns.
        auto* filters = static_cast<SList*>(listFilters(dialog->GetHandle()));
        EXPECT_NE(filters, nullptr);
        if (filters) {
            EXPECT_STREQ(filterName(filters->data), "RK files (*.rk)");
            FilterInfo game{displayNameKnown, nullptr, nullptr, "GAME.RK", nullptr};
            FilterInfo small{displayNameKnown, nullptr, nullptr, "game.rk", nullptr};
            FilterInfo text{displayNameKnown, nullptr, nullptr, "game.txt", nullptr};
            upper = filter(filters->data, &game);
            lower = filter(filters->data, &small);
            other = filter(filters->data, &text);
        }
        return wxID_CANCEL;
    });
    palFileDialog("t", "RK files (*.rk)|*.rk", false, nullptr);
    EXPECT_TRUE(upper > 0);
    EXPECT_TRUE(lower > 0);
    // Without this a filter that lets everything through would pass the two checks above.
    EXPECT_EQ(other, 0);
}

TEST(MessageBox, ShowsTheTextWithCaptionKadmiAndTheErrorIcon)
{
    ModalScript script;
    script.answer([](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_EQ(box->GetCaption(), "Kadmi");
            EXPECT_EQ(box->GetMessage().utf8_string(), "Ошибка: нет файла\nвторая строка");
            long style = box->GetMessageDialogStyle();
            EXPECT_TRUE(style & wxOK);
            EXPECT_TRUE(style & wxICON_ERROR);
            // The mask covers several buttons at once, and the check holds only if none of their
            // bits is set, leaving OK as the one choice.
            EXPECT_FALSE(style & (wxCANCEL | wxYES_NO));
        }
        return wxID_OK;
    });
    palShowError("Ошибка: нет файла\nвторая строка");
    // The count includes dialogs the script had no step for, so 1 means exactly one box was
    // opened.
    EXPECT_EQ(script.opened(), 1);
}

TEST(HostAnswers, SymbolsVersionAndReload)
{
    std::list<std::string> symbols;
    palGetConfigSymbols(symbols);
    // Lists compare element by element, so the order of the symbols is checked too.
    EXPECT_EQ(symbols, (std::list<std::string>{"SDL", "WX"}));
    EXPECT_EQ(palVersionText(), KADMI_VERSION);
    EXPECT_FALSE(palShouldReloadPlatform("rk86", nullptr));
    std::map<std::string, std::string> variables;
    palGetPlatformVariables("rk86", variables);
    EXPECT_TRUE(variables.empty());
}

// One pass of the host loop's toolkit turn runs what the modeless windows
// left for later: queued calls, timers that are due and deferred destruction.
TEST(DialogEvents, OnePassRunsQueuedWorkTimersAndDeferredDestruction)
{
    // Made with new and not deleted here: Destroy() below hands the frame to the toolkit, which
    // deletes it later.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "doomed");
    bool called = false;
    frame->CallAfter([&] { called = true; });
    bool fired = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { fired = true; });
    timer.StartOnce(1);
    // Twenty times the timer's 1 ms, so it is due before the single pass below. Sleeping runs no
    // events, so the timer cannot fire earlier.
    usleep(20000);
    // The queued call belongs to this frame and would be lost with it, so the pass must run queued
    // calls before it deletes the frame.
    frame->Destroy();
    EXPECT_NE(wxTopLevelWindows.Find(frame), nullptr) << "a frame is destroyed later, not at once";

    palProcessDialogEvents();
    EXPECT_TRUE(called);
    EXPECT_TRUE(fired);
    // Find only compares the pointer and does not follow it, so asking about a deleted frame is
    // fine.
    EXPECT_EQ(wxTopLevelWindows.Find(frame), nullptr);
}

TEST(HostAnswers, AToolkitAssertionFailsTheTestInsteadOfOpeningABox)
{
    // The macro catches the failure that the test environment's assert handler adds, and itself
    // fails unless there is exactly one containing this text.
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}

class DirListing : public testing::Test {
protected:
    void file(const std::string& name, size_t size) { scratch.write(name, std::string(size, 'x')); }

    // The names of a listing, a "/" after each directory; the entries are freed.
    static std::vector<std::string> names(std::list<DirEntry*>& entries)
    {
        std::vector<std::string> result;
        for (DirEntry* entry : entries) {
            result.push_back(entry->name + (entry->isDir ? "/" : ""));
            delete entry;
        }
        // The slash check passes the same list to palListDir again, so no freed pointers may stay
        // in it.
        entries.clear();
        return result;
    }

    ScratchDir scratch;
    // Members are initialised in the order they are declared, so this must stay below scratch.
    std::filesystem::path dir = scratch.path;
};

TEST_F(DirListing, DirectoriesFirstHiddenEntriesLeftOut)
{
    file("game.rk", 3);
    file(".hidden", 5);
    file("Игра.GAM", 7);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory(dir / ".git");
    std::filesystem::create_directory(dir / "Диск");
    // A file one level down: it must not appear, as the listing does not descend into directories.
    file("sub/inner", 1);

    std::list<DirEntry*> out;
    palListDir(dir.string(), out);
    // Six entries were made and two start with a dot. The loops and the sorts below rely on
    // exactly four, hence ASSERT.
    ASSERT_EQ(out.size(), 4u);
    auto it = out.begin();
    for (int i = 0; i < 2; ++i, ++it) {
        EXPECT_TRUE((*it)->isDir) << (*it)->name;
        EXPECT_EQ((*it)->size, 0u);
    }
    for (; it != out.end(); ++it) {
        EXPECT_FALSE((*it)->isDir) << (*it)->name;
        EXPECT_EQ((*it)->size, (*it)->name == "game.rk" ? 3u : 7u);
    }
    std::vector<std::string> listed = names(out);
    // The order inside each group is left open, so the two halves are sorted apart. One sort over
    // everything would hide a directory listed after a file.
    std::sort(listed.begin(), listed.begin() + 2);
    std::sort(listed.begin() + 2, listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"sub/", "Диск/", "game.rk", "Игра.GAM"}));

    // The same with a slash after the name.
    palListDir(dir.string() + "/", out);
    EXPECT_EQ(names(out).size(), 4u);
}

TEST_F(DirListing, TimesAreTheLastModificationInLocalTime)
{
    file("dated", 1);
    std::filesystem::create_directory(dir / "datedDir");
    // The parts all differ, so two swapped fields would show. The month counts from 1 and the year
    // is the full one.
    ASSERT_TRUE(setLocalFileTime((dir / "dated").string(), 1987, 11, 7, 13, 45, 30));
    ASSERT_TRUE(setLocalFileTime((dir / "datedDir").string(), 1987, 11, 7, 13, 45, 30));

    std::list<DirEntry*> out;
    palListDir(dir.string(), out);
    ASSERT_EQ(out.size(), 2u);
    for (DirEntry* entry : out) {
        EXPECT_EQ(entry->year, 1987) << entry->name;
        EXPECT_EQ(entry->month, 11);
        EXPECT_EQ(entry->day, 7);
        EXPECT_EQ(entry->hour, 13);
        EXPECT_EQ(entry->minute, 45);
        EXPECT_EQ(entry->second, 30);
    }
    // Called only to free the entries.
    names(out);
}

TEST_F(DirListing, AFileTooLargeForTheSizeFieldHasTheLargestSize)
{
    // 4 GiB + 1 KiB, sparse: wrapped to 32 bits it would pass for a 1 KiB file.
    file("huge.img", 0);
    // The uint64_t keeps the shift from overflowing an int. The size is 4294968320, while the
    // field holds at most 4294967295.
    std::filesystem::resize_file(dir / "huge.img", (uint64_t(4) << 30) + 1024);
    std::list<DirEntry*> out;
    palListDir(dir.string(), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front()->size, UINT32_MAX);
    names(out);
}

TEST_F(DirListing, WhatCannotBeListedListsNothing)
{
    file("plain", 1);
    // A name that does not exist, a regular file and an empty name. All three are std::string
    // because a braced list in a for loop needs one common type.
    for (const std::string& bad : {(dir / "missing").string(), (dir / "plain").string(), std::string()}) {
        std::list<DirEntry*> out;
        palListDir(bad, out);
        EXPECT_TRUE(out.empty()) << "'" << bad << "'";
    }
}

} // namespace
