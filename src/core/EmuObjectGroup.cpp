/*
 * Lets one statement configure several objects. The group's own properties are tried first, then
 * its members; a read falls back to the first member alone. These walks recurse through nested
 * groups and end only because addItem refuses loops.
 */
#include "core/EmuObjectGroup.h"

#include "core/PropertyParsers.h"

bool EmuObjectGroup::addItem(EmuObject* item)
{
    // With A already holding B, adding A to B walks from A to B and is refused; adding the same
    // member twice is accepted.
    if (leadsTo(item, this))
        return false;
    items.push_back(item);
    return true;
}

bool EmuObjectGroup::leadsTo(const EmuObject* from, const EmuObject* target)
{
    if (from == target)
        return true;
    auto* group = dynamic_cast<const EmuObjectGroup*>(from);
    if (!group)
        return false;
    for (const EmuObject* item : group->items)
        if (leadsTo(item, target))
            return true;
    return false;
}

bool EmuObjectGroup::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    // A refused "frequency" concerns the group itself and goes to no member.
    if (propertyName == "name" || propertyName == "frequency")
        return false;
    if (propertyName == "addItem") {
        EmuObject* item = nullptr;
        return borrowObject(values[0], item) && addItem(item);
    }
    // Starts true, so an empty group accepts any forwarded property. After a refusal, the members
    // before it keep the new value.
    bool accepted = true;
    for (EmuObject* item : items) {
        if (!accepted)
            break;
        accepted = item->setProperty(propertyName, values);
    }
    return accepted;
}

std::string EmuObjectGroup::getPropertyValue(const std::string& propertyName)
{
    // "name" is the group's own, even while it is still empty.
    std::string value = EmuObject::getPropertyValue(propertyName);
    if (!value.empty() || propertyName == "name")
        return value;
    return items.empty() ? std::string() : items.front()->getPropertyValue(propertyName);
}
