/*
 * Hooks three points of the frame. The output size is read at the beginning, the world is drawn in
 * the middle, and the text cache is told when the frame is over.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextRenderer.h"

namespace engine {

void RenderSystem::OnFrameBegin() {
  if (!Application::HasCurrent()) return;
  if (SDL_Renderer* renderer = Application::Current().renderer()) {
    int w = 0;
    int h = 0;
    // A failed query leaves the previous size in place.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) Screen::SetSize(w, h);
  }
}

void RenderSystem::OnDrawWorld(SDL_Renderer* renderer) {
  if (!renderer) return;
  Camera* camera = Camera::main();
  // Without a main camera nothing is cleared or drawn here.
  if (!camera) return;
  SDL_Color bg = camera->backgroundColor.ToSdl();
  SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(renderer);
  for (Renderer* r : Renderer::Sorted()) r->Render(renderer, *camera);
}

void RenderSystem::OnFrameEnd() { TextRenderer::EndFrame(); }

}  // namespace engine
