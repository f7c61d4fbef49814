#pragma once
class ObjectFactory;

// Registers the Partner's own classes with the object factory.
void registerPartnerClasses(ObjectFactory& factory);
