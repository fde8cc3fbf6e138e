#pragma once
// A part of the engine that plugs into the frame loop (drawing, physics, the room client, tweens, ImGui).
// The core calls the hooks in this order each frame; see Application.h for the whole frame.
union SDL_Event;
struct SDL_Renderer;

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Every SDL event of the frame, before anything else runs. Return true to consume it (later systems
  // do not see it).
  virtual bool OnEvent(const SDL_Event&) { return false; }
  // Before the components' first start point of the frame (input state for this frame is ready here).
  virtual void OnFrameBegin() {}
  // After the components' FixedUpdate, once per fixed step (physics steps its world here).
  virtual void OnFixedStep() {}
  // Once a frame, after the fixed steps and just before every system's OnDispatch: a server that runs
  // inside the process (the embedded room server) handles what its clients sent, so its answers are there
  // for the room client's dispatch of the same frame.
  virtual void OnServerTurn() {}
  // Between the fixed steps and Update (room-service callbacks and remote calls).
  virtual void OnDispatch() {}
  virtual void OnLateUpdate() {}
  virtual void OnTweens() {}
  // The drawing hooks get a null renderer when nothing is drawn this frame (no window, or a frame of an
  // invisible window that nobody reads): they still do any work the frame's logic relies on (UI layout).
  virtual void OnDrawWorld(SDL_Renderer*) {}
  virtual void OnDrawUi(SDL_Renderer*) {}
  virtual void OnDrawOverlay(SDL_Renderer*) {}
  // After present and the end-of-frame waits, before pending destruction and scene loads.
  virtual void OnFrameEnd() {}
  // Lower runs first within each hook.
  virtual int Order() const { return 0; }
};

}  // namespace engine
