// The error log window as palWriteLog feeds it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "ModalScript.h"
#include "frontend-full/LogWnd.h"
#include "host/Pal.h"
#include "host/PalEventSink.h"
#include "support/TakeQuitRequests.h"

namespace {

LogWnd* theLogWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* log = dynamic_cast<LogWnd*>(window))
            return log;
    return nullptr;
}

class LogWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = theLogWindow();
        ASSERT_NE(window, nullptr) << "the log window is made at start-up";
        text = findChild<wxTextCtrl>(window);
        ASSERT_NE(text, nullptr);
        // Earlier tests of this program may have written to it.
        text->Clear();
        window->Hide();
    }

    std::string shownText() const { return text->GetValue().utf8_string(); }

    LogWnd* window = nullptr;
    wxTextCtrl* text = nullptr;
};

TEST_F(LogWindow, IsMadeHiddenWithItsTitleTextAndButtons)
{
    EXPECT_EQ(window->GetTitle(), "Kadmi error log");
    EXPECT_EQ(window->GetName(), "id");
    EXPECT_EQ(window->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, long(wxDEFAULT_FRAME_STYLE));
    EXPECT_TRUE(text->IsMultiLine());
    EXPECT_FALSE(text->IsEditable());
    EXPECT_EQ(text->GetName(), "ID_TEXTCTRL1");
    auto* hide = dynamic_cast<wxButton*>(window->FindWindow(LogWnd::hideId));
    auto* quit = dynamic_cast<wxButton*>(window->FindWindow(LogWnd::quitId));
    ASSERT_TRUE(hide && quit);
    EXPECT_EQ(hide->GetLabel(), "Hide");
    EXPECT_EQ(quit->GetLabel(), "Quit");
    // Hide stands left of Quit, both at the bottom right.
    EXPECT_LT(hide->GetPosition().x, quit->GetPosition().x);
    EXPECT_GT(hide->GetPosition().y, text->GetPosition().y);
}

TEST_F(LogWindow, PiecesAccumulateUnchangedAndShowTheWindow)
{
    palWriteLog("Invalid file size: ");
    EXPECT_TRUE(window->IsShown());
    palWriteLog("42");
    palWriteLog("\n");
    palWriteLog("a");
    palWriteLog("b");
    EXPECT_EQ(shownText(), "Invalid file size: 42\nab");
}

TEST_F(LogWindow, CyrillicAndBrokenUtf8BothShow)
{
    palWriteLog("Файл не найден\n");
    // A byte that starts no UTF-8 sequence, a sequence cut short and an
    // overlong form: each bad byte shows as a replacement character.
    palWriteLog("bad \xff, \xd0, \xc0\xaf end\n");
    EXPECT_EQ(shownText(), "Файл не найден\nbad \uFFFD, \uFFFD, \uFFFD\uFFFD end\n");
}

TEST_F(LogWindow, CloseBoxAndHideOnlyHide)
{
    palWriteLog("first\n");
    ASSERT_TRUE(window->IsShown());
    window->Close();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(theLogWindow(), window);

    palWriteLog("second\n");
    EXPECT_TRUE(window->IsShown());
    wxCommandEvent hide(wxEVT_BUTTON, LogWnd::hideId);
    window->FindWindow(LogWnd::hideId)->GetEventHandler()->ProcessEvent(hide);
    EXPECT_FALSE(window->IsShown());

    palWriteLog("third\n");
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(shownText(), "first\nsecond\nthird\n");
}

int framesRun = 0;

TEST_F(LogWindow, QuitEndsTheEventLoop)
{
    takeQuitRequests();
    // The click waits in the toolkit's queue, as a real one would, until the
    // loop's pass hands the toolkit its turn.
    wxWindow* quit = window->FindWindow(LogWnd::quitId);
    auto* click = new wxCommandEvent(wxEVT_BUTTON, LogWnd::quitId);
    click->SetEventObject(quit);
    quit->GetEventHandler()->QueueEvent(click);

    static const PalEventSink countFrames = {
        [](PalWindow*, HostKey, bool, unsigned) {}, [](PalWindow*, EmuCommand) {}, [](PalWindow*) {},
        [](PalWindow*, const char*) {},
        [] {
            // A loop that missed the click is ended here, failing the test.
            if (++framesRun > 100)
                palPostQuit();
        },
    };
    framesRun = 0;
    palSetEventSink(&countFrames);
    palRunEventLoop();
    palSetEventSink(nullptr);
    // The quit was posted in the pass's dialog turn, so that pass ran no frame.
    EXPECT_EQ(framesRun, 0);
}

} // namespace
