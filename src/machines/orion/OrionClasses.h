#pragma once
class ObjectFactory;

// Registers the Orion-128's own classes with the object factory.
void registerOrionClasses(ObjectFactory& factory);
