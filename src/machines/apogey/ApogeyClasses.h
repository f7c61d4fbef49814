#pragma once
class ObjectFactory;

// Registers the Apogey's own classes with the object factory.
void registerApogeyClasses(ObjectFactory& factory);
