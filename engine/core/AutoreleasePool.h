// The pool that owns the references handed over by autorelease() until the end of the frame.
// The director drains it after rendering; tests drain it by stepping a frame.
#pragma once

#include <vector>

namespace engine::core {

class Ref;

class AutoreleasePool {
  public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every pooled reference once. Objects autoreleased while draining (a destructor
    // that autoreleases) are released in the same call.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

}  // namespace engine::core
