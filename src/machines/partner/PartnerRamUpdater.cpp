/*
 * Each step asks the DMA controller for a group of cycles on one channel, then moves its own clock
 * on to the next group.
 */
#include "machines/partner/PartnerRamUpdater.h"

#include "core/PropertyParsers.h"
#include "devices/Dma8257.h"

bool PartnerRamUpdater::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "dma") {
        int newChannel = 0;
        // The channel is parsed into a local, so a bad number or controller name leaves the old
        // channel in force.
        if (!parseIntInRange(values[1], 0, Dma8257::numChannels - 1, newChannel) || !borrowObject(values[0], dma))
            return false;
        channel = newChannel;
        return true;
    }
    return false;
}

void PartnerRamUpdater::runStep()
{
    if (!dma) {
        clock = parkedClock;
        return;
    }
    dma->dmaRequests(channel, cyclesPerStep);
    clock += static_cast<uint64_t>(cyclesPerStep * clocksPerCycle) * static_cast<uint64_t>(clockDivider);
}
