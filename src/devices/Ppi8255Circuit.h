#pragma once
// What is wired to the ports of an 8255: keyboards, tape, sound, paging and
// storage adapters implement this. The chip calls a getter only for a port (or
// half of port C) programmed as input and a setter only for one programmed as
// output, except that a mode word hands zeros to every port and a bit
// set/reset of C hands over the whole latch. The defaults just remember the
// last value given, so an unwired port reads back what was written to it.
#include <cstdint>

#include "core/EmuObject.h"

class Ppi8255Circuit : public EmuObject {
public:
    virtual uint8_t getPortA() { return portA; }
    virtual uint8_t getPortB() { return portB; }
    virtual uint8_t getPortC() { return portC; }
    virtual void setPortA(uint8_t value) { portA = value; }
    virtual void setPortB(uint8_t value) { portB = value; }
    virtual void setPortC(uint8_t value) { portC = value; }
    virtual void setPortAMode(bool isInput) { (void)isInput; }
    virtual void setPortBMode(bool isInput) { (void)isInput; }
    virtual void setPortCLoMode(bool isInput) { (void)isInput; }
    virtual void setPortCHiMode(bool isInput) { (void)isInput; }

protected:
    uint8_t portA = 0; // last value given to setPortA
    uint8_t portB = 0; // last value given to setPortB
    uint8_t portC = 0; // last value given to setPortC
};
