#pragma once
// One node of the debug menu's tree: a path segment with its children in creation order, and, on the node
// that ends an entry's path, the entry's command or switch.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debug/DebugMenuRegistry.h"

namespace bb {

struct DebugMenuItem {
  std::string Name;
  DebugMenuItem* Parent = nullptr;  // nullptr for the root
  std::vector<std::unique_ptr<DebugMenuItem>> Children;
  std::shared_ptr<DebugCommand> command;
  // Intermediate nodes carry the descriptor of the entry that created them; generated values carry none.
  std::optional<DebugMenuAttribute> Attribute;
  std::shared_ptr<DebugSwitch> field;

  DebugMenuItem& AddChild(std::string name) {
    auto child = std::make_unique<DebugMenuItem>();
    child->Name = std::move(name);
    child->Parent = this;
    Children.push_back(std::move(child));
    return *Children.back();
  }
  // The last child of that name (the last one wins when several match), or nullptr.
  DebugMenuItem* FindChild(const std::string& name) const {
    DebugMenuItem* found = nullptr;
    for (const auto& child : Children)
      if (child->Name == name) found = child.get();
    return found;
  }
  const std::vector<DebugParameter>& Parameters() const {
    static const std::vector<DebugParameter> none;
    return command ? command->parameters : none;
  }
};

}  // namespace bb
