#include "core/Platform.h"

Platform::Platform(const std::string& configFileName, const std::string& name)
{
    setName(name);
}

Platform::~Platform()
{
    for (EmuObject* child : children)
        delete child;
}

void Platform::init()
{
    for (EmuObject* child : children)
        child->init();
}

void Platform::reset()
{
    for (EmuObject* child : children)
        child->reset();
}

void Platform::draw() {}

void Platform::showDebugger() {}
