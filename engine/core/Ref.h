#pragma once
// Weak handles to scene objects and components. A handle reads as null once its target has
// been destroyed (at the end of the frame that asked for it), so no raw pointer to a scene
// object needs to outlive a frame.
#include <memory>

namespace vx {

struct LifeToken {
    bool alive = true;
};
using LifeTokenPtr = std::shared_ptr<LifeToken>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, LifeTokenPtr token) : target_(target), token_(std::move(token)) {}
    template <class U>
    Ref(const Ref<U>& o) : target_(o.target_), token_(o.token_) {}

    T* get() const { return token_ && token_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { target_ = nullptr; token_.reset(); }

private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    LifeTokenPtr token_;
};

}  // namespace vx
