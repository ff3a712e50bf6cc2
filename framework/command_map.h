// Command routing by id: every command is a number, and each object that handles commands keeps
// one id -> handler table.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

namespace quno::fw {

class CommandMap {
 public:
  using Handler = std::function<void()>;
  // How a command shows in menus and on toolbars: whether it can be chosen now, and for a command
  // that switches something on and off, whether it is on.
  struct State {
    bool enabled = true;
    std::optional<bool> checked;
  };
  using Updater = std::function<State()>;

  void on(int id, Handler handler) { handlers_[id] = std::move(handler); }
  bool handles(int id) const { return handlers_.count(id) != 0; }
  // A command without an updater is always enabled while it is handled.
  void onUpdate(int id, Updater updater) { updaters_[id] = std::move(updater); }
  State state(int id) const {
    const auto it = updaters_.find(id);
    return it == updaters_.end() ? State{} : it->second();
  }

  // Runs the handler of id; false when there is none.
  bool dispatch(int id) const {
    const auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    it->second();
    return true;
  }

 private:
  std::unordered_map<int, Handler> handlers_;
  std::unordered_map<int, Updater> updaters_;
};

// Something that takes part in command routing (view, frame, application).
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual const CommandMap& commands() const = 0;
};

}  // namespace quno::fw
