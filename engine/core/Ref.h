// Intrusive reference counting for every engine object that the scene graph, the action
// manager or the caches share. Main thread only: counts are not atomic.
#pragma once

#include <cstddef>
#include <utility>

namespace engine::core {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool, which releases it at the end of the
    // frame. Returns this, so that create functions can end with `return obj->autorelease();`.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Objects alive right now, across all types; the leak tests read it.
    static std::size_t liveObjects();

  protected:
    Ref();

  private:
    unsigned refCount_ = 1;
};

// Owning pointer: retains on copy-in, releases on destruction.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose, like a raw owner
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT: lets a RefPtr pass where a T* is expected

  private:
    T* p_ = nullptr;
};

// The tail of every create function: a failed init releases the half-built object and gives
// null, a good one is handed to the autorelease pool.
//     auto* node = new Sprite();
//     return core::autoreleasedOrNull(node, node->initWithFile(name));
template <typename T>
T* autoreleasedOrNull(T* object, bool initialised) {
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine::core
