// The machine chooser through palChoosePlatform, with the run file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>

#include "FileText.h"
#include "ModalScript.h"
#include "core/ScratchDir.h"
#include "core/PlatformEntry.h"
#include "frontend-full/ChPlatformDlg.h"
#include "host/Pal.h"

namespace {

// Each test queues a handler with script.act and then calls palChoosePlatform, which opens the
// modal dialog the handler works on and returns once the handler has ended it. The handler must be
// queued first, because the call blocks while the dialog is open. Results come back three ways:
// the returned bool, the index and newWindow variables passed in, and the run file on disk. The
// fixture points the run file at a scratch directory, so its contents can be checked after the
// call. Two of these entries share the name "beta", so a run file holding that name does not tell
// which of them was chosen.
const std::vector<PlatformEntry> machines = {
    {"Радио-86РК", "rk86/rk86.conf", "rk86", "rk86"},
    {"Beta", "beta.conf", "beta", "b"},
    {"Beta, the other file", "beta2.conf", "beta", "b2"},
};

class Chooser : public testing::Test {
protected:
    void SetUp() override { palSetRunFileName(runFile.string()); }
    // The name is set outside the fixture and would outlive it, so it is cleared to keep this
    // test's path from reaching the next one.
    void TearDown() override { palSetRunFileName(""); }

    static wxListBox* list(wxDialog* dialog) { return dynamic_cast<wxListBox*>(dialog->FindWindow(ChPlatformDlg::listId)); }
    static wxCheckBox* newWindowBox(wxDialog* dialog) { return childLabelled<wxCheckBox>(dialog, "Открыть в новом окне"); }
    static wxCheckBox* defaultBox(wxDialog* dialog) { return childLabelled<wxCheckBox>(dialog, "Установить по умолчанию"); }

    // Sends the click straight to the handlers, with no real mouse input, and returns after they
    // have run. If the button is missing, the assertion leaves only this helper, and no event is
    // sent.
    static void press(wxDialog* dialog, int buttonId)
    {
        wxWindow* button = dialog->FindWindow(buttonId);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, buttonId);
        click.SetEventObject(button);
        // A command event travels up from the button to its parents, so a handler bound on the
        // dialog gets it too.
        button->GetEventHandler()->ProcessEvent(click);
    }

    // SetSelection raises no event of its own, so the selection is set first and the double-click
    // then sent with the same item, as a user's would arrive.
    static void doubleClick(wxDialog* dialog, int item)
    {
        wxListBox* machinesList = list(dialog);
        machinesList->SetSelection(item);
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, ChPlatformDlg::listId);
        click.SetEventObject(machinesList);
        click.SetInt(item);
        machinesList->GetEventHandler()->ProcessEvent(click);
    }

    ScratchDir scratch;
    // Initialised from scratch, as runFile is from dir, so these three members must stay in this
    // order.
    std::filesystem::path dir = scratch.path;
    std::filesystem::path runFile = dir / "kadmi.run";
    ModalScript script;
};

TEST_F(Chooser, ShowsTheMachinesTheBoxesAndTheButtons)
{
    script.act([](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Choose platform");
        // Masking lets the dialog carry extra style bits while requiring every default one.
        EXPECT_EQ(dialog->GetWindowStyleFlag() & wxDEFAULT_DIALOG_STYLE, long(wxDEFAULT_DIALOG_STYLE));
        wxListBox* machinesList = list(dialog);
        ASSERT_NE(machinesList, nullptr);
        ASSERT_EQ(machinesList->GetCount(), 3u);
        EXPECT_EQ(machinesList->GetString(0).utf8_string(), "Радио-86РК");
        EXPECT_EQ(machinesList->GetString(2).utf8_string(), "Beta, the other file");
        EXPECT_FALSE(machinesList->HasMultipleSelection());
        EXPECT_EQ(machinesList->GetSelection(), 1) << "the preselected entry";
        // The list's text is half as large again as a plain list's.
        int plain = wxListBox(dialog, wxID_ANY).GetFont().GetPointSize();
        // Integer division rounds the half down: a plain size of 9 expects 9 + 4 = 13.
        EXPECT_EQ(machinesList->GetFont().GetPointSize(), plain + plain / 2);

        ASSERT_NE(newWindowBox(dialog), nullptr);
        EXPECT_FALSE(newWindowBox(dialog)->GetValue());
        ASSERT_NE(defaultBox(dialog), nullptr);
        EXPECT_TRUE(defaultBox(dialog)->IsShown());
        EXPECT_TRUE(defaultBox(dialog)->GetValue()) << "offered ticked at start-up";

        auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
        auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->GetLabel(), "Ok");
        EXPECT_EQ(cancel->GetLabel().utf8_string(), "Отмена");
        EXPECT_EQ(dialog->GetDefaultItem(), ok) << "Enter accepts";
        // Top to bottom: list, boxes, then Ok left of Отмена at the right.
        EXPECT_LT(machinesList->GetPosition().y, newWindowBox(dialog)->GetPosition().y);
        EXPECT_LT(newWindowBox(dialog)->GetPosition().y, defaultBox(dialog)->GetPosition().y);
        EXPECT_LT(defaultBox(dialog)->GetPosition().y, ok->GetPosition().y);
        EXPECT_LT(ok->GetPosition().x, cancel->GetPosition().x);
        // Ends the modal loop; palChoosePlatform then returns false.
        press(dialog, wxID_CANCEL);
    });
    int index = 1;
    bool newWindow = false;
    EXPECT_FALSE(palChoosePlatform(machines, index, newWindow, true));
}

// How the user ends the dialog.
enum class Ending { ok, doubleClick, cancel, closeBox };

// One row of the table: item, tickNewWindow, setDefault and toggleDefault are what goes in, and
// the fields from answer on are what must come out.
struct Choice {
    const char* what;
    Ending ending;
    int item;          // selected before ending
    bool tickNewWindow;
    bool setDefault;   // as the caller asks
    // Flips the box from its starting state, which is setDefault. An accepted choice writes the
    // file when exactly one of the two is true: true with false writes, true with true leaves
    // "earlier".
    bool toggleDefault;
    bool answer;
    int index;         // index after the call
    bool newWindow;    // newWindow after the call (it starts true)
    const char* runFile; // the run file afterwards; "earlier" is what it held before
};

TEST_F(Chooser, TheEndingDecidesTheAnswerAndTheRunFile)
{
    const Choice choices[] = {
        {"Ok at start-up writes the default", Ending::ok, 0, true, true, false, true, 0, true,
         "emulation.runPlatform = rk86"},
        {"double-click accepts that item with the boxes as they are", Ending::doubleClick, 1, false, true, false, true,
         1, false, "emulation.runPlatform = beta"},
        {"a second entry of the same name writes that name", Ending::ok, 2, false, true, false, true, 2, false,
         "emulation.runPlatform = beta"},
        {"start-up default unticked", Ending::ok, 1, false, true, true, true, 1, false, "earlier"},
        {"Alt+F9 leaves the file unless ticked", Ending::ok, 0, false, false, false, true, 0, false, "earlier"},
        {"Alt+F9 ticked writes it", Ending::doubleClick, 0, true, false, true, true, 0, true,
         "emulation.runPlatform = rk86"},
        {"Отмена writes nothing, whatever is ticked", Ending::cancel, 0, true, true, false, false, 2, true, "earlier"},
        {"the close box is Отмена", Ending::closeBox, 0, false, true, false, false, 2, true, "earlier"},
    };
    for (const Choice& c : choices) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the dialog opens. Rewriting it for each row keeps one row's result from passing as the
        // next one's.
        std::ofstream(runFile, std::ios::binary) << "earlier";
        script.act([&](wxDialog* dialog) {
            list(dialog)->SetSelection(c.item);
            newWindowBox(dialog)->SetValue(c.tickNewWindow);
            // Checked before any toggle, while the box still shows what the caller asked for.
            EXPECT_EQ(defaultBox(dialog)->GetValue(), c.setDefault) << c.what;
            if (c.toggleDefault)
                defaultBox(dialog)->SetValue(!c.setDefault);
            switch (c.ending) {
            case Ending::ok: press(dialog, wxID_OK); break;
            case Ending::doubleClick: doubleClick(dialog, c.item); break;
            case Ending::cancel: press(dialog, wxID_CANCEL); break;
            case Ending::closeBox: dialog->Close(); break;
            }
        });
        // Starting values that a cancelled dialog must leave alone. The close box row shows it
        // best: it selects item 0 and unticks the new window box, yet expects 2 and true.
        int index = 2;
        bool newWindow = true;
        EXPECT_EQ(palChoosePlatform(machines, index, newWindow, c.setDefault), c.answer) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
        EXPECT_EQ(newWindow, c.newWindow) << c.what;
        EXPECT_EQ(fileText(runFile), std::optional<std::string>(c.runFile)) << c.what;
    }
}

TEST_F(Chooser, ARunFileForAOneLetterNameIsTwentyFiveBytes)
{
    // Selects nothing, so Ok accepts the entry preselected by index.
    script.act([](wxDialog* dialog) { press(dialog, wxID_OK); });
    int index = 0;
    bool newWindow = false;
    ASSERT_TRUE(palChoosePlatform({{"A", "a.conf", "a", "a"}}, index, newWindow, true));
    EXPECT_EQ(fileText(runFile), std::optional<std::string>("emulation.runPlatform = a"));
    // "emulation.runPlatform = " is 24 bytes and the name adds one, which leaves no room for a
    // line ending.
    EXPECT_EQ(std::filesystem::file_size(runFile), 25u);
    // Written beside its place and renamed: nothing else is left in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(Chooser, WithoutARunFileTheDefaultBoxIsHiddenAndNothingIsWritten)
{
    // Replaces the name given in SetUp. An empty name hides the box even though the call below
    // passes true for the default.
    palSetRunFileName("");
    script.act([](wxDialog* dialog) {
        EXPECT_FALSE(defaultBox(dialog)->IsShown());
        press(dialog, wxID_OK);
    });
    int index = 1;
    bool newWindow = false;
    EXPECT_TRUE(palChoosePlatform(machines, index, newWindow, true));
    EXPECT_EQ(index, 1);
    // Checks the whole directory, so a stray temporary file would fail it as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(Chooser, ARunFileThatCannotBeWrittenLeavesTheChoiceAndWhatWasThere)
{
    // A directory stands where the file should go: it cannot be replaced,
    // and no half-written file is left beside it.
    std::filesystem::create_directory(runFile);
    script.act([](wxDialog* dialog) { press(dialog, wxID_OK); });
    int index = 0;
    bool newWindow = false;
    // The failed write does not change the answer: the choice still counts as accepted.
    EXPECT_TRUE(palChoosePlatform(machines, index, newWindow, true));
    EXPECT_TRUE(std::filesystem::is_directory(runFile));
    // The one entry counted is the directory standing at runFile.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // Nor in a directory that does not exist.
    palSetRunFileName((dir / "missing" / "kadmi.run").string());
    // The second dialog needs its own handler, queued before the call.
    script.act([](wxDialog* dialog) { press(dialog, wxID_OK); });
    EXPECT_TRUE(palChoosePlatform(machines, index, newWindow, true));
    // The missing parent directory must not be created for the sake of the write.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
