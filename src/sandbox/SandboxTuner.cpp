/*
 * Draws a window whose sliders write straight into the live character's fields. Start hands Draw
 * to the ImGui system as a callback, Update flips the window's visibility, and OnDestroy removes
 * it by the handle in window_. Character, movement and look are looked up afresh through the match
 * on each draw, because a respawn replaces the object. Move speed and jump force are edited in the
 * look first and then copied to the movement by ApplyLook.
 */
#include "sandbox/SandboxTuner.h"

#include <imgui.h>

#include "engine/imgui/ImGuiSystem.h"
#include "engine/input/Input.h"

namespace shooter {
namespace {

// Also the key for IsShown and SetShown, so AddWindow, the F1 toggle and Begin must use the same
// string.
constexpr const char* WindowName = "Feel";

}  // namespace

void SandboxTuner::Start() {
  engine::ImGuiSystem* imgui = engine::ImGuiSystem::Instance();
  if (!imgui) return;
  engine::Ref<SandboxTuner> self(this);
  window_ = imgui->AddWindow(WindowName, [self] {
    if (self) self->Draw();
  }, shownAtStart);
}

void SandboxTuner::Update() {
  engine::ImGuiSystem* imgui = engine::ImGuiSystem::Instance();
  if (imgui && window_ && engine::Input::GetKeyDown(SDL_SCANCODE_F1))
    imgui->SetShown(WindowName, !imgui->IsShown(WindowName));
}

void SandboxTuner::OnDestroy() {
  if (engine::ImGuiSystem* imgui = engine::ImGuiSystem::Instance(); imgui && window_) imgui->RemoveWindow(window_);
  // Zero means no window, the state Update tests before it reacts to the key.
  window_ = 0;
}

bb::PlayerController* SandboxTuner::hero() const {
  engine::GameObject* character = match ? match->character() : nullptr;
  return character ? character->GetComponent<bb::PlayerController>() : nullptr;
}

CharacterMovement* SandboxTuner::movement() const {
  bb::PlayerController* h = hero();
  return h ? h->GetComponent<CharacterMovement>() : nullptr;
}

// The pointer leads into the character's own list, so a slider edit stays there; don't keep it
// beyond the current call.
CharacterData* SandboxTuner::TunedLook() const {
  bb::PlayerController* h = hero();
  if (!h) return nullptr;
  for (auto& look : h->characters)
    if (look.data.heroType == h->currentHeroType) return &look.data;
  return nullptr;
}

void SandboxTuner::ApplyLook() {
  CharacterData* look = TunedLook();
  CharacterMovement* m = movement();
  if (!look || !m) return;
  m->moveSpeed = look->moveSpeed;
  m->jumpForce = look->jumpForce;
}

void SandboxTuner::Draw() {
  CharacterMovement* m = movement();
  bb::PlayerController* h = hero();
  if (!m || !h) return;
  ImGui::SetNextWindowPos(ImVec2(12, 70), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(330, 0), ImGuiCond_FirstUseEver);
  // ImGui wants End after Begin even when Begin returns false for a collapsed window.
  if (!ImGui::Begin(WindowName)) {
    ImGui::End();
    return;
  }
  engine::Vec2 v = m->velocity();
  ImGui::Text("speed %.2f, %.2f m/s", v.x, v.y);
  // "coyote" is shown when the feet have left the ground but grounded() still holds.
  ImGui::Text("ground %s  normal %.2f, %.2f", m->touchingGround() ? "yes" : (m->grounded() ? "coyote" : "no"),
              m->groundNormal().x, m->groundNormal().y);
  ImGui::Text("fuel %.2f s  digs %d  shots %d", h->jetpackCurrentFuel, h->digs, h->shots);
  ImGui::Text("hp %d / %d  shield %d", h->hp(), h->maxHealth(), h->shield);
  CharacterData* look = TunedLook();
  if (look) ImGui::Text("%s: max health %d", look->name.c_str(), look->maxHealth);
  // Gathers the results of both look sliders, which return true when the value was changed, so
  // ApplyLook runs once, after the sections.
  bool lookChanged = false;
  if (ImGui::CollapsingHeader("Walking", ImGuiTreeNodeFlags_DefaultOpen)) {
    if (look) lookChanged |= ImGui::SliderFloat("move speed", &look->moveSpeed, 1, 15);
    ImGui::SliderFloat("ground accel", &m->groundAcceleration, 5, 200);
    ImGui::SliderFloat("air accel", &m->airAcceleration, 0, 120);
    ImGui::SliderFloat("max slope", &m->maxSlopeDegrees, 10, 80);
    ImGui::SliderFloat("ground stick", &m->groundStickSpeed, 0, 5);
  }
  if (ImGui::CollapsingHeader("Jumping", ImGuiTreeNodeFlags_DefaultOpen)) {
    if (look) lookChanged |= ImGui::SliderFloat("jump force", &look->jumpForce, 2, 25);
    ImGui::SliderFloat("gravity scale", &m->gravityScale, 0.5f, 6);
    ImGui::SliderFloat("fall multiplier", &m->fallGravityMultiplier, 1, 3);
    ImGui::SliderFloat("max fall", &m->maxFallSpeed, 5, 40);
    ImGui::SliderFloat("coyote (s)", &m->coyoteSeconds, 0, 0.3f);
  }
  if (ImGui::CollapsingHeader("Jump pack", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::SliderFloat("thrust", &m->jumpPackAcceleration, 0, 100);
    ImGui::SliderFloat("max rise", &m->jumpPackMaxRiseSpeed, 1, 20);
    ImGui::SliderFloat("fuel (s)", &h->jetpackFuelCapacity, 0.5f, 10);
    ImGui::SliderFloat("refill delay (s)", &h->jetpackReloadDelay, 0, 8);
  }
  if (ImGui::CollapsingHeader("Digging")) ImGui::SliderFloat("dig every (s)", &h->digTreshold, 0.05f, 1);
  if (lookChanged) ApplyLook();
  ImGui::End();
}

}  // namespace shooter
