#pragma once
class ObjectFactory;

// Registers the creatable classes of this subsystem with the object factory.
void registerBusClasses(ObjectFactory& factory);
