#pragma once
// Listens to the room service's connection notifications for the menu: a disconnection raises
// RequestErrorPopupOnDisonnect, which the menu controller answers with the "Connection error" popup (unless
// the connection screen already shows). Nothing registers it with a service by default (see MetaManager).
#include <string_view>

#include "engine/ui/UiEvent.h"
#include "platform/RoomService.h"

namespace bb {

class ErrorListener : public net::RoomCallbacks {
 public:
  engine::UiEvent<> RequestErrorPopupOnDisonnect;

  void OnDisconnected(std::string_view /*reason*/) override { RequestErrorPopupOnDisonnect.Invoke(); }
};

}  // namespace bb
