#pragma once
// The values of one configuration statement, written in a test as a list.
#include <initializer_list>

#include "core/PropertyValueList.h"

inline PropertyValueList valueList(std::initializer_list<const char*> texts)
{
    PropertyValueList values;
    for (const char* text : texts)
        values.addValue(text);
    return values;
}
