#pragma once
// A list of listeners: AddListener gives an id for RemoveListener; Invoke calls them in the order added
// (a listener may remove itself or others while being called).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto& entry : listeners_)
      if (entry.first == id) entry.second = nullptr;
  }
  void RemoveAllListeners() {
    for (auto& entry : listeners_) entry.second = nullptr;
  }
  void Invoke(Args... args) {
    auto current = listeners_;
    for (auto& entry : current) {
      bool stillThere = false;
      for (auto& live : listeners_)
        if (live.first == entry.first && live.second) stillThere = true;
      if (stillThere && entry.second) entry.second(args...);
    }
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (auto& entry : listeners_)
      if (entry.second) ++n;
    return n;
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
