#pragma once
class ObjectFactory;

// Registers the classes of the Specialist, the Specialist-MX and the Eureka.
void registerSpecClasses(ObjectFactory& factory);
