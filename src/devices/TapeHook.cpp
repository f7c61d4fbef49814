/*
 * Gives the tape hooks their common ground: the check of the redirector property, the conditions
 * for standing aside and access to the processor's registers. The casts in redirector() and
 * processor() are unchecked, so a hook needs ready() to pass before it uses them. It can then move
 * bytes through the redirector, set registers and leave by returnFromRoutine().
 */
#include "devices/TapeHook.h"

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeRedirector.h"
#include "devices/WavReader.h"

namespace {
constexpr uint16_t carryFlag = 0x01;
}

bool TapeHook::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // The processor's hook keeps any object; only a redirector will do here,
    // so redirector() may take it as one.
    if (propertyName == "tapeRedirector" && !findObjectAs<TapeRedirector>(values[0]))
        return false;
    return CpuHook::setProperty(propertyName, values);
}

TapeRedirector* TapeHook::redirector() const
{
    return static_cast<TapeRedirector*>(tapeRedirector);
}

bool TapeHook::parseOutReg(const PropertyValue& value, bool& flag, const char* other)
{
    const std::string& reg = value.asString();
    if (reg != "A" && reg != "C")
        return false;
    // An unknown word has left flag untouched; with other = "A", "A" gives true and "C" false.
    flag = reg == other;
    return true;
}

bool TapeHook::ready()
{
    // Only 8080-compatible processors hold hooks by address.
    return guardPasses() && tapeRedirector && cpu;
}

bool TapeHook::wavPlaying()
{
    return theEmulation && theEmulation->getWavReader() && theEmulation->getWavReader()->isPlaying();
}

bool TapeHook::openOnDemand()
{
    if (!redirector()->isOpen())
        redirector()->openFile();
    return !redirector()->isCancelled();
}

Cpu8080Compatible* TapeHook::processor() const
{
    return static_cast<Cpu8080Compatible*>(cpu);
}

uint8_t TapeHook::regA() const
{
    return static_cast<uint8_t>(processor()->getAF() >> 8);
}

uint8_t TapeHook::regC() const
{
    // The cast drops the high byte of BC, which is B.
    return static_cast<uint8_t>(processor()->getBC());
}

void TapeHook::setA(uint8_t value)
{
    // The low byte, the flags, is carried over: AF 0x1234 with value 0xFF becomes 0xFF34.
    processor()->setAF(static_cast<uint16_t>(value << 8 | (processor()->getAF() & 0xFF)));
}

void TapeHook::setAWithCarry(uint8_t value, bool carry)
{
    // setA() keeps the flags, so the second call changes bit 0 alone.
    setA(value);
    setCarry(carry);
}

void TapeHook::setCarry(bool carry)
{
    uint16_t af = processor()->getAF();
    processor()->setAF(static_cast<uint16_t>(carry ? af | carryFlag : af & ~carryFlag));
}

bool TapeHook::returnFromRoutine()
{
    processor()->ret();
    return true;
}
