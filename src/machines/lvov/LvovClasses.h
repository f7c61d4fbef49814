#pragma once
class ObjectFactory;

// Registers the Lvov's own classes with the object factory.
void registerLvovClasses(ObjectFactory& factory);
