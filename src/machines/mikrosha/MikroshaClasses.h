#pragma once
class ObjectFactory;

// Registers the Mikrosha's own classes with the object factory.
void registerMikroshaClasses(ObjectFactory& factory);
