// The SD card in SPI mode, on its own and through each adapter wiring: the
// velbok byte-wide one on the bus and on a real 8255, msx bit by bit on the
// bus, k4zul bit by bit on both; the image file checked on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ObjectFactory.h"
#include "core/PropertyValueList.h"
#include "devices/Ppi8255.h"
#include "devices/PpiSdAdapter.h"
#include "devices/SdAdapter.h"
#include "devices/SdCard.h"
#include "support/RecordingHost.h"
#include "DiskFiles.h"

using namespace disktest;

namespace {

// The tests give the card byte addresses, so the image spans 0x0000 to 0x0FFF: eight blocks of 512
// bytes. The blocks used at 0x200, 0x400 and 0x600 lie inside it, and imageSize - 16 is the start
// of a block that crosses its end.
constexpr int imageSize = 4096;

// The product alone would repeat every 256 bytes, since 13 * 256 has a zero low byte. The added
// high byte makes equal places in different blocks differ: offset 0 gives 0x00 and offset 0x200
// gives 0x02, so a read from the wrong block shows.
uint8_t imageByte(size_t offset)
{
    return static_cast<uint8_t>(offset * 13 + (offset >> 8));
}

// Builds the six bytes of a command, with the argument's most significant byte first: cmd(17,
// 0x200) is 51 00 00 02 00 FF. The tests send CMD0 both with 0x95 and with the default FF as its
// last byte and expect the same answer.
Bytes cmd(uint8_t index, uint32_t argument, uint8_t crc = 0xFF)
{
    return {static_cast<uint8_t>(0x40 | index), static_cast<uint8_t>(argument >> 24), static_cast<uint8_t>(argument >> 16),
            static_cast<uint8_t>(argument >> 8), static_cast<uint8_t>(argument), crc};
}

// The left operand is taken by value, so it can be extended and returned while the caller's own
// bytes stay as they were.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes repeat(uint8_t value, size_t count)
{
    // Parentheses matter here: braces would ask for a list of two elements, not for count copies
    // of value.
    return Bytes(count, value);
}

// One block to write. The step of 3 makes neighbouring bytes differ, so a block stored one byte
// off is noticed: seed 0x31 gives 31 34 37 and so on.
Bytes blockData(uint8_t seed)
{
    Bytes data(512);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(seed + i * 3);
    return data;
}

class SdFixture : public testing::Test {
protected:
    // Leaves the card without its image, so that a test can first set readOnly or change the
    // file's permissions and then call open(). The image member stays as the reference the file is
    // compared with afterwards.
    void SetUp() override
    {
        path = scratch.file("card.img");
        image.resize(imageSize);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = imageByte(i);
        writeFile(path, image);
        card = makeObject<SdCard>("SdCard", "card");
    }

    bool open() { return card->setProperty("imageFile", PropertyValueList(path)); }

    // SPI sends and receives at once, so there is one answer for each byte sent, and answer i is
    // what came back while byte i went out. To fetch a late answer a test must send filler bytes.
    Bytes talkToCard(const Bytes& out)
    {
        Bytes answers;
        for (uint8_t byte : out)
            answers.push_back(card->transfer(byte));
        return answers;
    }

    // Reads the copy in memory, not the file. The offset and count together must not exceed the
    // image's size, as the iterators are not checked.
    Bytes imageAt(size_t offset, size_t count) const
    {
        return Bytes(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + count));
    }

    // Members are destroyed in reverse order, so the emulation and the card it owns go before the
    // scratch directory that holds the image.
    ScratchDir scratch;
    TestEmulation emulation;
    std::string path;
    Bytes image;
    SdCard* card = nullptr; // deleted with the emulation
};

TEST_F(SdFixture, TheCardAnswersItsCommands)
{
    ASSERT_TRUE(open());
    // The answers must be as long as out, since talkToCard gives one for each byte.
    struct Case {
        const char* what;
        Bytes out;
        Bytes answers;
    };
    // The response to a command comes with the second byte after it, hence seven FF before it: six
    // for the command and one for the gap. For CMD17, 6 + 519 bytes go out and 7 + 3 + 512 + 3
    // come back: response, gap and start byte FE, then the data, two zero checksum bytes and one
    // idle FF.
    const Case cases[] = {
        {"CMD0", cmd(0, 0, 0x95) + repeat(0xFF, 3), repeat(0xFF, 7) + Bytes{0x01, 0xFF}},
        {"CMD1", cmd(1, 0) + repeat(0xFF, 3), repeat(0xFF, 7) + Bytes{0x00, 0xFF}},
        {"CMD8 is not known", cmd(8, 0x1AA, 0x87) + repeat(0xFF, 3), repeat(0xFF, 7) + Bytes{0x04, 0xFF}},
        {"CMD17 at 0x200", cmd(17, 0x200) + repeat(0xFF, 519),
         repeat(0xFF, 7) + Bytes{0x00, 0xFF, 0xFE} + imageAt(0x200, 512) + Bytes{0x00, 0x00, 0xFF}},
        // Without a response the byte after the command is swallowed, and
        // the next command is taken as usual.
        {"CMD55 then CMD0", cmd(55, 0, 0x65) + repeat(0xFF, 1) + cmd(0, 0, 0x95) + repeat(0xFF, 2),
         repeat(0xFF, 14) + Bytes{0x01}},
        // Bytes with bit 7 set start no command.
        {"idle bytes", Bytes{0xFF, 0x80, 0xC0} + cmd(0, 0) + repeat(0xFF, 2), repeat(0xFF, 10) + Bytes{0x01}},
    };
    // The cases share one card with no reset between them, so each has to leave it ready for the
    // next command.
    for (const Case& c : cases)
        EXPECT_EQ(talkToCard(c.out), c.answers) << c.what;
}

// The six bytes taken as the command are 00 00 00 00 95 FF. Its first byte lacks the usual bit 6,
// yet the clear bit 7 is enough to start a command. One more FF fills the gap and the last one
// fetches 0x01, the fifteenth answer.
TEST_F(SdFixture, TheByteAfterACommandWithoutResponseIsSwallowedWhateverItIs)
{
    ASSERT_TRUE(open());
    // CMD0's first byte goes, so the card takes the next six bytes as a
    // command of index 0 and answers one byte later than it would.
    EXPECT_EQ(talkToCard(cmd(55, 0, 0x65) + cmd(0, 0, 0x95) + repeat(0xFF, 3)), repeat(0xFF, 14) + Bytes{0x01});
}

TEST_F(SdFixture, AWrittenBlockReachesTheImage)
{
    ASSERT_TRUE(open());
    Bytes data = blockData(0x31);
    // The two FF before the start byte FE are waited through and do not count as data. The
    // checksum AB CD is arbitrary: the card has to take both bytes, but their value does not
    // matter.
    Bytes out = cmd(24, 0x400) + Bytes{0xFF, 0xFF, 0xFE} + data + Bytes{0xAB, 0xCD} + repeat(0xFF, 1);
    // The command's bytes are answered FF, every byte of the write 00, and
    // after the block the card is idle again.
    Bytes answers = repeat(0xFF, 6) + repeat(0x00, 3 + 514) + Bytes{0xFF};
    EXPECT_EQ(talkToCard(out), answers);
    Bytes expected = image;
    std::copy(data.begin(), data.end(), expected.begin() + 0x400);
    // The card still has the image open here, so the block must reach the file as soon as its last
    // checksum byte is in, not when the card is closed.
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(talkToCard(cmd(0, 0) + repeat(0xFF, 2)), repeat(0xFF, 7) + Bytes{0x01});
}

// The file is compared as a whole, so a changed length fails as well as a changed byte. Setting
// readOnly back to no has to work on the image already open, as it is not opened again before the
// next write.
TEST_F(SdFixture, AReadOnlyOrEndingImageKeepsItsBytesAndLength)
{
    ASSERT_TRUE(card->setProperty("readOnly", PropertyValueList("yes")));
    ASSERT_TRUE(open());
    talkToCard(cmd(24, 0) + Bytes{0xFE} + blockData(1) + repeat(0, 2));
    EXPECT_EQ(readFile(path), image);
    ASSERT_TRUE(card->setProperty("readOnly", PropertyValueList("no")));

    // A block that reaches past the end: the part inside is written, the
    // rest dropped, and reads past the end give zeros.
    Bytes data = blockData(7);
    // The address is 0xFF0, which is no multiple of 512: the card takes any byte address. Sixteen
    // bytes fit, at 0xFF0 to 0xFFF, and the other 496 have no place.
    talkToCard(cmd(24, imageSize - 16) + Bytes{0xFE} + data + repeat(0, 2));
    Bytes expected = image;
    std::copy(data.begin(), data.begin() + 16, expected.begin() + imageSize - 16);
    EXPECT_EQ(readFile(path), expected);
    Bytes answers = talkToCard(cmd(17, imageSize - 16) + repeat(0xFF, 519));
    // Ten answers come before the data: six for the command, one gap, the response 00, another gap
    // and the start byte FE.
    Bytes block(answers.begin() + 10, answers.begin() + 10 + 512);
    Bytes inside(data.begin(), data.begin() + 16);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 16), inside);
    EXPECT_EQ(Bytes(block.begin() + 16, block.end()), Bytes(496, 0));
    // The highest byte address of all reaches nothing.
    talkToCard(cmd(24, 0xFFFFFE00) + Bytes{0xFE} + data + repeat(0, 2));
    // 0xFFFFFE00 + 512 is exactly 2^32, which is 0 in 32 bits. An end computed in that width would
    // seem to lie inside the image and let the write through.
    EXPECT_EQ(readFile(path), expected);
}

// The file must be unwritable before open(), because that is when the card falls back to
// read-only. Opening still succeeds, and the write that follows is taken from the bus but leaves
// the file alone.
TEST_F(SdFixture, AWriteProtectedImageOpensReadOnlyWithAMessage)
{
    if (!makeUnwritable(path)) {
        // The release is called on this path too, so that the file is not left half restricted
        // when the test is skipped.
        releaseUnwritable(path);
        GTEST_SKIP() << "no way to make a file unwritable here";
    }
    EXPECT_TRUE(open());
    EXPECT_NE(recordingHost().log().find("cannot be written: opened read-only"), std::string::npos)
        << recordingHost().log();
    talkToCard(cmd(24, 0) + Bytes{0xFE} + blockData(9) + repeat(0, 2));
    releaseUnwritable(path);
    EXPECT_EQ(readFile(path), image);
}

// The card's image is not opened in this test, which shows that an adapter can be attached to a
// card without one.
TEST_F(SdFixture, PropertiesRefuseWhatTheyCannotUse)
{
    EXPECT_FALSE(card->setProperty("imageFile", PropertyValueList(scratch.file("none.img"))));
    EXPECT_FALSE(card->setProperty("readOnly", PropertyValueList("1")));
    auto* adapter = makeObject<SdAdapter>("SdAdapter", "bus");
    auto* ppiAdapter = makeObject<PpiSdAdapter>("PpiSdAdapter", "ppiAdapter");
    // The list needs its type spelled out: the two pointers have different types, and none could
    // be deduced from them.
    for (EmuObject* object : std::initializer_list<EmuObject*>{adapter, ppiAdapter}) {
        EXPECT_FALSE(object->setProperty("type", PropertyValueList("spi")));
        EXPECT_TRUE(object->setProperty("type", PropertyValueList("k4zul")));
        EXPECT_EQ(object->getPropertyValue("type"), "k4zul");
        // The name belongs to a real object, the SdAdapter made above, but that is not an SD card.
        // The next line tries a name that no object has.
        EXPECT_FALSE(object->setProperty("sdCard", PropertyValueList("bus")));
        EXPECT_FALSE(object->setProperty("sdCard", PropertyValueList("nothing")));
        EXPECT_TRUE(object->setProperty("sdCard", PropertyValueList("card")));
    }
}

// One byte exchanged with the card the way each wiring does it.
class Link {
public:
    // The fixture deletes the links through a pointer to this base, which needs a virtual
    // destructor.
    virtual ~Link() = default;
    // The byte read back while out is sent.
    virtual uint8_t exchange(uint8_t out) = 0;
    // The bit-by-bit wirings read the answer to a byte while the next one
    // goes out: their exchange gives the answer of the byte before.
    virtual int latency() const { return 0; }
};

// The write exchanges a whole byte with the card and the read then fetches its answer, so the
// answer belongs to the byte just sent and the latency stays 0.
class VelbokBus : public Link {
public:
    explicit VelbokBus(SdAdapter& adapter) : adapter(adapter) {}
    uint8_t exchange(uint8_t out) override
    {
        adapter.writeByte(0, out);
        return adapter.readByte(0);
    }

private:
    SdAdapter& adapter;
};

// Eight writes send one byte, most significant bit first, each carrying its bit in bit 7. The
// answer can be read right after the eighth, so there is no delay.
class MsxBus : public Link {
public:
    explicit MsxBus(SdAdapter& adapter) : adapter(adapter) {}
    uint8_t exchange(uint8_t out) override
    {
        // The low seven bits hold changing filler to show that only bit 7 counts. 0x55 shifted
        // right does not reach bit 7: for 0x40 the writes are 00 81 02 05 0A 15 2A 55.
        for (int bit = 7; bit >= 0; --bit)
            adapter.writeByte(0, static_cast<uint8_t>((out >> bit & 1) << 7 | 0x55 >> bit));
        return adapter.readByte(0);
    }

private:
    SdAdapter& adapter;
};

// Each bit is read before the clock that moves on to the next. The card's answer to a byte arrives
// only with the eighth clock, so the bits collected here are those of the previous byte's answer.
class K4zulBus : public Link {
public:
    explicit K4zulBus(SdAdapter& adapter) : adapter(adapter) {}
    uint8_t exchange(uint8_t out) override
    {
        uint8_t in = 0;
        // A one must read as exactly 0x80; with other bits set it would count as zero and the
        // comparison of answers would fail.
        for (int bit = 7; bit >= 0; --bit) {
            in = static_cast<uint8_t>(in << 1 | (adapter.readByte(0) == 0x80 ? 1 : 0));
            uint8_t data = static_cast<uint8_t>(SdAdapter::k4zulSelect | (out >> bit & 1));
            // The data bit is set up with the clock low and held while the clock goes high. The
            // select bit goes with both writes to keep the card selected.
            adapter.writeByte(0, data);
            adapter.writeByte(0, data | SdAdapter::k4zulClock);
        }
        return in;
    }
    int latency() const override { return 1; }

private:
    SdAdapter& adapter;
};

// On the 8255: port A in, ports B and C out, as the drivers set it up.
constexpr uint8_t ppiMode = 0x90;

// Port B holds the byte before the strobe rises, and the strobe goes back to 0 so that the next
// exchange has a rising edge again. Port A then shows the answer to this same byte.
class VelbokPpi : public Link {
public:
    explicit VelbokPpi(Ppi8255& ppi) : ppi(ppi) {}
    uint8_t exchange(uint8_t out) override
    {
        ppi.writeByte(Ppi8255::portBReg, out);
        ppi.writeByte(Ppi8255::portCReg, PpiSdAdapter::velbokStrobe);
        ppi.writeByte(Ppi8255::portCReg, 0);
        return ppi.readByte(Ppi8255::portAReg);
    }

private:
    Ppi8255& ppi;
};

// The same bit order and delay as on the bus, but a one reads as FF on all of port A, and no
// select bit is sent because attaching the card has already selected it.
class K4zulPpi : public Link {
public:
    explicit K4zulPpi(Ppi8255& ppi) : ppi(ppi) {}
    uint8_t exchange(uint8_t out) override
    {
        uint8_t in = 0;
        for (int bit = 7; bit >= 0; --bit) {
            in = static_cast<uint8_t>(in << 1 | (ppi.readByte(Ppi8255::portAReg) == 0xFF ? 1 : 0));
            uint8_t data = static_cast<uint8_t>(out >> bit & 1);
            ppi.writeByte(Ppi8255::portCReg, data);
            ppi.writeByte(Ppi8255::portCReg, data | PpiSdAdapter::k4zulClock);
        }
        return in;
    }
    int latency() const override { return 1; }

private:
    Ppi8255& ppi;
};

// The order counts: wiringName uses the value as an index into its table of names.
enum class Wiring { velbokBus, msxBus, k4zulBus, velbokPpi, k4zulPpi };

// Runs the same test body over every wiring. SetUp builds the adapter and its link, then talk()
// and expected() hide the difference in delay, so the body need not know which wiring it has.
class SdWiring : public SdFixture, public testing::WithParamInterface<Wiring> {
protected:
    void SetUp() override
    {
        SdFixture::SetUp();
        // A failed assertion here makes the framework skip the test body, so the body can rely on
        // link being set.
        ASSERT_TRUE(open());
        Wiring wiring = GetParam();
        bool onPpi = wiring == Wiring::velbokPpi || wiring == Wiring::k4zulPpi;
        const char* type = wiring == Wiring::msxBus ? "msx"
                           : wiring == Wiring::k4zulBus || wiring == Wiring::k4zulPpi ? "k4zul"
                                                                                     : "velbok";
        if (onPpi) {
            auto* adapter = makeObject<PpiSdAdapter>("PpiSdAdapter", "adapter");
            ASSERT_TRUE(adapter->setProperty("type", PropertyValueList(type)));
            ASSERT_TRUE(adapter->setProperty("sdCard", PropertyValueList("card")));
            ppi = new Ppi8255;
            // The 8255 finds its circuit by name, so the adapter must already exist under that
            // name.
            ASSERT_TRUE(ppi->setProperty("circuit", PropertyValueList("adapter")));
            ppi->reset();
            // The mode word has to follow the reset, which turns the ports of an 8255 back to
            // inputs.
            ppi->writeByte(Ppi8255::controlReg, ppiMode);
            if (wiring == Wiring::velbokPpi)
                link = std::make_unique<VelbokPpi>(*ppi);
            else
                link = std::make_unique<K4zulPpi>(*ppi);
            return;
        }
        busAdapter = makeObject<SdAdapter>("SdAdapter", "adapter");
        ASSERT_TRUE(busAdapter->setProperty("type", PropertyValueList(type)));
        ASSERT_TRUE(busAdapter->setProperty("sdCard", PropertyValueList("card")));
        if (wiring == Wiring::velbokBus)
            link = std::make_unique<VelbokBus>(*busAdapter);
        else if (wiring == Wiring::msxBus)
            link = std::make_unique<MsxBus>(*busAdapter);
        else
            link = std::make_unique<K4zulBus>(*busAdapter);
    }

    // The card's answers to out, each lined up with its byte (the last ones
    // of a late link are still on their way and left out).
    Bytes talk(const Bytes& out)
    {
        Bytes answers;
        for (uint8_t byte : out)
            answers.push_back(link->exchange(byte));
        // On a late link the first value is the answer to whatever was sent before this call.
        // Dropping it lines the rest up, so n bytes sent give n - 1 answers; out must not be empty
        // then.
        answers.erase(answers.begin(), answers.begin() + link->latency());
        return answers;
    }
    // Cuts the end off the full list of answers to match talk(). For CMD0 with three fillers, nine
    // answers are written down, and a late link is compared on the first eight: seven FF and 0x01.
    Bytes expected(Bytes answers) const
    {
        answers.resize(answers.size() - static_cast<size_t>(link->latency()));
        return answers;
    }

    Ppi8255* ppi = nullptr;          // deleted with the emulation
    SdAdapter* busAdapter = nullptr; // likewise
    // Belongs to the derived fixture, so it is destroyed before the emulation and the adapter or
    // 8255 it refers to.
    std::unique_ptr<Link> link;
};

TEST_P(SdWiring, ResetReadAndWriteReachTheImage)
{
    EXPECT_EQ(talk(cmd(0, 0, 0x95) + repeat(0xFF, 3)), expected(repeat(0xFF, 7) + Bytes{0x01, 0xFF}));
    // Two idle bytes end the exchange, so that even a late link, which loses the last answer,
    // still shows one FF after the checksum.
    EXPECT_EQ(talk(cmd(17, 0x200) + repeat(0xFF, 520)),
              expected(repeat(0xFF, 7) + Bytes{0x00, 0xFF, 0xFE} + imageAt(0x200, 512) + Bytes{0x00, 0x00, 0xFF, 0xFF}));

    Bytes data = blockData(0x77);
    EXPECT_EQ(talk(cmd(24, 0x600) + Bytes{0xFF, 0xFE} + data + Bytes{0, 0} + repeat(0xFF, 2)),
              expected(repeat(0xFF, 6) + repeat(0x00, 2 + 514) + repeat(0xFF, 2)));
    Bytes written = image;
    std::copy(data.begin(), data.end(), written.begin() + 0x600);
    EXPECT_EQ(readFile(path), written);
    // Reading the block back through the same wiring checks both directions, apart from the look
    // at the file above.
    EXPECT_EQ(talk(cmd(17, 0x600) + repeat(0xFF, 520)),
              expected(repeat(0xFF, 7) + Bytes{0x00, 0xFF, 0xFE} + data + Bytes{0x00, 0x00, 0xFF, 0xFF}));
}

// Names each test after its wiring. The framework wants unique names of letters, digits and
// underscores.
std::string wiringName(const testing::TestParamInfo<Wiring>& info)
{
    static const char* const names[] = {"VelbokBus", "MsxBus", "K4zulBus", "VelbokPpi", "K4zulPpi"};
    return names[static_cast<int>(info.param)];
}

// A new wiring needs an entry here as well as in the enum, in the table of names and in SetUp.
INSTANTIATE_TEST_SUITE_P(EachWiring, SdWiring,
                         testing::Values(Wiring::velbokBus, Wiring::msxBus, Wiring::k4zulBus, Wiring::velbokPpi,
                                         Wiring::k4zulPpi),
                         wiringName);

// Opens the image but attaches no adapter: each test makes its own and drives its registers or
// ports directly.
class SdAdapters : public SdFixture {
protected:
    void SetUp() override
    {
        SdFixture::SetUp();
        ASSERT_TRUE(open());
    }
};

// The type is not set, so this also shows that velbok is the default.
TEST_F(SdAdapters, VelbokOnTheBusDeselectsWithItsSecondAddress)
{
    auto* adapter = makeObject<SdAdapter>("SdAdapter", "adapter");
    ASSERT_TRUE(adapter->setProperty("sdCard", PropertyValueList("card")));
    adapter->writeByte(1, 0x00);
    // With the card selected the eighth of these nine bytes would read 0x01, so FF throughout
    // shows that the card did not answer.
    for (uint8_t out : cmd(0, 0, 0x95) + repeat(0xFF, 3)) {
        adapter->writeByte(0, out);
        EXPECT_EQ(adapter->readByte(0), 0xFF);
    }
    adapter->writeByte(1, 0x01);
    Bytes answers;
    for (uint8_t out : cmd(0, 0, 0x95) + repeat(0xFF, 2)) {
        adapter->writeByte(0, out);
        answers.push_back(adapter->readByte(0));
    }
    EXPECT_EQ(answers, repeat(0xFF, 7) + Bytes{0x01});
    // Reads of the other addresses answer FF.
    EXPECT_EQ(adapter->readByte(1), 0xFF);
}

TEST_F(SdAdapters, K4zulOnTheBusShowsThePreviousAnswerMostSignificantBitFirst)
{
    auto* adapter = makeObject<SdAdapter>("SdAdapter", "adapter");
    ASSERT_TRUE(adapter->setProperty("type", PropertyValueList("k4zul")));
    ASSERT_TRUE(adapter->setProperty("sdCard", PropertyValueList("card")));
    K4zulBus link(*adapter);
    // Eight bytes: the six of CMD0, the gap and the one that fetches the response.
    for (uint8_t out : cmd(0, 0, 0x95) + repeat(0xFF, 2))
        link.exchange(out);
    // The eighth clock has brought the answer 0x01 in: its bits come out one a clock.
    std::vector<int> bits;
    for (int clock = 0; clock < 8; ++clock) {
        // Read before the clock, because the first bit is already showing once the byte is
        // complete. The data bit is kept at 1 meanwhile, so the card receives an idle FF.
        bits.push_back(adapter->readByte(0));
        adapter->writeByte(0, SdAdapter::k4zulSelect | SdAdapter::k4zulData);
        adapter->writeByte(0, SdAdapter::k4zulSelect | SdAdapter::k4zulData | SdAdapter::k4zulClock);
    }
    EXPECT_EQ(bits, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(adapter->readByte(2), 0xFF);
}

TEST_F(SdAdapters, VelbokOnThePpiSendsOnARisingStrobeWithBitThreeClear)
{
    auto* adapter = makeObject<PpiSdAdapter>("PpiSdAdapter", "adapter");
    ASSERT_TRUE(adapter->setProperty("sdCard", PropertyValueList("card")));
    // Attaching selects the card for good.
    card->setSelected(false);
    ASSERT_TRUE(adapter->setProperty("sdCard", PropertyValueList("card")));
    // Seven bytes, one short of the response, so the next byte really sent must bring 0x01. That
    // makes it visible whether a strobe sent anything.
    for (uint8_t out : cmd(0, 0, 0x95) + repeat(0xFF, 1)) {
        adapter->setPortB(out);
        adapter->setPortC(0x10);
        adapter->setPortC(0x00);
    }
    // With bit 3 set the same edge sends nothing: the card still has the answer.
    adapter->setPortB(0xFF);
    adapter->setPortC(0x18);
    adapter->setPortC(0x08);
    EXPECT_EQ(adapter->getPortA(), 0xFF);
    // Bit 4 rises again, this time with bit 3 clear, and sends the FF still held on port B.
    adapter->setPortC(0x10);
    EXPECT_EQ(adapter->getPortA(), 0x01);
    // The level is kept: a strobe held high sends nothing more.
    adapter->setPortC(0x10);
    // Another byte sent would have replaced the response with FF.
    EXPECT_EQ(adapter->getPortA(), 0x01);
    EXPECT_EQ(adapter->getPortB(), 0);
    EXPECT_EQ(adapter->getPortC(), 0);
}

TEST_F(SdAdapters, MsxOnThePpiDoesNothing)
{
    auto* adapter = makeObject<PpiSdAdapter>("PpiSdAdapter", "adapter");
    ASSERT_TRUE(adapter->setProperty("type", PropertyValueList("msx")));
    ASSERT_TRUE(adapter->setProperty("sdCard", PropertyValueList("card")));
    // The port C values raise and lower bits 4, 5 and 0 around each byte, including the edge that
    // sends a byte in the velbok wiring. CMD0 sent directly afterwards must be answered at its
    // usual place, which it would not be if the card had taken part of a command.
    for (uint8_t out : cmd(0, 0, 0x95) + repeat(0xFF, 2)) {
        adapter->setPortB(out);
        for (uint8_t c : {0x10, 0x00, 0x20, 0x00, 0x21})
            adapter->setPortC(c);
        EXPECT_EQ(adapter->getPortA(), 0xFF);
    }
    // The card saw none of it.
    EXPECT_EQ(talkToCard(cmd(0, 0) + repeat(0xFF, 2)), repeat(0xFF, 7) + Bytes{0x01});
}

TEST_F(SdAdapters, WithoutACardAdaptersTakeNothing)
{
    // Made directly with no sdCard property set: writes must do no harm and reads give FF.
    SdAdapter bus;
    bus.writeByte(0, 0x40);
    EXPECT_EQ(bus.readByte(0), 0xFF);
    PpiSdAdapter ppi;
    ppi.setPortB(0x40);
    ppi.setPortC(0x10);
    EXPECT_EQ(ppi.getPortA(), 0xFF);
    // A reset forgets a half-shifted byte.
    auto* adapter = makeObject<SdAdapter>("SdAdapter", "adapter");
    ASSERT_TRUE(adapter->setProperty("type", PropertyValueList("msx")));
    ASSERT_TRUE(adapter->setProperty("sdCard", PropertyValueList("card")));
    // Three bits of a byte are left waiting. If they survived the reset, the next byte would be
    // complete after five writes and everything after it would be shifted by three bits.
    for (int i = 0; i < 3; ++i)
        adapter->writeByte(0, 0x80);
    adapter->reset();
    // The type and the card are not set again, so the reset has to keep both.
    MsxBus link(*adapter);
    Bytes answers;
    for (uint8_t out : cmd(0, 0) + repeat(0xFF, 2))
        answers.push_back(link.exchange(out));
    EXPECT_EQ(answers, repeat(0xFF, 7) + Bytes{0x01});
}

} // namespace
