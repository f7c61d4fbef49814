#include "core/StopRequest.h"

#include <csignal>

namespace {
// The one type a signal handler may write.
volatile std::sig_atomic_t stopFlag = 0;
} // namespace

void requestStop()
{
    stopFlag = 1;
}

bool stopRequested()
{
    return stopFlag != 0;
}

void clearStopRequest()
{
    stopFlag = 0;
}
