/*
 * Renders when vertical retrace starts and shows the result separately in draw(), both through the
 * one borrowed renderer.
 */
#include "machines/rkfamily/RkFamilyCore.h"

#include "core/PropertyParsers.h"
#include "devices/Crt8275Renderer.h"
#include "devices/CrtRenderer.h"

template <class Renderer>
bool RkFamilyCore<Renderer>::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

template <class Renderer>
void RkFamilyCore<Renderer>::vrtc(bool active)
{
    // The controller has decoded the last displayed row when retrace begins.
    if (active && crtRenderer)
        crtRenderer->renderFrame();
}

template <class Renderer>
void RkFamilyCore<Renderer>::draw()
{
    show(crtRenderer);
}

// The member bodies are visible only here, so a core with another renderer class needs an
// instantiation here and an extern declaration in the header.
template class RkFamilyCore<CrtRenderer>;
template class RkFamilyCore<Crt8275Renderer>;
