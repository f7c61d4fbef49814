#pragma once
class ObjectFactory;

// Registers the PK8000's own classes with the object factory.
void registerPk8000Classes(ObjectFactory& factory);
