/*
 * Ties Input to the frame: the screen size is refreshed at the beginning, so finger scaling
 * follows a resize.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {

bool InputSystem::OnEvent(const SDL_Event& event) {
  Input::HandleEvent(event);
  return false;
}

void InputSystem::OnFrameBegin() { Input::SetScreenSize(Screen::width(), Screen::height()); }

void InputSystem::OnFrameEnd() { Input::EndFrame(); }

}  // namespace engine
