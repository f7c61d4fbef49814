/*
 * Checks how the text renderer loads its two fonts and how it chooses between the primary and the
 * alternate drawing. A subclass notes which drawing method ran and gives access to the font
 * buffers and sizes, so the renderer's own property and frame code is what gets tested. Font names
 * are looked up in the program directory, which the fixture points at a temporary directory before
 * each test and restores afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "devices/TextCrtRenderer.h"
#include "host/Pal.h"
#include "support/TestEmulation.h"

namespace {

// Records which drawing the base chose and what it was handed.
class RecordingTextRenderer : public TextCrtRenderer {
public:
    std::vector<std::string> drawn;
    void renderPrimaryFrame() override { drawn.push_back("primary"); }
    void renderAltFrame() override { drawn.push_back("alt"); }
    const uint8_t* mainFont() const { return font; }
    const uint8_t* alternateFont() const { return altFont; }
    int mainFontSize() const { return fontSize; }
    int alternateFontSize() const { return altFontSize; }
};

class TextCrtRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedProgramDir = palGetProgramDir();
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the path, so TearDown has to remove it.
        dir = std::filesystem::temp_directory_path() / ("kadmi-fonts-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        palSetProgramDir(dir.string());
    }
    void TearDown() override
    {
        palSetProgramDir(savedProgramDir);
        std::filesystem::remove_all(dir);
    }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TestEmulation emulation;
    std::string savedProgramDir;
    std::filesystem::path dir;
};

TEST_F(TextCrtRendererTest, FontsAreReadWholeFromTheProgramDirectory)
{
    writeFile("font.bin", {1, 2, 3, 4, 5});
    writeFile("alt.bin", {9, 8, 7});
    RecordingTextRenderer renderer;
    EXPECT_TRUE(renderer.setProperty("font", PropertyValueList("font.bin")));
    EXPECT_TRUE(renderer.setProperty("altFont", PropertyValueList("alt.bin")));
    ASSERT_NE(renderer.mainFont(), nullptr);
    ASSERT_NE(renderer.alternateFont(), nullptr);
    EXPECT_EQ(renderer.mainFontSize(), 5);
    EXPECT_EQ(renderer.alternateFontSize(), 3);
    EXPECT_EQ(renderer.mainFont()[4], 5);
    EXPECT_EQ(renderer.alternateFont()[0], 9);
    // The font properties accept a name but do not give it back, even while a font is loaded.
    EXPECT_EQ(renderer.getPropertyValue("font"), "");
    EXPECT_EQ(renderer.getPropertyValue("altFont"), "");

    // An unreadable file is accepted and leaves no font.
    EXPECT_TRUE(renderer.setProperty("font", PropertyValueList("missing.bin")));
    // The failed load also drops the font read before. Pointer and size are cleared together, so
    // no stale size is left beside a null pointer.
    EXPECT_EQ(renderer.mainFont(), nullptr);
    EXPECT_EQ(renderer.mainFontSize(), 0);
}

TEST_F(TextCrtRendererTest, AltRendererChoosesTheDrawingAndSwapsFirst)
{
    RecordingTextRenderer renderer;
    EXPECT_EQ(renderer.getPropertyValue("altRenderer"), "no");
    renderer.renderFrame();
    EXPECT_EQ(renderer.getFrame().frameNo, 1);

    // The rows depend on their order: a refused value must leave what the row before it set, so
    // "Yes" still reads back "yes". The last row leaves "no", from which the toggles below start.
    const struct {
        const char* value;
        bool accepted;
        const char* readBack;
    } cases[] = {
        {"yes", true, "yes"}, {"Yes", false, "yes"}, {"no", true, "no"}, {"NO", false, "no"}, {"", false, "no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(renderer.setProperty("altRenderer", PropertyValueList(c.value)), c.accepted);
        EXPECT_EQ(renderer.getPropertyValue("altRenderer"), c.readBack);
    }

    renderer.toggleAltRenderer();
    EXPECT_EQ(renderer.getPropertyValue("altRenderer"), "yes");
    renderer.renderFrame();
    renderer.toggleAltRenderer();
    renderer.renderFrame();
    // The first entry comes from the frame rendered before the table, and frameNo counts all
    // three.
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"primary", "alt", "primary"}));
    EXPECT_EQ(renderer.getFrame().frameNo, 3);
}

} // namespace
