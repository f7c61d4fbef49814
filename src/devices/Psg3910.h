#pragma once
// Programmable sound generator with the register set of the 3910 family: three
// square-wave tone channels, one noise generator, one envelope generator and a
// 16-step volume table.
//
//   A0  write                     read
//   1   select register (& 15)    the selected register's number
//   0   the selected register     the selected register's last byte
//
//   register  bits
//   0, 2, 4   tone period of A, B, C, low 8 bits
//   1, 3, 5   tone period, high 4 bits
//   6         noise period, 5 bits
//   7         mixer: bits 0-2 tone off on A, B, C; bits 3-5 noise off on A, B, C
//   8, 9, 10  amplitude of A, B, C: bits 3-0 level, bit 4 the envelope instead
//   11, 12    envelope period, low and high byte
//   13        envelope shape: bit 0 hold, 1 alternate, 2 attack, 3 continue
//   14, 15    I/O ports A and B
//
// The generator is not scheduled: on every register access and every sample
// it runs itself up to the current time in steps of 8 of its clocks (a tone
// period P toggles every 8P clocks, the noise shifts every 16 × its period,
// the envelope steps every 16 × its period) and integrates its output, 0 to 3.
// After hours without a sample or an access it skips ahead in bulk.
//
// Kept as the chip that stored software knows: a shape write restarts the
// envelope but keeps its level until the envelope's next step.
// Not emulated: the I/O ports (their bytes are stored only), the chip's
// analogue mixing (the three channels add up linearly).
#include <cstdint>

#include "core/AddressableDevice.h"

enum Psg3910Register {
    PSG_TONE_A_FINE = 0,
    PSG_TONE_A_COARSE = 1,
    PSG_TONE_B_FINE = 2,
    PSG_TONE_B_COARSE = 3,
    PSG_TONE_C_FINE = 4,
    PSG_TONE_C_COARSE = 5,
    PSG_NOISE_PERIOD = 6,
    PSG_MIXER = 7,
    PSG_AMP_A = 8,
    PSG_AMP_B = 9,
    PSG_AMP_C = 10,
    PSG_ENV_FINE = 11,
    PSG_ENV_COARSE = 12,
    PSG_ENV_SHAPE = 13,
    PSG_PORT_A = 14,
    PSG_PORT_B = 15,
};

class Psg3910 : public AddressableDevice {
public:
    static constexpr int registerCount = 16;
    static constexpr int channelCount = 3;
    static constexpr int clocksPerStep = 8;
    static constexpr int fullLevel = 4096;       // one channel at full volume
    static constexpr int noAverage = INT32_MIN;  // takeAverage over an empty interval

    Psg3910();
    ~Psg3910() override;

    void setFrequency(int64_t hz) override;
    void reset() override;
    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

    // The output averaged since the last call, 4096 for one channel at full
    // volume; noAverage when there is none (an empty interval).
    int takeAverage();

    static constexpr uint8_t ampLevelMask = 0x0F;
    static constexpr uint8_t ampUseEnvelope = 0x10;
    static constexpr uint8_t noisePeriodMask = 0x1F;
    static constexpr uint8_t shapeHold = 0x01;
    static constexpr uint8_t shapeAlternate = 0x02;
    static constexpr uint8_t shapeAttack = 0x04;
    static constexpr uint8_t shapeContinue = 0x08;
    static constexpr int mixerNoiseShift = 3;    // register 7: bits 3-5 noise off

private:
    struct Channel {
        int period = 0;            // 12 bits
        int amplitude = 0;         // 4 bits
        bool useEnvelope = false;
        bool toneDisabled = true;
        bool noiseDisabled = true;
        int toneCounter = 0;
        bool toneOut = false;
        double level = 0.0;        // the channel's level of the last step
    };

    void writeRegister(int reg, uint8_t value);
    void runUpToNow();
    void step();
    void stepNoise();
    void stepEnvelope();
    void updateOutput();
    void skipSteps(uint64_t steps);
    // No channel can sound: each has volume 0 and no envelope.
    bool isSilent() const;
    // Applies the steps counted while silent to the counters.
    void catchUpSilence();

    uint8_t registers[registerCount] = {};
    int selectedRegister = 0;
    Channel channels[channelCount];
    int noisePeriod = 0;       // register 6 times 2, in steps
    int noiseCounter = 0;
    int noiseShift = 1;        // 17 bits
    bool noiseOut = false;
    int envPeriod = 0;         // the 16-bit envelope period times 2, in steps
    int envCounter = 0;
    int envStep = 0;           // 0 to 16
    int envLevel = 0;          // 0 to 15
    bool envAttack = false;
    bool envAlternate = false;
    bool envHold = false;
    double output = 0.0;       // the three levels of the last step added up
    uint64_t stepTime;         // master time of the next step
    double accSum = 0.0;       // output times master ticks since the last sample
    uint64_t lastSampleTime;
    uint64_t silentSteps = 0;  // steps run silent, not yet applied to the counters
};
