// The parts of a sequence or spawn: held with a reference each, copied part by part. The first
// few live inside the action that holds them, so stepping thousands of sequences and spawns (a
// screen of wandering sprites) touches no list of parts apart from the actions themselves.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace engine::actions {

class Parts {
  public:
    struct Part {
        core::RefPtr<FiniteTimeAction> action;
        // For a spawn: started and not at its end yet.
        bool running = false;
    };

    // The given actions without the null ones, which stand for steps left out.
    explicit Parts(const std::vector<FiniteTimeAction*>& actions) {
        for (FiniteTimeAction* a : actions)
            if (a) {
                if (size_ < kInline)
                    inline_[size_] = {a};
                else
                    more_.push_back({a});
                ++size_;
            }
    }

    std::size_t size() const { return size_; }
    Part& operator[](std::size_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }
    const Part& operator[](std::size_t i) const {
        return i < kInline ? inline_[i] : more_[i - kInline];
    }

    // Fresh copies of the actions, in order.
    std::vector<FiniteTimeAction*> clones() const {
        std::vector<FiniteTimeAction*> copies;
        for (std::size_t i = 0; i < size_; ++i)
            copies.push_back((*this)[i].action->clone());
        return copies;
    }

  private:
    // Sequences and spawns of up to three steps are most of those the game runs.
    static constexpr std::size_t kInline = 3;
    std::array<Part, kInline> inline_;
    std::vector<Part> more_;
    std::size_t size_ = 0;
};

}  // namespace engine::actions
