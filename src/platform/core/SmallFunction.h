#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace dh {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

// A move-only callable that keeps its target inline when it fits in `Capacity` bytes, so
// pooled owners (tweens) can take a lambda without touching the heap. A larger target still
// works but costs one allocation when it is stored (never when it is called).
template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  SmallFunction(F&& f) {
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (f == nullptr) return;
    } else if constexpr (!std::is_empty_v<D> && requires(const D& d) { d == nullptr; }) {
      if (f == nullptr) return;  // an empty std::function stays empty here too
    }
    if constexpr (kInline<D>) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
      ops_ = &kHeapOps<D>;
    }
  }
  SmallFunction(SmallFunction&& other) noexcept { TakeFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Calling an empty SmallFunction is a bug.
  R operator()(Args... args) const {
    return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }
  void Reset() {
    if (ops_) ops_->destroy(buffer_);
    ops_ = nullptr;
  }
  // True when the target lives in the inline buffer (no heap).
  bool IsInline() const { return ops_ && ops_->isInline; }

  template <class F>
  static constexpr bool kInline =
      sizeof(F) <= Capacity &&
      alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

 private:
  struct Ops {
    R (*invoke)(void* target, Args&&... args);
    void (*relocate)(void* to, void* from) noexcept;
    void (*destroy)(void* target) noexcept;
    bool isInline;
  };

  template <class F>
  static constexpr Ops kInlineOps{
      [](void* t, Args&&... a) -> R { return (*static_cast<F*>(t))(std::forward<Args>(a)...); },
      [](void* to, void* from) noexcept {
        ::new (to) F(std::move(*static_cast<F*>(from)));
        static_cast<F*>(from)->~F();
      },
      [](void* t) noexcept { static_cast<F*>(t)->~F(); }, true};

  template <class F>
  static constexpr Ops kHeapOps{
      [](void* t, Args&&... a) -> R { return (**static_cast<F**>(t))(std::forward<Args>(a)...); },
      [](void* to, void* from) noexcept { *static_cast<F**>(to) = *static_cast<F**>(from); },
      [](void* t) noexcept { delete *static_cast<F**>(t); }, false};

  void TakeFrom(SmallFunction& other) noexcept {
    if (!other.ops_) return;
    other.ops_->relocate(buffer_, other.buffer_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }

  // The table pointer first: a call touches it and the start of the buffer together.
  const Ops* ops_ = nullptr;
  alignas(std::max_align_t) unsigned char buffer_[Capacity];
};

}  // namespace dh
