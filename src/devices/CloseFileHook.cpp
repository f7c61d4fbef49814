/*
 * Collects borrowed tape redirectors from properties and closes their files in turn when the hook
 * triggers and its guard passes.
 */
#include "devices/CloseFileHook.h"

#include "core/PropertyParsers.h"
#include "devices/TapeRedirector.h"

bool CloseFileHook::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // The base class looks first, so a name it accepts never reaches the test below.
    if (CpuHook::setProperty(propertyName, values))
        return true;
    if (propertyName == "addTapeRedirector") {
        TapeRedirector* redirector = nullptr;
        if (!borrowObject(values[0], redirector))
            return false;
        redirectors.push_back(redirector);
        return true;
    }
    return false;
}

bool CloseFileHook::trigger()
{
    if (guardPasses())
        for (TapeRedirector* redirector : redirectors)
            redirector->closeFile();
    return false;
}
