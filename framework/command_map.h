// Command routing by id: every command is a number, and each object that handles commands keeps
// one id -> handler table.
#pragma once

#include <functional>
#include <unordered_map>

namespace quno::fw {

class CommandMap {
 public:
  using Handler = std::function<void()>;

  void on(int id, Handler handler) { handlers_[id] = std::move(handler); }
  bool handles(int id) const { return handlers_.count(id) != 0; }

  // Runs the handler of id; false when there is none.
  bool dispatch(int id) const {
    const auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    it->second();
    return true;
  }

 private:
  std::unordered_map<int, Handler> handlers_;
};

// Something that takes part in command routing (view, frame, application).
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual const CommandMap& commands() const = 0;
};

}  // namespace quno::fw
