/*
 * Counts references and live objects, and holds the pool that takes over autoreleased references.
 * An object is born with one reference; autorelease() adds no reference but leaves an existing one
 * for drain() to release, so a caller that keeps the object must retain it first.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/core/AutoreleasePool.h"

namespace engine::core {

namespace {
std::size_t g_liveObjects = 0;
}

Ref::Ref() {
    ++g_liveObjects;
}

Ref::~Ref() {
    --g_liveObjects;
}

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

std::size_t Ref::liveObjects() {
    return g_liveObjects;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        // Swapping the list out lets destructors add to objects_ without disturbing this loop; the
        // outer loop then drains what they added.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* o : batch)
            o->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine::core
