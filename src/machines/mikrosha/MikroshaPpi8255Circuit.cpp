#include "machines/mikrosha/MikroshaPpi8255Circuit.h"

#include "core/PropertyParsers.h"
#include "devices/Pit8253.h"
#include "machines/mikrosha/MikroshaPit8253SoundSource.h"
#include "machines/rkfamily/RkKeyboard.h"

namespace {
constexpr uint8_t noKeysHeld = 0xFF;
constexpr int soundCounter = 2;
} // namespace

MikroshaPpi8255Circuit::~MikroshaPpi8255Circuit()
{
    delete soundSource;
}

bool MikroshaPpi8255Circuit::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (RkPpi8255Circuit::setProperty(propertyName, values))
        return true;
    if (propertyName == "pit") {
        Pit8253* timer = findObjectAs<Pit8253>(values[0]);
        if (!timer)
            return false;
        attachPit(timer);
        return true;
    }
    return false;
}

void MikroshaPpi8255Circuit::attachPit(Pit8253* timer)
{
    // One speaker, one source: a second timer replaces the first one's
    // source, which leaves the mixer as it is deleted.
    delete soundSource;
    soundSource = nullptr;
    pit = timer;
    if (!pit)
        return;
    soundSource = new MikroshaPit8253SoundSource;
    soundSource->setPit(pit);
}

uint8_t MikroshaPpi8255Circuit::getPortA()
{
    return rkKeyboard ? rkKeyboard->getRowData() : noKeysHeld;
}

uint8_t MikroshaPpi8255Circuit::getPortB()
{
    return noKeysHeld;
}

void MikroshaPpi8255Circuit::setPortA(uint8_t value)
{
    (void)value; // the row data lines are inputs only
}

void MikroshaPpi8255Circuit::setPortB(uint8_t value)
{
    if (rkKeyboard)
        rkKeyboard->setScanMask(value);
}

void MikroshaPpi8255Circuit::setPortC(uint8_t value)
{
    RkPpi8255Circuit::setPortC(value); // the tape output
    if (!pit || !soundSource)
        return;
    // The gate is set before the counter is brought up to date, so that a
    // gate change counts from the previous update.
    pit->counter(soundCounter).setGate((value & timerGateBit) != 0);
    soundSource->setGate((value & speakerBit) != 0);
}
