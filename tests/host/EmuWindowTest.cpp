#include <gtest/gtest.h>

#include "SdlVideoFixture.h"
#include "core/ObjectFactory.h"
#include "host/EmuWindow.h"
#include "support/TestEmulation.h"

namespace {

class EmuWindowTest : public SdlVideoFixture {
protected:
    TestEmulation emulation;
};

TEST_F(EmuWindowTest, ExistsHiddenAsSoonAsTheObjectDoes)
{
    EmuWindow window;
    ASSERT_NE(window.getWindowId(), 0u);
    EXPECT_EQ(PalWindow::windowById(window.getWindowId()), &window);
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window.getWindowId());
    ASSERT_NE(sdlWindow, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_HIDDEN);
    int w = 0, h = 0;
    window.getSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(window.getWindowKind(), PalWindow::KIND_MACHINE);
}

} // namespace
