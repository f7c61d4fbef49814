#pragma once
// The per-machine glue every machine's core derives from: the video chips
// report their retrace signals here, the processor its interrupt-enable
// output, the port wiring the tape-output level, and draw() hands the
// machine's frame to its window once per host frame.
#include "core/EmuObject.h"

class CrtRenderer;
class EmuWindow;

class PlatformCore : public EmuObject {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    // A core that does something on hrtc overrides it without calling this
    // one, which notes that nobody listens: a raster may then step a whole
    // character row at a time instead of every scan line. A core that needs
    // the lines only at times calls it while it does not, and listenToHrtc
    // once it does: the lines come again from the end of the row under way.
    virtual void hrtc(bool active, int lineCounter) { hrtcHeard = false; }
    bool hearsHrtc() const { return hrtcHeard; }
    virtual void vrtc(bool active) {}
    virtual void inte(bool on) {}
    virtual void setTapeOut(bool level) { tapeOut = level; }
    virtual bool getTapeOut() { return tapeOut; }
    virtual void draw() {}

    EmuWindow* getWindow() const { return window; }

protected:
    // The draw of a machine whose renderer has its frames ready (built at the
    // retrace or as the beam runs): the last one goes to the window. Without
    // a renderer or a window nothing is drawn.
    void show(CrtRenderer* renderer);

    void listenToHrtc() { hrtcHeard = true; }

    EmuWindow* window = nullptr; // not owned
    bool tapeOut = false;

private:
    bool hrtcHeard = true; // until the first hrtc reaches the default above
};
