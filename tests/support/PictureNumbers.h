#pragma once
// A renderer's picture numbers, which let the window skip presenting a frame
// it already shows: the frames of a still screen are one picture, a change
// makes a new one, and the other buffer catching up with it shows that same
// picture again.
#include <gtest/gtest.h>

#include "devices/CrtFrame.h"

namespace picturetest {

// render draws a frame and answers it; change alters what the screen shows.
template <class Render, class Change>
void expectPictureNumbersFollowTheScreen(Render render, Change change)
{
    render();
    render();
    const CrtFrame still = render();
    EXPECT_NE(still.pictureNo, 0u);
    EXPECT_EQ(still.pictureNo, still.prevPictureNo) << "a still screen is one picture";
    change();
    const CrtFrame changed = render();
    EXPECT_NE(changed.pictureNo, changed.prevPictureNo) << "a changed screen is a new picture";
    const CrtFrame caughtUp = render();
    EXPECT_EQ(caughtUp.pictureNo, changed.pictureNo) << "the other buffer catching up shows it again";
}

} // namespace picturetest
