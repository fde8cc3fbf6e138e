/*
 * Moves a character's state between its owner and the copies on other clients. On the owner, a
 * stream write captures the live fields and hands them to the encoder. On a copy, a read decodes
 * into held_, ApplyState turns that into a target and the public fields, and each physics step
 * then moves the copy toward the target. The discrete corrections place the character at once and
 * also set networkPos, so that the next step does not drag it back.
 */
#include "match/sync/CharacterSync.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "match/sync/SmoothDamp.h"

namespace bb {
namespace {

constexpr std::string_view kLog = "CharacterSync";

}  // namespace

void CharacterSync::Awake() { movement_ = GetComponent<shooter::Movement>(); }

bool CharacterSync::IsCopy() const {
  const shooter::Movement* movement = movement_.get();
  return movement != nullptr && !movement->isOwner;
}

void CharacterSync::SetHealth(int value) {
  // Compared before hp is overwritten and raised after, so listeners already read the new value.
  // Going from 100 to 80 raises the event; staying at 80 or rising does not.
  const bool lowered = value < hp;
  hp = value;
  if (lowered) onHealthLowered.Invoke();
}

CharacterState CharacterSync::CaptureState() const {
  CharacterState state;
  if (const shooter::Movement* movement = movement_.get()) {
    // A dead character has lost its body but still stands where it fell until it is destroyed; its
    // movement would read zero, which would send every copy to the map's origin for that last second.
    state.position = movement->hasRigidbody() ? movement->position() : transform().position().xy();
    state.velocity = movement->velocity();
  }
  state.aimPoint = mousePos.xy();
  state.moving = moving;
  state.isFalling = isFalling;
  state.xInput = xInput;
  state.jumpPressed = jumpPressed;
  state.facing = transform().localScale.x < 0 ? -1.0f : 1.0f;
  state.aimDirection = lastAimPos.xy();
  state.powerUpsPickedUp = powerUpsPickedUp;
  state.hp = hp;
  state.maxHealth = maxHealth;
  return state;
}

void CharacterSync::ApplyState(const CharacterState& state, double relayTime, double now) {
  networkPos = state.position;
  networkVelocity = state.velocity;
  if (shooter::Movement* movement = movement_.get()) movement->SetVelocity(state.velocity);
  nMousePos = {state.aimPoint.x, state.aimPoint.y, 0};
  moving = state.moving;
  isFalling = state.isFalling;
  xInput = state.xInput;
  jumpPressed = state.jumpPressed;
  transform().localScale.x = state.facing;
  nLastAimPos = {state.aimDirection.x, state.aimDirection.y, 0};
  powerUpsPickedUp = state.powerUpsPickedUp;
  SetHealth(state.hp);
  maxHealth = state.maxHealth;

  lag = static_cast<float>(std::fabs(now - relayTime));
  ++lagCounter;
  ++mouseLagCounter;
  // At 4 m/s and a lag of 0.1 s the target lies 0.4 m ahead of the received position.
  networkPos += state.velocity * lag;
  // Where the copy is shown differs from where the owner is; the aim point keeps its place relative to it.
  mousePos = {nMousePos.x - networkPos.x + transform().position().x, nMousePos.y, 0};
}

void CharacterSync::Follow(float deltaTime) {
  const engine::Vec3 start = transform().position();
  const engine::Vec3 offset = engine::Vec3{networkPos.x, networkPos.y, 0} - start;
  networkDistance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  // Between 0.1 m and 0.5 m the previous time constant stays, and it tightens one stage per step:
  // at 2 m, 0.2 s becomes 0.1 s now and 0.05 s on the next step. Only coming within 0.1 m loosens
  // it again.
  if (networkDistance < 0.1f) smoothTime = 0.2f;
  if (networkDistance > 0.5f && smoothTime > 0.1f) smoothTime = 0.1f;
  else if (networkDistance > 1.0f && smoothTime > 0.05f) smoothTime = 0.05f;

  engine::Vec2 next = SmoothDamp(start.xy(), networkPos, velocity, smoothTime, deltaTime);
  if (networkDistance > kSnapDistance) {
    if (developmentLog)
      engine::Log::Info(kLog, "FORCE distance: {} lag: {} lagCounter: {}", networkDistance, lag, lagCounter);
    lagCounter = 0;
    next = networkPos;
  }
  PlaceAt(next);
  // The aim point moves by the same amount as the copy, so the direction between them holds until
  // the next record.
  mousePos.x += next.x - start.x;
  mousePos.y += next.y - start.y;
}

void CharacterSync::ApplyShoot(engine::Vec3 aimPoint, engine::Vec2 position, engine::Vec2 sentVelocity) {
  PlaceAt(position);
  if (shooter::Movement* movement = movement_.get()) movement->SetVelocity(sentVelocity);
  networkPos = position;
  mousePos = aimPoint;
  nMousePos = aimPoint;
}

void CharacterSync::ApplyDeadZone(engine::Vec2 position) {
  PlaceAt(position);
  networkPos = position;
}

void CharacterSync::Teleport(engine::Vec3 newPos) {
  networkPos = newPos.xy();
  transform().SetPosition({newPos.x, newPos.y, 0});
}

void CharacterSync::PlaceAt(engine::Vec2 position) {
  const float z = transform().position().z;
  if (shooter::Movement* movement = movement_.get()) movement->SetPosition(position);
  transform().SetPosition({position.x, position.y, z});
}

void CharacterSync::FixedUpdate() {
  if (IsCopy()) Follow(engine::Time::fixedDeltaTime());
}

// Encode counts ticks and repeats, so it must run once for each record sent; an extra call would
// use up a repeat of a changed group.
void CharacterSync::OnStreamWrite(net::StreamWriter& stream) { stream.Send(encoder_.Encode(CaptureState())); }

void CharacterSync::OnStreamRead(net::StreamReader& stream) {
  const auto record = stream.Receive<std::string>();
  if (stream.failed()) return Refuse("the stream holds no character record");
  try {
    // Groups left out of the record keep their values from held_, which is why it stays apart from
    // the public fields: Follow shifts mousePos between records.
    DecodeCharacterState(record, held_);
  } catch (const RecordError& e) {
    return Refuse(e.what());
  }
  ApplyState(held_, stream.sentServerTime(), roomClock ? roomClock() : stream.sentServerTime());
}

void CharacterSync::Refuse(const std::string& why) {
  // A peer that sends one bad record usually sends many; the first says enough.
  if (refusedRecords_++ == 0)
    engine::Log::Warning(kLog, "\"{}\": refused a state record ({}); such records are dropped", gameObject().name, why);
}

}  // namespace bb
