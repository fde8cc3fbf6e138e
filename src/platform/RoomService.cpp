/*
 * Keeps the function that supplies the game's room connection, so callers get nullptr until one is
 * installed.
 */
#include "platform/RoomService.h"

namespace net {
namespace {

RoomService* (*mainRoomServiceProvider)() = nullptr;

}  // namespace

RoomService* MainRoomService() { return mainRoomServiceProvider ? mainRoomServiceProvider() : nullptr; }

void SetMainRoomServiceProvider(RoomService* (*provider)()) { mainRoomServiceProvider = provider; }

}  // namespace net
