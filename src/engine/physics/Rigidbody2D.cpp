/*
 * Ties a Box2D body to the life of its component: enabling builds the body from the transform's
 * pose, and disabling, destroying or deleting the component removes it. Settings are stored first
 * and pushed through ApplySettings, so they can be changed without a body and take effect when
 * CreateBody runs. Velocities and forces need a live body and are dropped without one. Angles are
 * degrees on the outside and radians in Box2D. Each pose setter moves the body, resets the
 * interpolation poses and writes the transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float RadiansToDegrees = 180.0f / 3.14159265358979f;

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  // Reached only by a value outside the enumerators.
  return b2_dynamicBody;
}
}  // namespace

// The body, the poses and the detaching flag keep their defaults: a copied body_ would have two
// components destroying one body. The copy builds its own when enabled.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Cloneable<Rigidbody2D>(other),
      gravityScale(other.gravityScale),
      linearDrag(other.linearDrag),
      angularDrag(other.angularDrag),
      interpolate(other.interpolate),
      bullet(other.bullet),
      type_(other.type_),
      constraints_(other.constraints_) {}

Rigidbody2D::~Rigidbody2D() {
  // The world may be gone before the component, and DestroyBody needs the current one.
  if (body_ && PhysicsWorld::HasCurrent()) DestroyBody();
}

void Rigidbody2D::CreateBody() {
  if (body_) return;
  PhysicsWorld& world = PhysicsWorld::Current();
  b2BodyDef def;
  def.type = ToBox2D(type_);
  Vec3 position = transform().position();
  float rotation = transform().rotation();
  def.position.Set(position.x, position.y);
  def.angle = rotation * DegreesToRadians;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world.world().CreateBody(&def);
  // All poses start equal, so the first interpolation has no older place to blend from.
  previousPosition_ = currentPosition_ = frozenAt_ = position.xy();
  previousRotation_ = currentRotation_ = rotation;
  writtenPosition_ = position;
  writtenRotation_ = rotation;
  ApplySettings();
  world.Register(this);
  // Colliders that were static until now (added before this body, or while it was disabled) join it.
  for (Collider2D* collider : gameObject().GetComponentsInChildren<Collider2D>()) {
    if (!collider->isActiveAndEnabled() || collider->rigidbody_ == this) continue;
    // A collider under a nested Rigidbody2D belongs to that one and is left alone.
    if (collider->gameObject().GetComponentInParent<Rigidbody2D>() != this) continue;
    collider->Detach();
    collider->Attach();
  }
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  PhysicsWorld& world = PhysicsWorld::Current();
  // Listed before anything is detached, because the same colliders are needed again once the body
  // is gone.
  std::vector<Collider2D*> attached;
  for (Collider2D* collider : gameObject().GetComponentsInChildren<Collider2D>(true)) {
    if (collider->rigidbody_ == this) attached.push_back(collider);
  }
  // Stays set through both loops, since the Attach calls below run while this component is still
  // on the object.
  detaching_ = true;
  for (Collider2D* collider : attached) collider->Detach();
  // Box2D frees a body's remaining fixtures along with it, so the colliders have to let go first.
  world.world().DestroyBody(body_);
  // Cleared before the colliders attach again; it also makes a second call, such as OnDestroy
  // after OnDisable, do nothing.
  body_ = nullptr;
  world.Unregister(this);
  // Colliders that stay enabled carry on as static ones, as without a body.
  for (Collider2D* collider : attached) {
    if (collider->isActiveAndEnabled() && !collider->destroyed()) collider->Attach();
  }
  detaching_ = false;
}

void Rigidbody2D::ApplySettings(bool force) {
  if (!body_) return;
  const bool frozen = (constraints_ & FreezePosition) != 0;
  // The light path compares before writing and leaves out type and constraints, whose setters take
  // the full path.
  if (!force) {
    if (body_->GetGravityScale() != (frozen ? 0 : gravityScale)) body_->SetGravityScale(frozen ? 0 : gravityScale);
    if (body_->GetLinearDamping() != linearDrag) body_->SetLinearDamping(linearDrag);
    if (body_->GetAngularDamping() != angularDrag) body_->SetAngularDamping(angularDrag);
    if (body_->IsBullet() != bullet) body_->SetBullet(bullet);
    return;
  }
  body_->SetType(ToBox2D(type_));
  body_->SetGravityScale(frozen ? 0 : gravityScale);
  body_->SetLinearDamping(linearDrag);
  body_->SetAngularDamping(angularDrag);
  body_->SetFixedRotation((constraints_ & FreezeRotation) != 0);
  body_->SetBullet(bullet);
  // A frozen body may not sleep, and the place it holds is read from the body at this moment.
  body_->SetSleepingAllowed(!frozen);
  if (frozen) {
    body_->SetAwake(true);
    frozenAt_ = position();
  }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  ApplySettings();
}

void Rigidbody2D::SetConstraints(int constraints) {
  constraints_ = constraints;
  ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  ApplySettings();
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return {};
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!body_) return;
  body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
  // Setting zero leaves a sleeping body asleep.
  if (velocity.x != 0 || velocity.y != 0) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * RadiansToDegrees : 0; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(degreesPerSecond * DegreesToRadians);
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return transform().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * RadiansToDegrees : transform().rotation(); }

void Rigidbody2D::SetPosition(Vec2 position) {
  if (body_) {
    body_->SetTransform(b2Vec2(position.x, position.y), body_->GetAngle());
    body_->SetAwake(true);
  }
  // Previous and current become equal, so the object jumps to the new place instead of gliding
  // there.
  previousPosition_ = currentPosition_ = frozenAt_ = position;
  WritePose(position, rotation());
}

void Rigidbody2D::SetRotation(float degrees) {
  if (body_) body_->SetTransform(body_->GetPosition(), degrees * DegreesToRadians);
  previousRotation_ = currentRotation_ = degrees;
  WritePose(position(), degrees);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_) return;
  // An impulse changes velocity at once, a force acts over the next step. On a dynamic body of
  // mass 2, an impulse of 10 adds 5 units per second, while a force of 10 over a 0.02 s step adds
  // 0.1.
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  } else {
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  }
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : 0; }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::WritePose(Vec2 position, float rotation) {
  Transform& t = transform();
  // Physics has no z, so the transform keeps its own.
  t.SetPosition({position.x, position.y, t.position().z});
  if ((constraints_ & FreezeRotation) == 0 || t.rotation() != rotation) t.SetRotation(rotation);
  // Read back rather than copied from the arguments, so that rounding inside the transform does
  // not later look like a move by game code.
  writtenPosition_ = t.position();
  writtenRotation_ = t.rotation();
}

std::vector<ContactPoint2D> Rigidbody2D::GetContacts() const {
  std::vector<ContactPoint2D> contacts;
  if (!body_) return contacts;
  for (const b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    // Box2D keeps a contact as soon as the bounding boxes overlap, so being in the list does not
    // yet mean touching.
    if (!contact->IsTouching() || !contact->IsEnabled()) continue;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() || b->IsSensor()) continue;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from A to B; ours points toward this body.
    const bool thisIsA = a->GetBody() == body_;
    b2Vec2 normal = thisIsA ? -manifold.normal : manifold.normal;
    Collider2D* mine = Collider2D::FromFixture(thisIsA ? a : b);
    Collider2D* other = Collider2D::FromFixture(thisIsA ? b : a);
    // The world manifold carries no count, so it comes from the local one. A box resting flat on a
    // floor gives two entries with the same normal.
    for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
      contacts.push_back({{manifold.points[i].x, manifold.points[i].y}, {normal.x, normal.y}, other, mine});
    }
  }
  return contacts;
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
  for (const ContactPoint2D& contact : GetContacts()) {
    if (contact.collider == &collider) return true;
  }
  return false;
}

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::OnDestroy() { DestroyBody(); }

}  // namespace engine
