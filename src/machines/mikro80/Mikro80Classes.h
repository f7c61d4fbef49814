#pragma once
class ObjectFactory;

// Registers the Mikro-80's own classes with the object factory.
void registerMikro80Classes(ObjectFactory& factory);
