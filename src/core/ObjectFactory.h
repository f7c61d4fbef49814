#pragma once
// Turns the class name of a creation statement into an object. Each creatable
// class has one creator; each subsystem registers its own classes in its
// register...Classes function, which the factory's constructor calls.
#include <map>
#include <string>

#include "core/EmuObject.h"
#include "core/PropertyValueList.h"

using EmuObjectCreator = EmuObject* (*)(const PropertyValueList& params);

class ObjectFactory {
public:
    static ObjectFactory& instance();

    void registerClass(const std::string& className, EmuObjectCreator creator);
    EmuObject* create(const std::string& className, const PropertyValueList& params) const;
    bool isRegistered(const std::string& className) const { return creators.count(className) != 0; }

private:
    ObjectFactory();
    std::map<std::string, EmuObjectCreator> creators;
};

// A creator for a class built without parameters.
template <class T>
EmuObject* createWithoutParams(const PropertyValueList&)
{
    return new T;
}
