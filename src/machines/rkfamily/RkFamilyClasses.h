#pragma once
class ObjectFactory;

// Registers the classes that the RK-86 family's machines share.
void registerRkFamilyClasses(ObjectFactory& factory);
