#include "devices/Psg3910.h"

#include <cmath>

#include "core/Emulation.h"
#include "host/SoundSource.h"

namespace {

// The output of one channel at each of the 16 amplitude levels.
constexpr double volumeTable[16] = {
    0.0,    0.0137, 0.0205, 0.0291, 0.0424, 0.0618, 0.0847, 0.1369,
    0.1691, 0.2647, 0.3527, 0.4499, 0.5704, 0.6837, 0.8482, 1.0,
};

// A catch-up longer than this many steps (a third of a second of a 1.75 MHz
// chip) skips all but these last steps in bulk.
constexpr uint64_t exactStepsAtMost = 1 << 16;

// From 1 the noise register comes back to 1 after this many shifts.
constexpr uint64_t noiseCycle = 114681;

// Within 17 steps every envelope shape has settled into holding or into
// repeating every 16 or 32 steps.
constexpr uint64_t envelopeSettled = 64;
constexpr uint64_t envelopeCycle = 32;

uint64_t now()
{
    return theEmulation->getCurClock();
}

// Runs a divider that counts one a step and wraps to 0 on reaching its
// period, for steps steps at once; answers how often it wrapped.
uint64_t runDivider(int& counter, int period, uint64_t steps)
{
    if (period <= 1) {
        counter = 0;
        return steps;
    }
    const uint64_t first = counter + 1 >= period ? 1 : static_cast<uint64_t>(period - counter);
    if (steps < first) {
        counter += static_cast<int>(steps);
        return 0;
    }
    const uint64_t afterFirst = steps - first;
    counter = static_cast<int>(afterFirst % static_cast<uint64_t>(period));
    return 1 + afterFirst / static_cast<uint64_t>(period);
}

} // namespace

Psg3910::Psg3910()
    : stepTime(now() - now() % (static_cast<uint64_t>(clocksPerStep) * clockDivider)), lastSampleTime(now())
{
}

Psg3910::~Psg3910()
{
    // The samples due are taken while the generator that a source reads exists.
    SoundSource::bringMixerUpToDate();
}

void Psg3910::setFrequency(int64_t hz)
{
    // The steps so far ran at the old rate.
    SoundSource::bringMixerUpToDate();
    runUpToNow();
    AddressableDevice::setFrequency(hz);
}

void Psg3910::reset()
{
    SoundSource::bringMixerUpToDate();
    runUpToNow();
    catchUpSilence();
    selectedRegister = 0;
    for (uint8_t& r : registers)
        r = 0;
    noisePeriod = envPeriod = envCounter = envStep = noiseCounter = 0;
    noiseShift = 1;
    for (Channel& c : channels)
        c = Channel();
    // The envelope level, its shape flags, the noise bit and the output of the
    // step in progress go on; the sum restarts here with the part of that step
    // still to come, which the next average takes off again.
    accSum = static_cast<double>(stepTime - now()) * output;
}

void Psg3910::writeByte(int addr, uint8_t value)
{
    SoundSource::bringMixerUpToDate();
    runUpToNow();
    catchUpSilence();
    if (addr & 1)
        selectedRegister = value & (registerCount - 1);
    else
        writeRegister(selectedRegister, value);
}

uint8_t Psg3910::readByte(int addr)
{
    return addr & 1 ? static_cast<uint8_t>(selectedRegister) : registers[selectedRegister];
}

void Psg3910::writeRegister(int reg, uint8_t value)
{
    registers[reg] = value;
    switch (reg) {
    case PSG_TONE_A_FINE:
    case PSG_TONE_B_FINE:
    case PSG_TONE_C_FINE: {
        Channel& c = channels[reg / 2];
        c.period = value | (c.period & 0xF00);
        break;
    }
    case PSG_TONE_A_COARSE:
    case PSG_TONE_B_COARSE:
    case PSG_TONE_C_COARSE: {
        Channel& c = channels[reg / 2];
        c.period = (value & 0x0F) << 8 | (c.period & 0xFF);
        break;
    }
    case PSG_NOISE_PERIOD:
        noisePeriod = (value & noisePeriodMask) * 2;
        break;
    case PSG_MIXER:
        for (int i = 0; i < channelCount; ++i) {
            channels[i].toneDisabled = (value >> i) & 1;
            channels[i].noiseDisabled = (value >> (i + mixerNoiseShift)) & 1;
        }
        break;
    case PSG_AMP_A:
    case PSG_AMP_B:
    case PSG_AMP_C: {
        Channel& c = channels[reg - PSG_AMP_A];
        c.amplitude = value & ampLevelMask;
        c.useEnvelope = (value & ampUseEnvelope) != 0;
        break;
    }
    case PSG_ENV_FINE:
        envPeriod = value * 2 | (envPeriod & 0x1FE00);
        break;
    case PSG_ENV_COARSE:
        envPeriod = value << 9 | (envPeriod & 0x1FE);
        break;
    case PSG_ENV_SHAPE:
        envHold = (value & shapeHold) != 0;
        envAlternate = (value & shapeAlternate) != 0;
        envAttack = (value & shapeAttack) != 0;
        // Without continue a shape runs once and stays at 0.
        if (!(value & shapeContinue)) {
            envHold = true;
            envAlternate = envAttack;
        }
        envStep = 0;
        break;
    default: // the I/O ports: stored only
        break;
    }
}

void Psg3910::runUpToNow()
{
    const uint64_t time = now();
    if (stepTime >= time)
        return;
    const uint64_t stepTicks = static_cast<uint64_t>(clocksPerStep) * static_cast<uint64_t>(clockDivider);
    uint64_t steps = (time - stepTime + stepTicks - 1) / stepTicks;
    if (isSilent()) {
        // Every channel at volume 0 gives 0 whatever its gates do, as most
        // programs leave it: the steps are only counted, and the counters
        // catch up with them when they matter again.
        silentSteps += steps;
        for (Channel& c : channels)
            c.level = 0.0;
        output = 0.0;
        stepTime += steps * stepTicks;
        return;
    }
    catchUpSilence();
    if (steps > exactStepsAtMost) {
        const uint64_t skipped = steps - exactStepsAtMost;
        skipSteps(skipped);
        // Nobody listened all that while: the skipped stretch counts at the
        // level it started with.
        accSum += static_cast<double>(skipped) * static_cast<double>(stepTicks) * output;
        stepTime += skipped * stepTicks;
        steps = exactStepsAtMost;
    }
    double outputs = 0.0;
    for (uint64_t i = 0; i < steps; ++i) {
        step();
        outputs += output;
    }
    accSum += outputs * static_cast<double>(stepTicks);
    stepTime += steps * stepTicks;
}

void Psg3910::catchUpSilence()
{
    if (silentSteps == 0)
        return;
    skipSteps(silentSteps);
    silentSteps = 0;
}

bool Psg3910::isSilent() const
{
    for (const Channel& c : channels)
        if (c.useEnvelope || c.amplitude != 0)
            return false;
    return true;
}

void Psg3910::step()
{
    if (++noiseCounter >= noisePeriod) {
        noiseCounter = 0;
        stepNoise();
    }
    if (++envCounter >= envPeriod) {
        envCounter = 0;
        stepEnvelope();
    }
    output = 0.0;
    for (Channel& c : channels) {
        if (++c.toneCounter >= c.period) {
            c.toneOut = !c.toneOut;
            c.toneCounter = 0;
        }
        // A period of 0 keeps an enabled tone silent.
        const bool tonePasses = c.toneDisabled || (c.toneOut && c.period != 0);
        const bool noisePasses = c.noiseDisabled || noiseOut;
        c.level = tonePasses && noisePasses ? volumeTable[c.useEnvelope ? envLevel : c.amplitude] : 0.0;
        output += c.level;
    }
}

void Psg3910::stepNoise()
{
    // 17-bit shift register fed back from bits 0 and 2.
    noiseShift = (noiseShift >> 1) | (((noiseShift >> 2) ^ noiseShift) & 1) << 16;
    noiseOut = (noiseShift >> 1) & 1;
}

void Psg3910::stepEnvelope()
{
    int a = envStep;
    if (a > 15) {
        if (envHold) {
            // Held at the end of the shape until register 13 is written again.
            envLevel = envAlternate != envAttack ? 15 : 0;
            return;
        }
        envStep = a = 0;
        if (envAlternate)
            envAttack = !envAttack;
    }
    envStep = a + 1;
    envLevel = envAttack ? a : 15 - a;
}

void Psg3910::skipSteps(uint64_t steps)
{
    // The same state as that many steps, without their output.
    const uint64_t shifts = runDivider(noiseCounter, noisePeriod, steps);
    if (shifts != 0) {
        for (uint64_t i = 0; i < shifts % noiseCycle; ++i)
            stepNoise();
        noiseOut = (noiseShift >> 1) & 1;
    }
    uint64_t envSteps = runDivider(envCounter, envPeriod, steps);
    if (envSteps > envelopeSettled)
        envSteps = envelopeSettled + (envSteps - envelopeSettled) % envelopeCycle;
    for (uint64_t i = 0; i < envSteps; ++i)
        stepEnvelope();
    for (Channel& c : channels)
        if (runDivider(c.toneCounter, c.period, steps) & 1)
            c.toneOut = !c.toneOut;
}

int Psg3910::takeAverage()
{
    runUpToNow();
    const uint64_t time = now();
    // The last step reaches past now; that part belongs to the next sample.
    const double ahead = static_cast<double>(stepTime - time) * output;
    const uint64_t interval = time - lastSampleTime;
    const double area = accSum - ahead;
    lastSampleTime = time;
    accSum = ahead;
    if (interval == 0)
        return noAverage;
    const double average = area / static_cast<double>(interval) * fullLevel;
    if (!std::isfinite(average) || average >= 2147483648.0 || average < -2147483648.0)
        return noAverage;
    return static_cast<int>(average);
}
