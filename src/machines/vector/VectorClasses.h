#pragma once
class ObjectFactory;

// Registers the Vector-06C's classes with the object factory.
void registerVectorClasses(ObjectFactory& factory);
