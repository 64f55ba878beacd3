// The parts of a sequence or spawn: held with a reference each, copied part by part.
#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace engine::actions {

using Parts = std::vector<core::RefPtr<FiniteTimeAction>>;

// The given actions without the null ones, which stand for steps left out.
inline Parts partsOf(const std::vector<FiniteTimeAction*>& actions) {
    Parts parts;
    for (FiniteTimeAction* a : actions)
        if (a) parts.emplace_back(a);
    return parts;
}

inline std::vector<FiniteTimeAction*> clonesOf(const Parts& parts) {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& p : parts)
        copies.push_back(p->clone());
    return copies;
}

}  // namespace engine::actions
