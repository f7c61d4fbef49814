#pragma once
// Every sample queued since the sound ring was started, in order (up to the
// ring's two and a half buffers before the oldest are overwritten).
#include <cstdint>
#include <vector>

std::vector<int16_t> queuedSamples();
