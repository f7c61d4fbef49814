#pragma once
class ObjectFactory;

// Registers the UT-88's own classes with the object factory.
void registerUt88Classes(ObjectFactory& factory);
