// The tape redirector's states with a scripted file dialog (chosen, cancelled,
// missing), its byte reads and pattern searches, the Lvov chain, the deferred
// creation of write files, the hand-over of sound files to the tape player
// and the recorder, and the idle close in emulated time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ScratchDir.h"
#include "devices/TapeHook.h"
#include "devices/TapeRedirector.h"
#include "devices/WavReader.h"
#include "host/Pal.h"
#include "support/TestEmulation.h"
#include "TapeFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Label and pattern pairs joined by "|". The filter property replaces just the first pair; the WAV
// and CSW pairs stay behind it, as the mode test below checks.
constexpr const char* dialogFilters =
    "All Files (*.*)|*|Wav Files (*.wav)|*.wav;*.WAV|CSW Files (*.csw)|*.csw;*.CSW";

// Members are destroyed in reverse order, so the redirector goes first, while the emulation and
// the scratch directory still exist. Its end may have a recording to finish, which needs both, so
// keep this order.
class TapeRedirectorTest : public testing::Test {
protected:
    ScratchDir scratch;
    TestEmulation emulation;
    TapeRedirector tape;

    std::string file(const std::string& name, const Bytes& bytes) { return scratch.writeBytes(name, bytes); }
    Bytes contents(const std::string& name) const { return scratch.readBytes(name); }
    // One queued answer serves one dialog. A dialog that finds nothing queued comes back as
    // cancelled, and several tests lean on that instead of queueing an empty string.
    void answerDialog(const std::string& answer) { recordingHost().fileDialogAnswers.push_back(answer); }
    // The frequency is widened to 64 bits and multiplied before the division, so a clock that is
    // no multiple of 1000 Hz loses less than one tick. A negative ms would wrap to a huge count.
    void runMs(int ms) { emulation->runTicks(static_cast<uint64_t>(emulation->getFrequency()) * ms / 1000); }
};

TEST_F(TapeRedirectorTest, DialogChosenFileIsReadToItsEndAndClosed)
{
    std::string name = file("game.rk", {0x11, 0x22, 0x33});
    // An empty name means that the file is asked for when it is first needed. Assigning opens
    // nothing by itself, which is why currentFile is still empty before the first read.
    tape.assignFile("", "r");
    answerDialog(name);
    EXPECT_EQ(tape.getPropertyValue("currentFile"), "");
    EXPECT_EQ(tape.readByte(), 0x11);
    EXPECT_EQ(recordingHost().calls.back(), std::string("palFileDialog Open rk file ") + dialogFilters + " open");
    EXPECT_TRUE(tape.isOpen());
    EXPECT_EQ(tape.getPropertyValue("currentFile"), name);
    EXPECT_EQ(tape.getPos(), 1);

    EXPECT_EQ(tape.peekByte(), 0x22);
    EXPECT_EQ(tape.getPos(), 1) << "a peek does not advance";
    EXPECT_EQ(tape.readByte(), 0x22);
    EXPECT_EQ(tape.readByte(), 0x33);
    // The file is closed by the read that returns its third and last byte, not by a further read
    // that finds nothing. Callers therefore see isOpen() false and position 0 while they still
    // hold a valid byte.
    EXPECT_FALSE(tape.isOpen()) << "the last byte closes the file";
    EXPECT_FALSE(tape.isCancelled());
    EXPECT_EQ(tape.getPropertyValue("currentFile"), "");
    EXPECT_EQ(tape.getPos(), 0);
    EXPECT_TRUE(tape.isEof());

    // Closed, not cancelled: the next read asks again.
    answerDialog(name);
    EXPECT_EQ(tape.readByte(), 0x11);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 2);
}

TEST_F(TapeRedirectorTest, CancelledDialogAndMissingFileLeaveItCancelledUntilClosed)
{
    // An empty answer is a cancelled dialog, the other a name that does not exist. Both passes
    // share one redirector, so each has to leave it closed for the next.
    for (const std::string& answer : {std::string(), scratch.file("missing.rk")}) {
        SCOPED_TRACE(answer.empty() ? "cancelled" : "missing");
        // The dialog counts below, 1 and then 2, are per pass, so the calls noted in the previous
        // pass have to go first.
        recordingHost().clear();
        tape.assignFile("", "r");
        answerDialog(answer);
        EXPECT_EQ(tape.readByte(), 0);
        EXPECT_TRUE(tape.isCancelled());
        EXPECT_FALSE(tape.isOpen());
        // Nothing asks again while cancelled: reads answer 0, writes are dropped.
        EXPECT_EQ(tape.readByte(), 0);
        EXPECT_EQ(tape.peekByte(), 0);
        tape.writeByte(1);
        EXPECT_FALSE(tape.findPattern(&TapeHook::rkSyncByte, 1));
        EXPECT_EQ(recordingHost().fileDialogCalls(), 1);

        tape.reset();
        EXPECT_FALSE(tape.isCancelled());
        // No answer is left in the queue, so this read cancels again. The closeFile() below clears
        // that state; otherwise the next pass would start cancelled and never ask.
        tape.readByte();
        EXPECT_EQ(recordingHost().fileDialogCalls(), 2) << "after the reset a read asks again";
        tape.closeFile();
    }
}

TEST_F(TapeRedirectorTest, FixedNameAndModesDecideTheDialogAndTheOpen)
{
    // A save dialog for mode "w", under the same title.
    tape.assignFile("", "w");
    tape.openFile();
    EXPECT_EQ(recordingHost().calls.back(), std::string("palFileDialog Open rk file ") + dialogFilters + " save");
    // Nothing was queued for the save dialog, so it was cancelled and the mode "w" open ends in
    // the same state as a failed read.
    EXPECT_TRUE(tape.isCancelled());
    tape.closeFile();

    // A fixed name asks nothing; the initial empty mode opens nothing.
    std::string name = file("fixed.rk", {7});
    // A separate redirector, because the mode of the shared one has already been set. The file
    // exists and is named, so the empty mode alone makes this read answer 0 and cancel.
    TapeRedirector unset;
    unset.assignFile(name, "");
    EXPECT_EQ(unset.readByte(), 0);
    EXPECT_TRUE(unset.isCancelled());
    tape.assignFile(name, "rw");
    EXPECT_EQ(tape.peekByte(), 7);
    EXPECT_TRUE(tape.isOpen());
    // Still the single save dialog from the top of the test: neither fixed name led to a question.
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);

    // The filter property leads the dialog's filter.
    ASSERT_TRUE(tape.setProperty("filter", PropertyValueList{"RK (*.rk)|*.rk"}));
    tape.closeFile();
    tape.assignFile("", "r");
    tape.openFile();
    EXPECT_EQ(recordingHost().calls.back(),
              "palFileDialog Open rk file RK (*.rk)|*.rk|Wav Files (*.wav)|*.wav;*.WAV|CSW Files (*.csw)|*.csw;*.CSW open");
}

TEST_F(TapeRedirectorTest, WriteFileIsCreatedOnlyByItsFirstByte)
{
    // The file starts with contents of its own, so that truncating it at the open would show.
    std::string name = file("keep.rk", {1, 2, 3});
    tape.assignFile(name, "w");
    tape.openFile();
    EXPECT_TRUE(tape.isOpen());
    EXPECT_EQ(tape.getPos(), 0);
    tape.reset();
    EXPECT_EQ(contents("keep.rk"), (Bytes{1, 2, 3})) << "opened and closed without a write";

    // The assignment outlives the reset, so this write opens the file by itself and creates it
    // anew. The old third byte is gone: the result is 9, 8 and not 9, 8, 3.
    tape.writeByte(9);
    tape.writeByte(8);
    EXPECT_EQ(tape.getPos(), 2);
    tape.closeFile();
    EXPECT_EQ(contents("keep.rk"), (Bytes{9, 8}));

    // A name that cannot be created: the first write finds out and cancels.
    tape.assignFile(scratch.file("no-such-dir/x.rk"), "w");
    tape.writeByte(1);
    EXPECT_FALSE(tape.isOpen());
    EXPECT_TRUE(tape.isCancelled());
}

TEST_F(TapeRedirectorTest, SoundFileNamesGoToThePlayerAndLeaveItCancelled)
{
    using namespace tapefiles;
    // 441 samples at 44100 Hz last 10 ms, and the three CSW runs below make 300 samples, just
    // under 7 ms. The 20 ms run after the hand-over therefore passes the end of either tape.
    const Bytes tenMs = wav(Format{}, Bytes(441, 0xE0));
    const Bytes runs = csw(CswHeader{}, Bytes{100, 100, 100});
    struct Case {
        const char* name;
        bool sound;
    };
    // The extension is compared in all lower or all upper case only. "game.Wav" and the name
    // "wav", which has no dot, are read as plain data even though they hold a WAV image.
    const Case cases[] = {
        {"game.wav", true}, {"game.WAV", true}, {"game.csw", true}, {"game.CSW", true},
        {"game.Wav", false}, {"wav", false},
    };
    WavReader& player = *emulation->getWavReader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ext = c.name;
        bool csw = ext.find("csw") != std::string::npos || ext.find("CSW") != std::string::npos;
        std::string name = file(c.name, csw ? runs : tenMs);
        tape.assignFile(name, "r");
        uint8_t value = tape.readByte();
        EXPECT_EQ(tape.isCancelled(), c.sound);
        EXPECT_EQ(player.isPlaying(), c.sound);
        if (!c.sound) {
            // The redirector read the file itself: 'R' is the first letter of the RIFF header.
            EXPECT_EQ(value, 'R');
            tape.closeFile();
            continue;
        }
        EXPECT_EQ(value, 0);
        EXPECT_EQ(player.getPropertyValue("currentFile"), name);
        EXPECT_FALSE(tape.isOpen());
        // The end of the tape closes the redirector that handed it over.
        runMs(20);
        // The player catches up with the clock when its level is asked for. This call makes sure
        // that the end has been noticed, and with it that the redirector has been released from
        // its cancelled state.
        player.getCurrentLevel();
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(tape.isCancelled());
    }
    // A reset clears the cancelled state; the tape plays on.
    tape.assignFile(file("long.wav", wav(Format{}, Bytes(44100, 0x20))), "r");
    // Opening is enough for the hand-over, no read is needed. The tape lasts a full second and no
    // emulated time passes here, so it cannot have ended by itself when isPlaying() is checked.
    tape.openFile();
    tape.reset();
    EXPECT_FALSE(tape.isCancelled());
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(TapeRedirectorTest, SoundFileNamesInModeWAreRecordedUntilClosed)
{
    using namespace tapefiles;
    // Taken as a baseline, since the emulation may have active devices of its own. The recorder is
    // one more while it runs, and the count has to fall back once it is finished.
    size_t devices = emulation->getActiveDevices().size();
    tape.assignFile(scratch.file("rec.wav"), "w");
    tape.openFile();
    EXPECT_TRUE(tape.isCancelled());
    EXPECT_EQ(emulation->getActiveDevices().size(), devices + 1) << "the recorder runs";
    runMs(10);
    tape.reset();
    EXPECT_EQ(emulation->getActiveDevices().size(), devices);
    Bytes recorded = contents("rec.wav");
    ASSERT_EQ(recorded.size(), 44u) << "an unchanging output: the header alone";
    // The sizes are filled in when the recording is finished. The RIFF size leaves out its own
    // first eight bytes, 44 - 8 = 36, and the data size at offset 40 is 0 because no sample was
    // written.
    EXPECT_EQ(le32(recorded, 4), 36u);
    EXPECT_EQ(le32(recorded, 40), 0u);

    // A CSW recording is finished by the redirector's end as well.
    {
        // Nothing closes this one explicitly: its destructor at the end of the block has to
        // complete the file and take the recorder out of the active devices.
        TapeRedirector recorder;
        recorder.assignFile(scratch.file("rec.csw"), "w");
        recorder.openFile();
        runMs(10);
    }
    EXPECT_EQ(emulation->getActiveDevices().size(), devices);
    Bytes runs = contents("rec.csw");
    // 32 bytes of CSW header and a single run byte at offset 32.
    ASSERT_EQ(runs.size(), 33u) << "the header and the run of one sample";
    EXPECT_EQ(runs[32], 1);

    // Mode "rw" hands a sound file to nobody.
    tape.assignFile(scratch.file("none.wav"), "rw");
    tape.openFile();
    EXPECT_TRUE(tape.isCancelled());
    EXPECT_FALSE(emulation->getWavReader()->isPlaying());
    EXPECT_FALSE(std::filesystem::exists(scratch.file("none.wav")));
}

TEST_F(TapeRedirectorTest, PlayerForgetsARedirectorThatIsGone)
{
    using namespace tapefiles;
    std::string name = file("short.wav", wav(Format{}, Bytes(441, 0xE0)));
    {
        // Destroyed at the end of the block while its file still plays. The player must drop its
        // reference to it then, or it would call a dead object when the tape ends.
        TapeRedirector gone;
        gone.assignFile(name, "r");
        gone.openFile();
        ASSERT_TRUE(emulation->getWavReader()->isPlaying());
    }
    // Twice the length of the tape, 441 samples or 10 ms, so the next request for the level runs
    // into the end.
    runMs(20);
    emulation->getWavReader()->getCurrentLevel(); // the end tells nobody
    EXPECT_FALSE(emulation->getWavReader()->isPlaying());
}

TEST_F(TapeRedirectorTest, LvovFilesChainToTheNextNameUpToTheTenth)
{
    // Each file holds one byte that tells which file it is: 0xA0 for game.lvt, then 0xB0 to 0xB9
    // for game.lv0 to game.lv9. A skipped or repeated file would show in the sequence read.
    file("game.lvt", {0xA0});
    for (char digit = '0'; digit <= '9'; ++digit)
        file(std::string("game.lv") + digit, {static_cast<uint8_t>(0xB0 + (digit - '0'))});
    tape.assignFile(scratch.file("game.lvt"), "r");
    // This is the last byte of its file, so the same call that returns it also closes game.lvt and
    // opens the successor.
    EXPECT_EQ(tape.readByte(), 0xA0);
    EXPECT_TRUE(tape.isLvov());
    EXPECT_TRUE(tape.isOpen()) << "game.lv0 follows at once";
    EXPECT_EQ(tape.getPropertyValue("currentFile"), scratch.file("game.lv0"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tape.readByte(), 0xB0 + i);
    // After game.lv9 the chain ends: closed, not cancelled, and no name with
    // a colon was tried.
    EXPECT_FALSE(tape.isOpen());
    EXPECT_FALSE(tape.isCancelled());
    // getCurrentFile() keeps the last name after the close, unlike the currentFile property, which
    // is empty whenever no file is open.
    EXPECT_EQ(tape.getCurrentFile(), scratch.file("game.lv9"));

    // A missing successor ends the chain the same way; the fixed name is read again.
    std::filesystem::remove(scratch.file("game.lv0"));
    EXPECT_EQ(tape.readByte(), 0xA0);
    EXPECT_FALSE(tape.isOpen());
    EXPECT_FALSE(tape.isCancelled());

    // Only ".lv" and ".LV" count; upper-case T chains too.
    file("GAME.LVT", {1});
    file("GAME.LV0", {2});
    tape.assignFile(scratch.file("GAME.LVT"), "r");
    tape.readByte();
    EXPECT_EQ(tape.getCurrentFile(), scratch.file("GAME.LV0"));
    tape.closeFile();
    // With the mixed-case extension the file is plain data: its single byte ends it and no
    // successor is looked for.
    file("game.Lvt", {1});
    tape.assignFile(scratch.file("game.Lvt"), "r");
    tape.readByte();
    EXPECT_FALSE(tape.isLvov());
    EXPECT_FALSE(tape.isOpen());
}

TEST_F(TapeRedirectorTest, PatternSearches)
{
    const uint8_t* marker = TapeHook::casBlockMarker;
    // The eight marker bytes, then two of data. The second keeps the file open after 0x55 has been
    // returned; without it the close would set the position back to 0 and the check for 8 + 1 = 9
    // would fail.
    Bytes withMarker = {0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74, 0x55, 0x66};
    // Differs from the marker only in its eighth byte, so a search that gave up comparing early
    // would take it for a match.
    Bytes sevenOfEight = {0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x00, 0x77};

    tape.assignFile(file("m.cas", withMarker), "r");
    EXPECT_EQ(tape.readByteSkipPattern(marker, 8), 0x55) << "the marker and the byte after it";
    EXPECT_EQ(tape.getPos(), 9);
    tape.closeFile();

    tape.assignFile(file("s.cas", sevenOfEight), "r");
    EXPECT_EQ(tape.readByteSkipPattern(marker, 8), 0x1F) << "seven bytes of the marker: the first byte";
    EXPECT_EQ(tape.getPos(), 1) << "and back after it";
    tape.closeFile();

    // findPattern: found with data after it, then run to the end.
    tape.assignFile(file("f.cas", {0, 1, 0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74, 9}), "r");
    // The result tells whether the data ran out: false means that the marker was found and
    // something follows it. The file then stands right behind the marker, so the next read gives
    // 9.
    EXPECT_FALSE(tape.findPattern(marker, 8));
    EXPECT_EQ(tape.readByte(), 9);
    tape.assignFile(file("n.cas", {1, 2, 3, 0x1F, 0xA6}), "r");
    EXPECT_TRUE(tape.findPattern(marker, 8)) << "no marker: read to the end";
    EXPECT_FALSE(tape.isOpen());
    // A marker that ends the file counts as the end of the data.
    tape.assignFile(file("e.cas", {0, 0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74}), "r");
    EXPECT_TRUE(tape.findPattern(marker, 8));

    // checkPattern closes at the first byte that differs.
    tape.assignFile(file("l.lvt", {'L', 'V', 'O', 'X', '/', '2'}), "r");
    tape.checkPattern(TapeHook::lvovSignature, TapeHook::lvovSignatureSize);
    EXPECT_FALSE(tape.isOpen());
    EXPECT_EQ(tape.getCurrentFile(), scratch.file("l.lvt")) << "closed, not chained on";
}

TEST_F(TapeRedirectorTest, IdleFileClosesAfterTheTimeoutInEmulatedTime)
{
    // Milliseconds. The reads come at 0 and 900, so the file is due to close at 1900: still open
    // at 1800, closed at 1950. Had the peek at 1800 counted as an access, it would stay open until
    // 2800.
    ASSERT_TRUE(tape.setProperty("timeout", PropertyValueList{"1000"}));
    tape.assignFile(file("t.rk", {1, 2, 3, 4}), "r");
    tape.readByte();
    runMs(900);
    EXPECT_TRUE(tape.isOpen());
    tape.readByte(); // restarts the second
    runMs(900);
    EXPECT_TRUE(tape.isOpen());
    tape.peekByte(); // a peek is no access
    runMs(150);
    EXPECT_FALSE(tape.isOpen()) << "one second after the last read";
    EXPECT_FALSE(tape.isCancelled());

    // A write restarts it as well; the timer goes once the file is closed.
    tape.assignFile(scratch.file("w.rk"), "w");
    tape.writeByte(1);
    runMs(600);
    // Written at 600, which moves the close from 1000 to 1600. The file is therefore open at 1200
    // and closed at 1700.
    tape.writeByte(2);
    runMs(600);
    EXPECT_TRUE(tape.isOpen());
    runMs(500);
    EXPECT_FALSE(tape.isOpen());
    EXPECT_EQ(contents("w.rk"), (Bytes{1, 2}));
    // The timer is itself an active device, so the count shows whether it exists: one more while a
    // file is open, and back to the baseline when it is closed.
    size_t devices = emulation->getActiveDevices().size();
    tape.assignFile(scratch.file("t.rk"), "r");
    tape.openFile();
    EXPECT_EQ(emulation->getActiveDevices().size(), devices + 1);
    tape.closeFile();
    EXPECT_EQ(emulation->getActiveDevices().size(), devices);

    // Without a timeout nothing closes by time.
    ASSERT_TRUE(tape.setProperty("timeout", PropertyValueList{"0"}));
    tape.openFile();
    runMs(3000);
    EXPECT_TRUE(tape.isOpen());
}

TEST_F(TapeRedirectorTest, Properties)
{
    // Modes are compared exactly, and a refused value leaves the earlier one in place, here the
    // initial empty mode.
    EXPECT_FALSE(tape.setProperty("mode", PropertyValueList{"a"}));
    EXPECT_FALSE(tape.setProperty("mode", PropertyValueList{"R"}));
    EXPECT_EQ(tape.getMode(), "");
    for (const char* mode : {"r", "w", "rw"}) {
        EXPECT_TRUE(tape.setProperty("mode", PropertyValueList{mode}));
        EXPECT_EQ(tape.getMode(), mode);
    }
    // The last value is 2^32, which would turn into 0 if it were cut to 32 bits instead of being
    // refused. After all three the timeout is still 0.
    for (const char* bad : {"soon", "-1", "4294967296"})
        EXPECT_FALSE(tape.setProperty("timeout", PropertyValueList{bad})) << bad;
    EXPECT_EQ(tape.getTimeout(), 0);

    // The program directory is shared by the whole process, so it is saved here and restored below
    // for the tests that follow. A relative fileName is put behind it; an absolute one is kept as
    // given.
    std::string programDir = palGetProgramDir();
    palSetProgramDir("/opt/kadmi/");
    EXPECT_TRUE(tape.setProperty("fileName", PropertyValueList{"tapes/out.rk"}));
    EXPECT_EQ(tape.getFileName(), "/opt/kadmi/tapes/out.rk");
    EXPECT_TRUE(tape.setProperty("fileName", PropertyValueList{"/tmp/abs.rk"}));
    EXPECT_EQ(tape.getFileName(), "/tmp/abs.rk");
    palSetProgramDir(programDir);
    EXPECT_FALSE(tape.setProperty("noSuchProperty", PropertyValueList{"1"}));
}

} // namespace
