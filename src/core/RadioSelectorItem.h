#pragma once
// One choice of a settings radio selector. selected tells whether the bound
// property had exactly this value when the item was added; it is never updated.
#include <string>

struct RadioSelectorItem {
    std::string value;
    std::string caption;
    bool selected = false;
};
