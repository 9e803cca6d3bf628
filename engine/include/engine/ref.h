// Intrusive reference counting, the autorelease pool and the owning handle.
//
// Every engine object derives from Ref and starts with a count of 1. Static
// factories (create()) hand back an autoreleased object: the pool releases it
// once after the current frame, so whoever wants to keep it must retain it (a
// parent retains its children; RefPtr retains what it holds).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Schedules one release for the end of the current frame; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    Ref() = default;
    /// Public so that factories can delete an object whose init failed.
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
};

/// The objects waiting for their deferred release. The director drains it
/// after every frame; tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    /// Releases every object added since the last drain, once per add.
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Owning handle: retains what it holds, releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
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
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

/// The factory pattern of every node class: construct, run init(args...),
/// hand back an autoreleased object, or delete it and return null when init
/// fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
