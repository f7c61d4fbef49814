// The settings window with a real emulation behind it: machines read from
// small configuration files in a program directory of the test's own, their
// pages built by the settings model, and the option files the window writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include "FileText.h"
#include "ModalScript.h"
#include "core/ConfigReader.h"
#include "core/EmuCommand.h"
#include "core/Emulation.h"
#include "core/HostEntry.h"
#include "core/Platform.h"
#include "core/RadioSelectorItem.h"
#include "core/ScratchDir.h"
#include "frontend-full/ConfigWnd.h"
#include "host/EmuWindow.h"
#include "host/Pal.h"

namespace {

// The main file offers two machines but runs only m, so a test that needs n starts it by hand. Its
// three pages cover the cases of saving: emuPage has a file and a group, bare has no file, and
// empty has a file but no group.
const char* const mainFile = R"(emulation.frequency = 240000000
config.addPlatform = M, m.conf, m, m
config.addPlatform = N, n.conf, n, n
emulation.runPlatform = m

ConfigTab emuPage = "Emulation"
emuPage.optFileName = emu.opt
ConfigRadioSelector swap = emulation, debugSwapF5F9, "F5/F9"
swap.addItem = yes, "Swap"
swap.addItem = no, "Keep"
emuPage.addControl = 1, swap

ConfigTab bare = "Bare"

ConfigTab empty = "Empty"
empty.optFileName = dir.d/options
)";

// A machine of one window whose page binds three of its properties; the
// last group gets its item only after it is on the page.
std::string machineFile(const std::string& caption, const std::string& optFile)
{
    // The order of the statements matters. The include follows the defaults 2x and no, so saved
    // options override them, and precedes the page, so the groups are built from the values then
    // in force. The tests address items by index: for Scale 0 is 1x, 1 is 2x and 2 is 3x; for
    // Aspect 0 is yes and 1 is no.
    return "EmuWindow window\n"
           "window.caption = " + caption + "\n"
           "window.frameScale = 2x\n"
           "window.aspectCorrection = no\n"
           "include " + optFile + "\n"
           "ConfigTab settings = \"" + caption + " page\"\n"
           "settings.optFileName = " + optFile + "\n"
           "ConfigRadioSelector scale = &window, frameScale, \"Scale\"\n"
           "scale.addItem = 1x, \"1x\"\n"
           "scale.addItem = 2x, \"2x\"\n"
           "scale.addItem = 3x, \"3x\"\n"
           "settings.addControl = 1, &scale\n"
           "ConfigRadioSelector aspect = &window, aspectCorrection, \"Aspect\"\n"
           "aspect.addItem = yes, \"Yes\"\n"
           "aspect.addItem = no, \"No\"\n"
           "settings.addControl = 3, &aspect\n"
           "ConfigRadioSelector late = &window, antialiasing, \"Late\"\n"
           "settings.addControl = 2, &late\n"
           "late.addItem = no, \"No\"\n";
}

// Every test gets a fresh emulation in a scratch directory, while the settings window is one
// global object that outlives them all, so whatever a test leaves in it would reach the next. A
// test brings up a page, changes groups with choose(), which by itself sets no property, and then
// sends a button click through press(). The outcome is read in three places: the properties of the
// machine's objects, the items the groups show and the option files on disk.
class SettingsWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(configWnd, nullptr);
        previousProgramDir = palGetProgramDir();
        // This has to come before the emulation is made, because the names of the configuration
        // and option files are relative to the program directory.
        palSetProgramDir(scratch.path);
        scratch.write("kadmi.conf", mainFile);
        scratch.write("m.conf", machineFile("M", "m.opt"));
        scratch.write("n.conf", machineFile("N", "n.opt"));
        // The main file names dir.d/options as an option file, so its directory is made in
        // advance.
        std::filesystem::create_directory(dir / "dir.d");
        // The tick lives in the shared window. Left over from an earlier test, it would make the
        // buttons write files in tests that expect none.
        saveBox()->SetValue(false);
        emulation = std::make_unique<Emulation>(0, nullptr);
        // Making the emulation already ran m, as the main file asks. The tests count on machine(0)
        // being m and on n not running yet.
        ASSERT_EQ(emulation->getPlatforms().size(), 1u);
    }

    void TearDown() override
    {
        // The machines go first, while the program directory is still the scratch one, and their
        // pages leave the shared window with them.
        emulation.reset();
        configWnd->Hide();
        palSetProgramDir(previousProgramDir);
    }

    Platform* startMachine(const std::string& name)
    {
        emulation->runPlatform(name);
        // A newly started machine is the last in the list, even when another of the same name is
        // running. The emulation owns it, so the pointer is good only until that machine is
        // closed.
        return emulation->getPlatforms().back();
    }
    Platform* machine(size_t index) const { return emulation->getPlatforms().at(index); }
    // Properties are reached from outside under the machine's own name, as in "<machine>.window".
    // The option files leave that prefix out and say just "window.frameScale".
    std::string objName(Platform* platform, const std::string& name) const { return platform->getName() + "." + name; }

    static wxNotebook* notebook() { return dynamic_cast<wxNotebook*>(configWnd->FindWindow(ConfigWnd::notebookId)); }
    static wxCheckBox* saveBox() { return findChild<wxCheckBox>(configWnd); }
    static wxWindow* currentPage() { return notebook()->GetCurrentPage(); }

    // The page shown for a tab id, as Alt+F12 brings it up.
    static wxWindow* show(int tabId)
    {
        // An id without a page changes nothing, so the page returned is then the one shown before.
        // Tests compare the two to tell that an id is unknown.
        palShowConfigWindow(tabId);
        return currentPage();
    }
    // Besides finding the page this makes it the current one and shows the window. Several tests
    // call it for that effect alone, since the current page decides which option file is written.
    static wxWindow* pageOf(Platform* platform) { return show(platform->getConfigTabId()); }
    static wxWindow* pageLabelled(const std::string& label)
    {
        // The first match wins. Two running copies of m carry the same label, so a second copy's
        // page has to be found through pageOf().
        for (size_t i = 0; i < notebook()->GetPageCount(); ++i)
            if (notebook()->GetPageText(i).utf8_string() == label)
                return notebook()->GetPage(i);
        return nullptr;
    }
    // SetSelection sends the page change events, which ChangeSelection would not, so the window
    // reacts as it does to a user's click on a tab. Unlike show(), this does not bring up a hidden
    // window.
    static void showPage(wxWindow* page) { notebook()->SetSelection(notebook()->FindPage(page)); }

    static wxRadioBox* group(wxWindow* page, const std::string& caption)
    {
        return page ? childLabelled<wxRadioBox>(page, caption) : nullptr;
    }
    // The item a group shows chosen; -1 when there is no such group.
    static int shown(wxWindow* page, const std::string& caption)
    {
        wxRadioBox* radio = group(page, caption);
        return radio ? radio->GetSelection() : -1;
    }
    static void choose(wxWindow* page, const std::string& caption, int item)
    {
        wxRadioBox* radio = group(page, caption);
        // A fatal assertion in a helper returns from the helper only: the test records the failure
        // and goes on.
        ASSERT_NE(radio, nullptr) << caption;
        // Setting the selection from code sends no event, so the choice stays pending in the group
        // until a button is pressed.
        radio->SetSelection(item);
    }

    static void press(int buttonId)
    {
        wxWindow* button = configWnd->FindWindow(buttonId);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, buttonId);
        click.SetEventObject(button);
        // The event is handled before this returns, so the results can be checked at once, with no
        // event loop running. A command event also travels up to the parents, which lets the frame
        // handle its buttons' clicks. It works on a hidden window too.
        button->GetEventHandler()->ProcessEvent(click);
    }

    ScratchDir scratch;
    std::filesystem::path dir = scratch.path;
    std::string previousProgramDir;
    std::unique_ptr<Emulation> emulation;
    ModalScript noDialogs;
};

TEST_F(SettingsWindow, TheWindowItsButtonsAndTheHelpPage)
{
    // This check comes before the first call of show() or pageOf(), as both bring the window up.
    EXPECT_FALSE(configWnd->IsShown()) << "made hidden";
    EXPECT_EQ(configWnd->GetTitle(), "Kadmi Configuration");
    const long frameStyle = wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN;
    // Masking first lets the window have further style bits without failing the comparison.
    EXPECT_EQ(configWnd->GetWindowStyleFlag() & frameStyle, frameStyle);
    EXPECT_EQ(configWnd->GetParent(), nullptr);
    EXPECT_EQ(notebook()->GetName(), "ID_m_notebook");
    EXPECT_EQ(group(pageOf(machine(0)), "Scale")->GetName(), "ID_RADIOBOX2");

    wxWindow* help = show(ConfigWnd::helpTabId);
    EXPECT_TRUE(configWnd->IsShown());
    EXPECT_EQ(notebook()->FindPage(help), 0);
    EXPECT_EQ(notebook()->GetPageText(0), "Help");

    auto* ok = dynamic_cast<wxButton*>(configWnd->FindWindow(wxID_OK));
    auto* apply = dynamic_cast<wxButton*>(configWnd->FindWindow(wxID_APPLY));
    auto* cancel = dynamic_cast<wxButton*>(configWnd->FindWindow(wxID_CANCEL));
    ASSERT_TRUE(ok && apply && cancel);
    EXPECT_EQ(ok->GetLabel(), "Ok");
    EXPECT_EQ(apply->GetLabel(), "Apply");
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
    EXPECT_EQ(configWnd->GetDefaultItem(), ok) << "Enter presses Ok";
    ASSERT_NE(saveBox(), nullptr);
    EXPECT_FALSE(saveBox()->GetValue());
    // Left to right: the Save box, a gap, Ok, Apply, Cancel.
    saveBox()->Show();
    // A sizer gives hidden children no place, and the Help page keeps the box hidden. Without a
    // new layout after Show() its position would not be the one it takes among the buttons.
    saveBox()->GetParent()->Layout();
    EXPECT_LT(saveBox()->GetPosition().x, ok->GetPosition().x);
    EXPECT_LT(ok->GetPosition().x, apply->GetPosition().x);
    EXPECT_LT(apply->GetPosition().x, cancel->GetPosition().x);

    std::vector<wxStaticText*> texts;
    for (wxWindow* child : help->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts.push_back(text);
    // The count is fatal because both texts are indexed below. Children are listed in the order
    // they were made, so the commands are texts[0] and the view keys texts[1].
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetLabel().utf8_string(),
              "Управление:\n"
              "\n"
              "Alt-F12\t– окно конфигурации\n"
              "Alt-F11\t– reset\n"
              "Alt-F10\t– закрыть текущее окно\n"
              "Alt-F9\t– выбор платформы\n"
              "Alt-L\t– загрузка файла\n"
              "Alt-W\t– загрузка WAV-файла\n"
              "Alt-F3\t– загрузка файла с запуском\n"
              "Alt-D\t– отладчик\n"
              "Alt-X\t– выход\n"
              "Alt-Q\t– раскладка Querty\n"
              "Alt-J\t– раскладка Йцукен\n"
              "Alt-K\t– «Умная» раскладка\n"
              "Alt-A\t– выбор диска A\n"
              "Alt-B\t– выбор диска B\n"
              "Alt-E\t– выбор электронного диска");
    EXPECT_EQ(texts[1]->GetLabel().utf8_string(),
              "Alt-1..5\t– пресет: 1x-5x, автоподстройка размера окна, без сглаживания\n"
              "Alt-6t– пресет: 2x3, автоподстройка размера окна, без сглаживания\n"
              "Alt-7\t– пресет: 3x5, автоподстройка размера окна, без сглаживания\n"
              "Alt-9\t– пресет: измен. размер окна, растянуть, со сгл\n"
              "Alt-0\t– пресет: измен. размер окна, вписать, со сгл, учит. Aspect Ratio\n"
              "Alt-M\t– то же, что и Alt-0 + максимизировать окно\n"
              "Alt-F\t– оригинальный/альтернативный шрифт\n"
              "Alt-C\t– переключить режим цвета\n"
              "Alt-R\t– переключить учитывание Aspect Ratio\n"
              "Alt-V\t– переключить отображение только видимой области экрана\n"
              "Alt-N\t– переключить формат экрана 4:3 / 16:9\n"
              "Alt-H\t– скриншот экрана\n"
              "Alt-U\t– переключение беззвучного режима\n"
              "Alt-Enter\t– полноэкранный режим\n"
              "End\t– ускоренная работа при нажатой клавише (4x)\n"
              "Pause, Alt-P\t– пауза/возобновление\n"
              "Alt-F1\t– эта подсказка\n"
              "\n"
              "Вместо клавиши Alt может быть использована Meta (Win)");
    // A fifth smaller than plain text, rounded so that 10 points give 8.
    int plain = wxStaticText(help, wxID_ANY, "x").GetFont().GetPointSize();
    // The division is whole: 11 points give 11 - 2 = 9, and 9 points give 9 - 1 = 8.
    for (wxStaticText* text : texts)
        EXPECT_EQ(text->GetFont().GetPointSize(), plain - plain / 5);
    // The commands take a third of the width, the view keys two.
    EXPECT_LT(texts[0]->GetPosition().x, texts[1]->GetPosition().x);
}

TEST_F(SettingsWindow, TheSaveBoxNamesTheOptionFileOfThePage)
{
    // Pages with and without an option file alternate, so the box has to disappear and come back.
    // The label holds the file's name without its directory, which the last row shows:
    // dir.d/options becomes "options".
    const struct {
        const char* page;
        bool shown;
        const char* label;
    } pages[] = {
        {"M page", true, "Save m.opt"},
        {"Help", false, nullptr},
        {"Emulation", true, "Save emu.opt"},
        {"Bare", false, nullptr},
        {"Empty", true, "Save options"}, // its directory has a point, its name none
    };
    for (const auto& p : pages) {
        wxWindow* page = pageLabelled(p.page);
        ASSERT_NE(page, nullptr) << p.page;
        showPage(page);
        EXPECT_EQ(saveBox()->IsShown(), p.shown) << p.page;
        if (p.label) {
            EXPECT_EQ(saveBox()->GetLabel().utf8_string(), p.label);
        }
        // Once ticked, saving stays on from page to page.
        saveBox()->SetValue(true);
    }
    // The tick also survived Help and Bare, where the box itself was hidden.
    EXPECT_TRUE(saveBox()->GetValue());

    // A machine without a page leaves the window at the page it shows.
    wxWindow* before = show(machine(0)->getConfigTabId());
    EXPECT_EQ(show(0), before);
    EXPECT_EQ(show(-1), before);
    EXPECT_EQ(show(12345), before) << "an id the window never had";
    EXPECT_EQ(notebook()->FindPage(show(ConfigWnd::helpTabId)), 0);
}

TEST_F(SettingsWindow, ApplyOkAndCancelAcrossTwoMachines)
{
    Platform* m = machine(0);
    Platform* n = startMachine("n");
    wxWindow* mPage = pageOf(m);
    wxWindow* nPage = pageOf(n);
    ASSERT_NE(mPage, nPage);
    EXPECT_EQ(shown(mPage, "Scale"), 1);
    EXPECT_EQ(shown(mPage, "Aspect"), 1);
    // With the box ticked, a missing file after Cancel means that Cancel does not save; unticked,
    // it would prove nothing.
    saveBox()->SetValue(true);

    // Cancel puts both pages back, sets nothing and writes nothing.
    choose(mPage, "Scale", 2);
    choose(nPage, "Aspect", 0);
    press(wxID_CANCEL);
    EXPECT_FALSE(configWnd->IsShown());
    EXPECT_EQ(shown(mPage, "Scale"), 1);
    EXPECT_EQ(shown(nPage, "Aspect"), 1);
    EXPECT_EQ(getObjectProperty(objName(m, "window"), "frameScale"), "2x");
    EXPECT_EQ(getObjectProperty(objName(n, "window"), "aspectCorrection"), "no");
    // The page of n was brought up last, so n.opt is the file a save would have written.
    EXPECT_FALSE(std::filesystem::exists(dir / "n.opt"));

    // Apply sets only the groups that show another item: the aspect of m,
    // changed behind the window's back, is not put back by its group.
    pageOf(n);
    choose(mPage, "Scale", 0);
    choose(nPage, "Aspect", 0);
    // The group still shows "no", the value it took over when it was built, so Apply sees no
    // change in it. Setting every group regardless would turn the property back to "no".
    ASSERT_TRUE(setObjectProperty(objName(m, "window"), "aspectCorrection", "yes"));
    press(wxID_APPLY);
    EXPECT_TRUE(configWnd->IsShown()) << "Apply leaves the window up";
    EXPECT_EQ(getObjectProperty(objName(m, "window"), "frameScale"), "1x");
    EXPECT_EQ(getObjectProperty(objName(n, "window"), "aspectCorrection"), "yes");
    EXPECT_EQ(getObjectProperty(objName(m, "window"), "aspectCorrection"), "yes");

    // What was applied is what Cancel, and the close box, return to.
    choose(mPage, "Scale", 2);
    configWnd->Close();
    EXPECT_FALSE(configWnd->IsShown());
    // Item 0 is the applied 1x. Going back to the value the page was built with would show item 1.
    EXPECT_EQ(shown(mPage, "Scale"), 0);
    EXPECT_EQ(getObjectProperty(objName(m, "window"), "frameScale"), "1x");

    // Ok applies and hides.
    pageOf(m);
    // The page of m is the current one here, so this choice shows that Ok applies groups on other
    // pages as well.
    choose(nPage, "Scale", 2);
    press(wxID_OK);
    EXPECT_FALSE(configWnd->IsShown());
    EXPECT_EQ(getObjectProperty(objName(n, "window"), "frameScale"), "3x");
    EXPECT_EQ(saveBox()->GetValue(), true) << "no button clears the tick";
}

TEST_F(SettingsWindow, ARefreshShowsTheValuesThatAreItems)
{
    Platform* m = machine(0);
    EmuWindow* window = m->getWindow();
    wxWindow* page = pageOf(m);

    // A key command changes the property and has the window refresh.
    emulation->handleCommand(window, CMD_SCALE_3X);
    // No refresh is asked for here: the command did it itself. Below, setObjectProperty() needs an
    // explicit palRefreshConfigWindow().
    EXPECT_EQ(shown(page, "Scale"), 2);
    emulation->handleCommand(window, CMD_TOGGLE_ASPECT);
    EXPECT_EQ(shown(page, "Aspect"), 0);

    // A value that is no item leaves the group as it was.
    ASSERT_TRUE(setObjectProperty(objName(m, "window"), "frameScale", "5x"));
    palRefreshConfigWindow();
    EXPECT_EQ(shown(page, "Scale"), 2);

    // A refreshed value is the one Cancel returns to, and Apply does not set
    // it again over a later change.
    choose(page, "Scale", 0);
    press(wxID_CANCEL);
    // The group was built at item 1 (2x), refreshed to item 2 (3x) and then moved to 0. Cancel
    // returns it to 2, the last refreshed item.
    EXPECT_EQ(shown(page, "Scale"), 2);
    press(wxID_APPLY);
    // The group shows 3x and last took over 3x, so for Apply it is unchanged, although the
    // property has been 5x since.
    EXPECT_EQ(getObjectProperty(objName(m, "window"), "frameScale"), "5x");
}

TEST_F(SettingsWindow, SaveWritesTheCurrentPageWithAllItsGroups)
{
    Platform* m = machine(0);
    Platform* n = startMachine("n");
    wxWindow* mPage = pageOf(m);
    wxWindow* nPage = pageOf(n);
    saveBox()->SetValue(true);

    // On the Help page nothing is written, though everything is applied.
    choose(mPage, "Scale", 2);
    show(ConfigWnd::helpTabId);
    press(wxID_APPLY);
    EXPECT_EQ(getObjectProperty(objName(m, "window"), "frameScale"), "3x");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "dir.d"));
    EXPECT_FALSE(std::filesystem::exists(dir / "m.opt"));

    // Only the current page's file, with every group, changed or not.
    pageOf(n);
    choose(nPage, "Aspect", 0);
    press(wxID_APPLY);
    // The scale was never touched and is written all the same, as the file holds what the groups
    // show. "Late" has no line because a group without items never reached the page.
    EXPECT_EQ(fileText(dir / "n.opt"), std::optional<std::string>("window.frameScale = 2x\n"
                                                                   "window.aspectCorrection = yes\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "m.opt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "n.opt.new")) << "nothing is left beside it";

    pageOf(m);
    press(wxID_OK);
    // The 3x was applied earlier from the Help page, so Ok has nothing left to set here and still
    // writes the whole page.
    EXPECT_EQ(fileText(dir / "m.opt"), std::optional<std::string>("window.frameScale = 3x\n"
                                                                   "window.aspectCorrection = no\n"));

    // An object of the main file keeps its name; a page without groups
    // leaves an empty file; unticked, nothing is written.
    showPage(pageLabelled("Emulation"));
    press(wxID_APPLY);
    EXPECT_EQ(fileText(dir / "emu.opt"), std::optional<std::string>("emulation.debugSwapF5F9 = yes\n"));
    showPage(pageLabelled("Empty"));
    press(wxID_APPLY);
    // An empty string means the file exists and holds nothing; a missing file would give no value
    // at all.
    EXPECT_EQ(fileText(dir / "dir.d" / "options"), std::optional<std::string>(""));
    saveBox()->SetValue(false);
    pageOf(n);
    // The file from the earlier save has to go first, or its presence would say nothing about this
    // Apply.
    std::filesystem::remove(dir / "n.opt");
    press(wxID_APPLY);
    EXPECT_FALSE(std::filesystem::exists(dir / "n.opt"));

    // The saved file is read at the machine's next start.
    pageOf(m);
    saveBox()->SetValue(true);
    choose(mPage, "Aspect", 0);
    press(wxID_APPLY);
    // The first m keeps running. The new copy reads m.opt through its include, which replaces the
    // defaults 2x and no by 3x and yes.
    Platform* again = startMachine("m");
    EXPECT_EQ(getObjectProperty(objName(again, "window"), "frameScale"), "3x");
    EXPECT_EQ(getObjectProperty(objName(again, "window"), "aspectCorrection"), "yes");
    EXPECT_EQ(shown(pageOf(again), "Aspect"), 0) << "its page shows the saved value from the start";
}

TEST_F(SettingsWindow, AnOptionFileThatCannotBeWrittenLeavesTheSettingsApplied)
{
    Platform* m = machine(0);
    // A directory where the file should be: it can be replaced by no file.
    std::filesystem::create_directory(dir / "m.opt");
    wxWindow* page = pageOf(m);
    saveBox()->SetValue(true);
    choose(page, "Scale", 0);
    press(wxID_APPLY);
    EXPECT_EQ(getObjectProperty(objName(m, "window"), "frameScale"), "1x");
    // A file cannot be renamed over a directory, so the save fails at its last step. The
    // properties were set regardless, and the new file beside it is removed.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "m.opt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "m.opt.new"));
}

TEST_F(SettingsWindow, AClosedMachineTakesItsPageAlongWhileTheWindowIsUp)
{
    Platform* m = machine(0);
    Platform* n = startMachine("n");
    // The id is taken now because m is gone once its window is closed; after that neither m nor
    // mPage may be used.
    int mTab = m->getConfigTabId();
    size_t pagesBefore = notebook()->GetPageCount();
    wxWindow* nPage = pageOf(n);
    choose(nPage, "Scale", 0);
    wxWindow* mPage = pageOf(m);
    // This choice is still pending when the machine closes, so the buttons pressed later must not
    // reach for its group.
    choose(mPage, "Scale", 0);
    saveBox()->SetValue(true);

    // Closed while its page is the one shown.
    emulation->handleCommand(m->getWindow(), CMD_CLOSE_WINDOW);
    EXPECT_TRUE(configWnd->IsShown());
    EXPECT_EQ(notebook()->GetPageCount(), pagesBefore - 1);
    EXPECT_EQ(pageLabelled("M page"), nullptr);
    ASSERT_NE(currentPage(), nullptr);
    EXPECT_EQ(show(mTab), currentPage()) << "its id names no page any more";

    // Its groups take no part any more; the other machine's still do.
    palRefreshConfigWindow();
    press(wxID_CANCEL);
    EXPECT_EQ(shown(nPage, "Scale"), 1);
    choose(nPage, "Scale", 2);
    pageOf(n);
    press(wxID_APPLY);
    EXPECT_EQ(getObjectProperty(objName(n, "window"), "frameScale"), "3x");
    EXPECT_EQ(fileText(dir / "n.opt"), std::optional<std::string>("window.frameScale = 3x\n"
                                                                   "window.aspectCorrection = no\n"));

    // Started again, the machine gets a page under a new number.
    Platform* again = startMachine("m");
    EXPECT_NE(again->getConfigTabId(), mTab);
    // The 1x chosen before the close was never applied or saved, so the machine starts at 2x from
    // its own file, which is item 1.
    EXPECT_EQ(shown(pageOf(again), "Scale"), 1);
}

TEST_F(SettingsWindow, AGroupWithoutItemsIsLeftOut)
{
    wxWindow* page = pageOf(machine(0));
    // "Late" got its item after it was placed: nothing reached the window.
    EXPECT_EQ(group(page, "Late"), nullptr);
    EXPECT_NE(group(page, "Scale"), nullptr);

    int tab = 1000000;
    palAddConfigTab(tab, "Direct");
    palSetConfigTabOptFileName(tab, (dir / "direct.opt").string());
    // A null item list with a count of 0 is accepted and makes no group.
    palAddConfigRadioSelector(tab, 1, "Nothing", objName(machine(0), "window"), "frameScale", nullptr, 0);
    wxWindow* direct = show(tab);
    EXPECT_EQ(group(direct, "Nothing"), nullptr);
    saveBox()->SetValue(true);
    press(wxID_APPLY);
    press(wxID_CANCEL);
    palRefreshConfigWindow();
    EXPECT_EQ(fileText(dir / "direct.opt"), std::optional<std::string>(""));
    // No machine owns this page, so ending the emulation would not remove it, and it would stay in
    // the shared window for the next test.
    palRemoveConfigTab(tab);
}

TEST_F(SettingsWindow, TheLastFlaggedItemIsShownChosenAndTheFirstMatchOnRefresh)
{
    int tab = 1000001;
    palAddConfigTab(tab, "Direct");
    std::string window = objName(machine(0), "window");
    // Items 1 and 3 carry the same value and are both flagged. When the page is built the last
    // flag wins and item 3 is shown; with no flag at all, as in the next list, item 0 is.
    const RadioSelectorItem twice[] = {
        {"1x", "a", false}, {"2x", "b", true}, {"3x", "c", false}, {"2x", "d", true}};
    const RadioSelectorItem none[] = {{"1x", "a", false}, {"3x", "b", false}};
    // Column 3 is filled before column 2, so the position checked below can come only from the
    // column number and not from the order of adding.
    palAddConfigRadioSelector(tab, 3, "Twice", window, "frameScale", twice, 4);
    palAddConfigRadioSelector(tab, 2, "None", window, "frameScale", none, 2);
    wxWindow* page = show(tab);
    EXPECT_EQ(shown(page, "Twice"), 3);
    EXPECT_EQ(shown(page, "None"), 0);
    // The third column lies right of the second.
    EXPECT_GT(group(page, "Twice")->GetPosition().x, group(page, "None")->GetPosition().x);

    // A refresh picks the first item of the value.
    ASSERT_TRUE(setObjectProperty(window, "frameScale", "3x"));
    // At 3x "Twice" moves to item 2 and "None" to item 1. Without this step "None" would still be
    // at its initial 0, and staying put at 2x could not be told from falling back to the first
    // item.
    palRefreshConfigWindow();
    ASSERT_TRUE(setObjectProperty(window, "frameScale", "2x"));
    palRefreshConfigWindow();
    EXPECT_EQ(shown(page, "Twice"), 1);
    EXPECT_EQ(shown(page, "None"), 1) << "3x, left as it was";
    palRemoveConfigTab(tab);
    EXPECT_EQ(pageLabelled("Direct"), nullptr);
}

TEST_F(SettingsWindow, AValueCannotAddAStatementToTheSavedFile)
{
    int tab = 1000002;
    palAddConfigTab(tab, "Direct");
    palSetConfigTabOptFileName(tab, (dir / "direct.opt").string());
    std::string window = objName(machine(0), "window");
    // Written as they are, the first two values would spread over two lines, the second of them a
    // statement of its own. The third is a single line with a hash inside. The first two are left
    // out of the file, and the third is written in quotes.
    const RadioSelectorItem broken[] = {{"yes\nemulation.runPlatform = n", "a", true}};
    const RadioSelectorItem hashed[] = {{"#x\nemulation.runPlatform = n", "a", true}};
    const RadioSelectorItem comment[] = {{"no # emulation.runPlatform = n", "a", true}};
    palAddConfigRadioSelector(tab, 1, "Broken", window, "antialiasing", broken, 1);
    palAddConfigRadioSelector(tab, 1, "Hashed", window, "caption", hashed, 1);
    palAddConfigRadioSelector(tab, 2, "Comment", window, "caption", comment, 1);
    show(tab);
    saveBox()->SetValue(true);
    press(wxID_APPLY);

    std::optional<std::string> text = fileText(dir / "direct.opt");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "window.caption = \"no # emulation.runPlatform = n\"\n");
    // Reading the file back with the program's own reader shows what the next start would make of
    // it: one statement with one value, the hash and the text after it included.
    ConfigReader reader((dir / "direct.opt").string(), "m");
    std::string className, objectName, propertyName;
    PropertyValueList values;
    int statements = 0;
    while (reader.getNextStatement(className, objectName, propertyName, values)) {
        ++statements;
        EXPECT_EQ(objectName, "window");
        EXPECT_EQ(values.size(), 1);
        EXPECT_EQ(values[0].asString(), "no # emulation.runPlatform = n");
        values.clear();
    }
    // A runPlatform statement slipped in by a value would make this 2.
    EXPECT_EQ(statements, 1);
    palRemoveConfigTab(tab);
}

} // namespace
