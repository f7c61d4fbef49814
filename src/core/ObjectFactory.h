#pragma once
// Turns the class name of a creation statement into an object. Each creatable
// class has one creator; each subsystem registers its own classes in its
// register...Classes function, which the factory's constructor calls.
//
// A creator reads its parameters by index, in order, by these rules:
//  - a required integer: when params[i].isInt() is false (missing or not a
//    number) the creator returns null and builds nothing;
//  - an integer that is not required: params[i].asInt(), 0 when missing;
//  - a text: params[i].asString(), empty when missing;
//  - an object name: looked up when the statement is executed (findObjectAs<T>,
//    so an object of another class counts as not found);
//  - parameters beyond those are ignored.
#include <map>
#include <string>
#include <vector>

#include "core/EmuObject.h"
#include "core/PropertyValueList.h"

using EmuObjectCreator = EmuObject* (*)(const PropertyValueList& params);

class ObjectFactory {
public:
    static ObjectFactory& instance();

    void registerClass(const std::string& className, EmuObjectCreator creator);
    EmuObject* create(const std::string& className, const PropertyValueList& params) const;
    bool isRegistered(const std::string& className) const { return creators.count(className) != 0; }
    std::vector<std::string> classNames() const;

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
