#pragma once
// The values that one configuration statement assigns, in the order written.
// An index past the end yields an empty value, so callers read by index
// without checking the size first.
#include <memory>
#include <string>
#include <vector>

#include "core/PropertyValue.h"

class PropertyValueList {
public:
    PropertyValueList() = default;
    explicit PropertyValueList(const std::string& text) { addValue(text); }

    void addValue(const std::string& text) { items.push_back(std::make_unique<PropertyValue>(text)); }
    int size() const { return static_cast<int>(items.size()); }
    const PropertyValue& operator[](int index) const
    {
        return index >= 0 && index < size() ? *items[index] : emptyValue;
    }
    void clear() { items.clear(); }

private:
    std::vector<std::unique_ptr<PropertyValue>> items;
    PropertyValue emptyValue;
};
