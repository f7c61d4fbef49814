#pragma once
// The ring of three sample buffers between the sound mixer, which queues one
// sample at a time on the main thread at the emulation's pace, and the audio
// device's callback, which takes one whole buffer per request on SDL's audio
// thread at the device's pace. The ring is empty when both indices are equal;
// then the buffer at writeIndex is being filled and holds writePos samples.
// It does no locking itself: its owner holds the audio device's lock around
// every call (the callback runs with that lock held by SDL).
#include <cstdint>

class SoundRing {
public:
    static constexpr int bufferCount = 3;
    static constexpr int bufferSamples = 2048;
    static constexpr int requestBytes = bufferSamples * static_cast<int>(sizeof(int16_t));

    // The state the device starts from: it first plays buffer 0 (silence), and
    // the first buffer of real samples is complete after half a buffer, so the
    // output runs one and a half buffers behind the producer.
    void start();
    // One sample from the producer. There is no overrun check: completing a
    // buffer while the two others still wait moves writeIndex onto readIndex, so
    // the ring reads as empty and the unplayed buffers are overwritten.
    void queue(int16_t sample);
    // The same as queue(sample) count times.
    void queueRepeated(int16_t sample, uint64_t count);
    // One device request of len bytes, always filled whole: a complete buffer
    // when one is waiting, otherwise (underrun) the samples of the buffer being
    // filled followed by the last sample repeated, after which the producer
    // starts that buffer again. A request of another length gets silence.
    void fill(uint8_t* stream, int len);

    int readIndex() const { return read; }
    int writeIndex() const { return write; }
    int writePos() const { return pos; }
    int16_t lastSample() const { return last; }
    int16_t sampleAt(int buffer, int index) const { return buffers[buffer][index]; }

private:
    int16_t buffers[bufferCount][bufferSamples] = {};
    int read = 0;     // the buffer the callback plays next
    int write = 0;    // the buffer the producer fills
    int pos = 0;      // the next sample position in that buffer
    int16_t last = 0; // the last sample queued
};
