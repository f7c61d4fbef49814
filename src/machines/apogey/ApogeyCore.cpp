/*
 * Passes the INTE level straight to the renderer as its font bank choice.
 */
#include "machines/apogey/ApogeyCore.h"

#include "devices/Crt8275Renderer.h"

void ApogeyCore::inte(bool on)
{
    if (crtRenderer)
        crtRenderer->setFontBank(on);
}
