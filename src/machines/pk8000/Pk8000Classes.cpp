/*
 * Makes the PK8000's classes known to the object factory, each under the name by which it is to be
 * created. All but the renderer go through the generic createWithoutParams. The renderer has a
 * creator of its own that checks the master clock first, so the emulation and its frequency must
 * be in place before a renderer is created.
 */
#include "machines/pk8000/Pk8000Classes.h"

#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/ObjectFactory.h"
#include "machines/pk8000/Pk8000ColBufSelector.h"
#include "machines/pk8000/Pk8000ColorSelector.h"
#include "machines/pk8000/Pk8000Core.h"
#include "machines/pk8000/Pk8000CpuWaits.h"
#include "machines/pk8000/Pk8000FdcStatusRegisters.h"
#include "machines/pk8000/Pk8000FddControlRegister.h"
#include "machines/pk8000/Pk8000FileLoader.h"
#include "machines/pk8000/Pk8000GrBufSelector.h"
#include "machines/pk8000/Pk8000InputRegister.h"
#include "machines/pk8000/Pk8000KbdLayout.h"
#include "machines/pk8000/Pk8000Keyboard.h"
#include "machines/pk8000/Pk8000Mode1ColorMem.h"
#include "machines/pk8000/Pk8000Ppi8255Circuit1.h"
#include "machines/pk8000/Pk8000Ppi8255Circuit2.h"
#include "machines/pk8000/Pk8000Renderer.h"
#include "machines/pk8000/Pk8000SymGenBufSelector.h"
#include "machines/pk8000/Pk8000TxtBufSelector.h"

namespace {

// The beam's positions are whole master ticks apart only on a master clock
// that is a multiple of the 5 MHz pixel clock.
EmuObject* createPk8000Renderer(const PropertyValueList&)
{
    // With no emulation the frequency counts as 0, which the test below refuses like any other
    // unusable clock.
    const int64_t master = theEmulation ? theEmulation->getFrequency() : 0;
    // A remainder would make a pixel last a fraction of a tick: at 20 MHz each takes 4 ticks,
    // while 18 MHz would need 3.6 and is refused.
    if (master <= 0 || master % Pk8000Renderer::pixelClock != 0) {
        logStream << "Pk8000Renderer: the master clock (emulation.frequency, " + std::to_string(master) +
                         " Hz) must be a multiple of 5 MHz\n";
        // Null means that no renderer was made; the log line above gives the frequency that was
        // found.
        return nullptr;
    }
    return new Pk8000Renderer;
}

} // namespace

void registerPk8000Classes(ObjectFactory& factory)
{
    // This entry needs the checking creator: with createWithoutParams the clock test would be
    // skipped and beam positions could fall between ticks.
    factory.registerClass("Pk8000Renderer", createPk8000Renderer);
    factory.registerClass("Pk8000Core", createWithoutParams<Pk8000Core>);
    factory.registerClass("Pk8000Ppi8255Circuit2", createWithoutParams<Pk8000Ppi8255Circuit2>);
    factory.registerClass("Pk8000ColorSelector", createWithoutParams<Pk8000ColorSelector>);
    factory.registerClass("Pk8000TxtBufSelector", createWithoutParams<Pk8000TxtBufSelector>);
    factory.registerClass("Pk8000SymGenBufSelector", createWithoutParams<Pk8000SymGenBufSelector>);
    factory.registerClass("Pk8000GrBufSelector", createWithoutParams<Pk8000GrBufSelector>);
    factory.registerClass("Pk8000ColBufSelector", createWithoutParams<Pk8000ColBufSelector>);
    factory.registerClass("Pk8000Mode1ColorMem", createWithoutParams<Pk8000Mode1ColorMem>);
    factory.registerClass("Pk8000Ppi8255Circuit1", createWithoutParams<Pk8000Ppi8255Circuit1>);
    factory.registerClass("Pk8000Keyboard", createWithoutParams<Pk8000Keyboard>);
    factory.registerClass("Pk8000KbdLayout", createWithoutParams<Pk8000KbdLayout>);
    factory.registerClass("Pk8000InputRegister", createWithoutParams<Pk8000InputRegister>);
    factory.registerClass("Pk8000CpuWaits", createWithoutParams<Pk8000CpuWaits>);
    factory.registerClass("Pk8000FddControlRegister", createWithoutParams<Pk8000FddControlRegister>);
    factory.registerClass("Pk8000FdcStatusRegisters", createWithoutParams<Pk8000FdcStatusRegisters>);
    factory.registerClass("Pk8000FileLoader", createWithoutParams<Pk8000FileLoader>);
}
