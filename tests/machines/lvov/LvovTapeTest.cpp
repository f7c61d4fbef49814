// BASIC's tape commands on files through the tape hooks: CSAVE writes a Lvov
// tape file (the type byte once, not ten times), CLOAD reads it back, BSAVE
// and BLOAD do the same for machine code, and a CAS name gets CAS blocks.
#include <vector>

#include "LvovMachine.h"
#include "bus/Ram.h"
#include "devices/TapeRedirector.h"

using namespace lvovtest;
using namespace machinetest;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes slice(const Bytes& bytes, size_t from, size_t count)
{
    if (from + count > bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count));
}

const Bytes lvovSignature = {'L', 'V', 'O', 'V', '/', '2', '.', '0', '/'};

class LvovTape : public LvovMachine {
protected:
    void SetUp() override
    {
        LvovMachine::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startLvov();
        runSeconds(bootSeconds);
        memory = find<Ram>("ram")->getBuffer();
    }
    // Types a command whose file the dialog answers with, and lets it run.
    void command(const std::string& text, const std::filesystem::path& file, double seconds = 3)
    {
        recordingHost().fileDialogAnswers.push_back(file.string());
        typeAsUser(text);
        runSeconds(seconds);
    }
    bool filesClosed() const { return !find<TapeRedirector>("tapeIn")->isOpen() && !find<TapeRedirector>("tapeOut")->isOpen(); }
    int word(int addr) const { return memory[addr] | memory[addr + 1] << 8; }

    uint8_t* memory = nullptr;
};

} // namespace

TEST_F(LvovTape, CsaveWritesALvovTapeFileThatCloadReadsBack)
{
    typeAsUser("10 PRINT 6*7\r");
    const std::filesystem::path file = dir / "prog.lvt";
    command("CSAVE \"PROG\"\r", file);
    EXPECT_TRUE(filesClosed()) << "closed back at the prompt";
    const Bytes text(memory + word(0x0243), memory + word(0x0245));
    ASSERT_FALSE(text.empty());
    const Bytes bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 16 + text.size() + 7);
    EXPECT_EQ(slice(bytes, 0, 9), lvovSignature);
    EXPECT_EQ(slice(bytes, 9, 7), (Bytes{0xD3, 'P', 'R', 'O', 'G', ' ', ' '}));
    EXPECT_EQ(slice(bytes, 16, text.size()), text);
    EXPECT_EQ(slice(bytes, 16 + text.size(), 7), Bytes(7, 0));

    typeAsUser("NEW\r");
    typeAsUser("LIST\r");
    command("CLOAD \"PROG\"\r", file);
    EXPECT_TRUE(shows("ФАЙЛ:PROG")) << screenText();
    EXPECT_TRUE(filesClosed());
    typeAsUser("RUN\r");
    runSeconds(0.5);
    EXPECT_TRUE(showsLine("42")) << screenText();
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(LvovTape, BsaveWritesMachineCodeThatBloadPutsBack)
{
    for (int a = 0x9000; a <= 0x900F; ++a)
        memory[a] = static_cast<uint8_t>(a * 5);
    const Bytes block(memory + 0x9000, memory + 0x9010);
    const std::filesystem::path file = dir / "code.lvt";
    command("BSAVE \"CODE\",36864,36879\r", file);
    EXPECT_TRUE(filesClosed());
    const Bytes bytes = readBytes(file);
    EXPECT_EQ(slice(bytes, 0, 16), (Bytes{'L', 'V', 'O', 'V', '/', '2', '.', '0', '/', 0xD0, 'C', 'O', 'D', 'E', ' ', ' '}))
        << screenText();
    // Start, end and entry, low byte first.
    EXPECT_EQ(slice(bytes, 16, 6), (Bytes{0x00, 0x90, 0x0F, 0x90, 0x00, 0x90}));
    EXPECT_EQ(slice(bytes, 22, 16), block);
    EXPECT_EQ(bytes.size(), 16u + 6 + 16);

    std::fill(memory + 0x9000, memory + 0x9010, 0);
    command("BLOAD \"CODE\"\r", file);
    EXPECT_EQ(Bytes(memory + 0x9000, memory + 0x9010), block) << screenText();
    EXPECT_TRUE(filesClosed());
}

TEST_F(LvovTape, CasNameGetsBlocksThatTheLoaderStartsFrom)
{
    typeAsUser("10 PRINT 6*7\r");
    const Bytes text(memory + word(0x0243), memory + word(0x0245));
    const std::filesystem::path file = dir / "prog.cas";
    command("CSAVE \"PROG\"\r", file);
    EXPECT_TRUE(filesClosed());
    // The header block: the type ten times and the name; the body's block
    // from the next multiple of 8.
    const Bytes marker = {0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74};
    const Bytes bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 8 + 16 + 8 + text.size() + 7);
    EXPECT_EQ(slice(bytes, 0, 8), marker);
    EXPECT_EQ(slice(bytes, 8, 10), Bytes(10, 0xD3));
    EXPECT_EQ(slice(bytes, 18, 6), (Bytes{'P', 'R', 'O', 'G', ' ', ' '}));
    EXPECT_EQ(slice(bytes, 24, 8), marker);
    EXPECT_EQ(slice(bytes, 32, text.size()), text);

    typeAsUser("NEW\r");
    emulation->dropFile(machine->getWindow(), file.string());
    runSeconds(1);
    EXPECT_TRUE(showsLine("42")) << screenText();
}
