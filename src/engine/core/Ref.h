#pragma once
// A weak handle to a GameObject or a Component. It reads as empty once its object has been destroyed (at the
// end of the frame in which Destroy was called), so code holds other objects through Ref, never through raw
// pointers kept across frames.
#include <memory>

namespace engine {

// The life token every GameObject and Component carries; destroying the object releases it.
using LifeToken = std::shared_ptr<const bool>;

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: Ref<T> x = nullptr reads naturally
  Ref(T* target) { Reset(target); }  // NOLINT: converting from a live object is the common case
  Ref(T& target) { Reset(&target); }  // NOLINT
  template <typename U>
  Ref(const Ref<U>& other) : token_(other.Token()), target_(other.Unchecked()) {}  // NOLINT: upcast

  void Reset(T* target = nullptr) {
    target_ = target;
    token_ = target ? std::weak_ptr<const bool>(target->lifeToken()) : std::weak_ptr<const bool>();
  }

  T* get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

  const std::weak_ptr<const bool>& Token() const { return token_; }
  T* Unchecked() const { return target_; }

 private:
  std::weak_ptr<const bool> token_;
  T* target_ = nullptr;
};

}  // namespace engine
