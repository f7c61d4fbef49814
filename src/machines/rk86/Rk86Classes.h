#pragma once
class ObjectFactory;

// Registers the RK-86 family's creatable classes with the object factory.
void registerRk86Classes(ObjectFactory& factory);
