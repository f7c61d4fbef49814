#pragma once
// The shared readings of property values that every setProperty uses:
// booleans are exactly "yes" or "no", enumerations exactly their words, and
// objects are looked up by name and checked to be of the class the property needs.
#include <string>

#include "core/EmuObject.h"
#include "core/PropertyValue.h"

// True when the value is "yes" or "no"; the answer goes to out.
bool parseYesNo(const PropertyValue& value, bool& out);
const char* yesNo(bool value);

// The index of the value's text among words, or -1 when it is none of them.
template <size_t N>
int parseEnum(const PropertyValue& value, const char* const (&words)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (value.asString() == words[i])
            return static_cast<int>(i);
    return -1;
}

// The object named by the value when it is of class T; null otherwise, so a
// name that finds an object of another class counts as not found.
template <class T>
T* findObjectAs(const PropertyValue& value)
{
    return dynamic_cast<T*>(findEmuObject(value.asString()));
}

// The one way a property borrows the object it names: target becomes the
// object when it is of class T, and the answer is true. A name that finds
// nothing, or an object of another class, answers false and leaves target as
// it was, so the reader reports the failed assignment with its file and line
// instead of the machine running on with a null it will not explain.
template <class T>
bool borrowObject(const PropertyValue& value, T*& target)
{
    T* found = findObjectAs<T>(value);
    if (!found)
        return false;
    target = found;
    return true;
}
