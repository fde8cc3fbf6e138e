/*
 * Keeps Box2D fixtures in step with a component's fields. OnEnable only registers the collider;
 * Sync later calls Attach, which picks a body, has CreateShapes add the fixtures and stores the
 * Signature they were built from. When the Signature later differs, Sync detaches and attaches
 * again. Detach does nothing on a second call, so disabling and then destroying is fine.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
}

// Copies settings only. The copy starts unattached with id 0, because two colliders listing the
// same fixtures would both destroy them.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger(other.isTrigger),
      offset(other.offset),
      friction(other.friction),
      bounciness(other.bounciness),
      density(other.density) {}

Collider2D::~Collider2D() {
  // Normally gone by OnDestroy; a collider destroyed without its hooks must not leave fixtures behind.
  if (attached_ && PhysicsWorld::HasCurrent()) Detach();
  // OnDestroy sets the id to 0, so a collider that went through it is not unregistered twice.
  if (id_ != 0 && PhysicsWorld::HasCurrent()) PhysicsWorld::Current().Unregister(this);
}

Collider2D* Collider2D::FromFixture(const b2Fixture* fixture) {
  return fixture ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

b2Filter Collider2D::Filter() const {
  // Box2D filters have 16 category bits: layers 16..31 collide as layers 0..15 do.
  int layer = gameObject().layer & 15;
  b2Filter filter;
  // Layer 20 becomes 4, so its category is 1 << 4 = 16 and its mask is the low half of row 4.
  filter.categoryBits = static_cast<uint16>(1u << layer);
  filter.maskBits = static_cast<uint16>(Physics2D::GetLayerCollisionMask(layer) & 0xFFFFu);
  return filter;
}

b2Fixture* Collider2D::AddFixture(b2Body& body, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = density;
  def.friction = friction;
  def.restitution = bounciness;
  def.isSensor = isTrigger;
  def.filter = Filter();
  // The way back for FromFixture, which casts this number to a collider again.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  b2Fixture* fixture = body.CreateFixture(&def);
  fixtures_.push_back(fixture);
  return fixture;
}

void Collider2D::Attach() {
  if (attached_) return;
  PhysicsWorld& world = PhysicsWorld::Current();
  // The id survives disabling and rebuilding, so the ordering of query results stays stable.
  if (id_ == 0) id_ = world.NextColliderId();
  world.Register(this);

  Rigidbody2D* rigidbody = gameObject().GetComponentInParent<Rigidbody2D>();
  // A Rigidbody2D with no body yet that is inactive or detaching cannot be joined, so the collider
  // falls back to a static body of its own.
  if (rigidbody && !rigidbody->body_ && (rigidbody->detaching_ || !rigidbody->isActiveAndEnabled())) rigidbody = nullptr;
  const Transform& own = transform();
  const Vec3 scale3 = own.lossyScale();
  // Absolute values keep extents positive on mirrored objects, such as one with x scale -1.
  const Vec2 scale{std::fabs(scale3.x), std::fabs(scale3.y)};
  b2Transform local;
  local.SetIdentity();
  b2Body* body = nullptr;
  if (rigidbody && !rigidbody->detaching_) {
    // The collider may be synced before its Rigidbody2D has a body, so the body is requested
    // before body_ is read.
    rigidbody->CreateBody();
    body = rigidbody->body_;
    rigidbody_ = rigidbody;
    // Place this object in the body's frame.
    const Transform& root = rigidbody->transform();
    Vec2 delta = own.position().xy() - root.position().xy();
    float rootAngle = root.rotation() * DegreesToRadians;
    b2Rot inverse(-rootAngle);
    // Undoes the root's rotation: with the root turned 90 degrees, a child 1 unit above it in the
    // world lands at (1, 0) in the body's frame.
    local.p = b2Mul(inverse, b2Vec2(delta.x, delta.y));
    local.q.Set((own.rotation() - root.rotation()) * DegreesToRadians);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    ownBodyPosition_ = own.position();
    ownBodyRotation_ = own.rotation();
    def.position.Set(ownBodyPosition_.x, ownBodyPosition_.y);
    def.angle = ownBodyRotation_ * DegreesToRadians;
    ownBody_ = world.world().CreateBody(&def);
    body = ownBody_;
  }
  CreateShapes(*body, local, scale);
  builtFrom_ = Signature();
  attached_ = true;
}

void Collider2D::Detach() {
  if (!attached_) return;
  attached_ = false;
  b2Body* body = ownBody_ ? ownBody_ : (rigidbody_ ? rigidbody_->body_ : nullptr);
  if (body) {
    // Box2D frees fixtures along with their body, so when the body is already gone the pointers
    // are only dropped below.
    for (b2Fixture* fixture : fixtures_) body->DestroyFixture(fixture);
  }
  fixtures_.clear();
  if (ownBody_) PhysicsWorld::Current().world().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  rigidbody_ = nullptr;
  PhysicsWorld::Current().EndContactsOf(this);
}

void Collider2D::MoveOwnBody() {
  if (!ownBody_) return;
  Vec3 position = transform().position();
  float rotation = transform().rotation();
  // Skips SetTransform for colliders that have not moved since the last call or the attach.
  if (position == ownBodyPosition_ && rotation == ownBodyRotation_) return;
  ownBodyPosition_ = position;
  ownBodyRotation_ = rotation;
  ownBody_->SetTransform(b2Vec2(position.x, position.y), rotation * DegreesToRadians);
}

void Collider2D::Refresh() {
  Detach();
  if (isActiveAndEnabled() && !destroyed()) Attach();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  for (const b2Fixture* fixture : fixtures_) {
    if (fixture->TestPoint(b2Vec2(point.x, point.y))) return true;
  }
  return false;
}

// Derived classes append their own fields to this list. Scale enters as absolute values, so
// mirroring an object does not cause a rebuild.
std::vector<float> Collider2D::Signature() const {
  Vec3 scale = transform().lossyScale();
  return {isTrigger ? 1.0f : 0.0f, offset.x, offset.y, friction, bounciness, density,
          static_cast<float>(gameObject().layer), std::fabs(scale.x), std::fabs(scale.y)};
}

void Collider2D::Sync() {
  if (!isActiveAndEnabled() || destroyed()) return;
  if (!attached_) {
    Attach();
  } else if (Signature() != builtFrom_) {
    Detach();
    Attach();
  }
}

void Collider2D::OnEnable() {
  // Built at the next step or query, so fields set right after AddComponent count.
  PhysicsWorld& world = PhysicsWorld::Current();
  if (id_ == 0) id_ = world.NextColliderId();
  world.Register(this);
}

void Collider2D::OnDisable() { Detach(); }

void Collider2D::OnDestroy() {
  Detach();
  if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().Unregister(this);
  // Tells the destructor that unregistering is done; enabling again would take a new id.
  id_ = 0;
}

}  // namespace engine
