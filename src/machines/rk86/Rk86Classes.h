#pragma once
class ObjectFactory;

// Registers the RK-86's own classes with the object factory.
void registerRk86Classes(ObjectFactory& factory);
