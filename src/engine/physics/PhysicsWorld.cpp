/*
 * Owns the running Box2D world and the lists of bodies, colliders and terrains that take part in
 * it. Step fixes the order of the work: colliders are built, terrain cuts applied, moved
 * transforms pushed in, the world stepped, poses pulled back out, and then callbacks sent. While
 * Box2D steps, the listener only updates the touch counts in pairs_; components hear of them later
 * through DeliverContacts, or through EndContactsOf when a collider's fixtures are removed.
 * Queries first build colliders registered since the last sync, so they need not wait for a step
 * to find them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/terrain/DestructibleTerrain.h"

namespace engine {

namespace {
// Set by each constructor, so the newest world wins; the destructor clears it only if it still
// points to the world being destroyed.
PhysicsWorld* current = nullptr;

// The layer is cut to 0..31 so that the shift stays in range. With mask 0x100, a collider on layer
// 8 passes (0x100 >> 8 is 1) and one on layer 7 does not (0x100 >> 7 is 2, whose lowest bit is 0).
bool Passes(const Collider2D* collider, const b2Fixture* fixture, const QueryFilter& filter) {
  if (!collider) return false;
  if (!filter.includeTriggers && fixture->IsSensor()) return false;
  return (filter.layerMask >> (collider->gameObject().layer & 31) & 1u) != 0;
}

// Every fixture whose box meets `box`, once each, in the broad phase's order.
std::vector<b2Fixture*> FixturesIn(b2World& world, const b2AABB& box) {
  // Box2D reports once per child shape, so a chain with many edges turns up repeatedly. The set
  // drops the repeats, while the vector keeps the order of arrival, which a set of pointers would
  // lose.
  struct Collect : b2QueryCallback {
    std::vector<b2Fixture*> found;
    std::set<b2Fixture*> seen;
    bool ReportFixture(b2Fixture* fixture) override {
      if (seen.insert(fixture).second) found.push_back(fixture);
      // True tells Box2D to go on with the query; false would stop it at the first fixture.
      return true;
    }
  } collect;
  world.QueryAABB(&collect, box);
  return collect.found;
}

bool BoxesMeet(const b2AABB& a, const b2AABB& b) { return b2TestOverlap(a, b); }

}  // namespace

// Forwards Box2D's contact events to the world. They do not come from Step alone: destroying a
// fixture that is touching another also raises EndContact.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& owner) : owner_(owner) {}
  void BeginContact(b2Contact* contact) override { owner_.Began(contact); }
  void EndContact(b2Contact* contact) override { owner_.Ended(contact); }

 private:
  PhysicsWorld& owner_;
};

// Without an application nothing drives this world, and the owner has to call Step itself.
PhysicsWorld::PhysicsWorld(Application* application)
    : world_(b2Vec2(Physics2D::gravity().x, Physics2D::gravity().y)),
      listener_(std::make_unique<Listener>(*this)),
      application_(application) {
  world_.SetContactListener(listener_.get());
  current = this;
  if (application_) application_->AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  // The application may have gone first (its teardown still needs the world for its objects' colliders).
  if (application_ && Application::HasCurrent() && &Application::Current() == application_) {
    application_->RemoveSystem(this);
  }
  // Components outliving the world must not touch its bodies again.
  for (Collider2D* collider : colliders_) {
    // Only the pointers are dropped here; the fixtures and bodies themselves are freed with
    // world_. Id 0 marks a collider without an id, since NextColliderId starts at 1.
    collider->fixtures_.clear();
    collider->ownBody_ = nullptr;
    collider->rigidbody_ = nullptr;
    collider->attached_ = false;
    collider->id_ = 0;
  }
  for (Rigidbody2D* body : bodies_) body->body_ = nullptr;
  for (DestructibleTerrain* terrain : terrains_) terrain->ForgetWorld();
  // listener_ is declared after world_ and so is destroyed before it; without this line the world
  // would hold a dangling pointer for a moment.
  world_.SetContactListener(nullptr);
  if (current == this) current = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
  if (current) return *current;
  Log::Info("Physics", "no physics world set up: making one for the running application");
  // Kept for the rest of the process (its application may be gone by the time statics are destroyed).
  new PhysicsWorld(Application::HasCurrent() ? &Application::Current() : nullptr);
  // The constructor has set current, which is why the result of new is not stored.
  return *current;
}

bool PhysicsWorld::HasCurrent() { return current != nullptr; }

void PhysicsWorld::Register(Rigidbody2D* body) {
  if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}
void PhysicsWorld::Unregister(Rigidbody2D* body) { std::erase(bodies_, body); }
void PhysicsWorld::Register(Collider2D* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
  // Set even when the collider was already listed, so that the next query looks for unattached
  // colliders again.
  newColliders_ = true;
}
// Drops the collider's pairs silently. Exit callbacks come only from EndContactsOf, which has to
// run while the pairs are still here.
void PhysicsWorld::Unregister(Collider2D* collider) {
  std::erase(colliders_, collider);
  const int id = collider->id();
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    it = (it->first.first == id || it->first.second == id) ? pairs_.erase(it) : std::next(it);
  }
}
void PhysicsWorld::Register(DestructibleTerrain* terrain) {
  if (std::find(terrains_.begin(), terrains_.end(), terrain) == terrains_.end()) terrains_.push_back(terrain);
}
void PhysicsWorld::Unregister(DestructibleTerrain* terrain) { std::erase(terrains_, terrain); }

// SetFilterData makes Box2D check existing contacts against the new filter and look for new ones,
// both during the next step. The touch counts therefore change then, not in this call.
void PhysicsWorld::RefreshFilters() {
  for (Collider2D* collider : colliders_) {
    b2Filter filter = collider->Filter();
    for (b2Fixture* fixture : collider->fixtures_) fixture->SetFilterData(filter);
  }
}

// Gives the same key whichever way round the two come: ids 7 and 3 make {3, 7} in both cases.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D* a, const Collider2D* b) {
  return a->id() < b->id() ? PairKey{a->id(), b->id()} : PairKey{b->id(), a->id()};
}

// Counts touching fixture pairs, not colliders. If two triangles of one polygon land on a floor,
// touching goes to 1 and then 2, but only the first sets began, so the components get a single
// enter.
void PhysicsWorld::Began(b2Contact* contact) {
  Collider2D* a = Collider2D::FromFixture(contact->GetFixtureA());
  Collider2D* b = Collider2D::FromFixture(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  Pair& pair = pairs_[KeyOf(a, b)];
  // A fresh entry made by the [] above has empty references; they are filled in the same order as
  // the key.
  if (!pair.a) {
    pair.a = a->id() < b->id() ? a : b;
    pair.b = a->id() < b->id() ? b : a;
  }
  pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  // A pair that parts and meets again within one step is still marked reported, so began stays
  // false and the components see an unbroken stay.
  if (pair.touching++ == 0 && !pair.reported) pair.began = true;
}

// Only lowers the count. The entry has to survive until DeliverContacts, which needs it to send
// the exit. No entry is found when EndContactsOf has already removed the pair, and then there is
// nothing left to do.
void PhysicsWorld::Ended(b2Contact* contact) {
  Collider2D* a = Collider2D::FromFixture(contact->GetFixtureA());
  Collider2D* b = Collider2D::FromFixture(contact->GetFixtureB());
  if (!a || !b) return;
  auto it = pairs_.find(KeyOf(a, b));
  if (it != pairs_.end() && it->second.touching > 0) --it->second.touching;
}

void PhysicsWorld::SyncColliders(bool checkChanges) {
  if (!checkChanges && !newColliders_) return;
  // Cleared before the loop, so that a collider registered while it runs raises the flag again for
  // the next call.
  newColliders_ = false;
  // Runs over a copy and looks up each pointer in the live list before using it, so colliders may
  // be added or removed by a Sync without breaking the loop or touching one that is gone.
  for (Collider2D* collider : std::vector<Collider2D*>(colliders_)) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) continue;
    if (checkChanges || !collider->attached_) collider->Sync();
  }
}

void PhysicsWorld::OnFixedStep() { Step(Time::fixedDeltaTime()); }

void PhysicsWorld::OnDispatch() { Interpolate(Time::fixedInterpolation()); }

void PhysicsWorld::Step(float seconds) {
  // A frame's cuts go in one batch before the step: rebuilding fixtures between steps is cheap, many
  // rebuilds without a step between them are not.
  SyncColliders(true);
  for (DestructibleTerrain* terrain : std::vector<DestructibleTerrain*>(terrains_)) terrain->ApplyQueuedCuts();
  PushTeleports();
  // EndContactsOf asserts on this flag, because Box2D is locked during its step and cannot destroy
  // fixtures then.
  stepping_ = true;
  world_.Step(seconds, velocityIterations, positionIterations);
  stepping_ = false;
  ++steps_;
  // Poses are written before the callbacks go out, so game code sees transforms that match the
  // contacts it is told about. The world is unlocked by then, and callbacks may remove colliders.
  PullPoses();
  DeliverContacts();
}

// Finds moves made by game code by comparing each transform exactly with the pose last recorded
// for it. If they are equal, the body keeps its own Box2D pose, which may differ from an
// interpolated one on screen.
void PhysicsWorld::PushTeleports() {
  for (Rigidbody2D* body : bodies_) {
    if (!body->body_) continue;
    body->ApplySettings(false);
    const Transform& t = body->transform();
    Vec3 position = t.position();
    float rotation = t.rotation();
    if (position != body->writtenPosition_ || rotation != body->writtenRotation_) {
      body->body_->SetTransform(b2Vec2(position.x, position.y), rotation * 3.14159265358979f / 180.0f);
      body->body_->SetAwake(true);
      // Both interpolation ends are set to the new place; otherwise the object would be seen
      // sliding there from its old one.
      body->previousPosition_ = body->currentPosition_ = body->frozenAt_ = position.xy();
      body->previousRotation_ = body->currentRotation_ = rotation;
      body->writtenPosition_ = position;
      body->writtenRotation_ = rotation;
    } else if ((body->constraints_ & FreezePosition) != 0) {
      // The physics pose, not the interpolated one the transform may show.
      body->frozenAt_ = body->currentPosition_;
      body->body_->SetTransform(b2Vec2(body->frozenAt_.x, body->frozenAt_.y), body->body_->GetAngle());
    }
    if ((body->constraints_ & FreezePosition) != 0) {
      // Takes speed off the frozen axes before the solver runs. PullPoses has to do it again
      // afterwards, since contacts can push the body during the step.
      b2Vec2 v = body->body_->GetLinearVelocity();
      if (body->constraints_ & FreezePositionX) v.x = 0;
      if (body->constraints_ & FreezePositionY) v.y = 0;
      body->body_->SetLinearVelocity(v);
      body->body_->SetAwake(true);
    }
  }
  for (Collider2D* collider : colliders_) collider->MoveOwnBody();
}

// Puts frozen axes back first and reads the pose after that, so the stored poses never contain the
// solver's drift. With x frozen at 2, a body that ends at (2.03, 4.9) is returned to (2, 4.9).
void PhysicsWorld::PullPoses() {
  for (Rigidbody2D* body : bodies_) {
    if (!body->body_) continue;
    if ((body->constraints_ & FreezePosition) != 0) {
      b2Vec2 p = body->body_->GetPosition();
      b2Vec2 v = body->body_->GetLinearVelocity();
      if (body->constraints_ & FreezePositionX) {
        p.x = body->frozenAt_.x;
        v.x = 0;
      }
      if (body->constraints_ & FreezePositionY) {
        p.y = body->frozenAt_.y;
        v.y = 0;
      }
      body->body_->SetTransform(p, body->body_->GetAngle());
      body->body_->SetLinearVelocity(v);
    }
    // The last step's pose becomes the start for interpolation; it has to be saved before
    // currentPosition_ is overwritten.
    body->previousPosition_ = body->currentPosition_;
    body->previousRotation_ = body->currentRotation_;
    b2Vec2 p = body->body_->GetPosition();
    body->currentPosition_ = {p.x, p.y};
    // Box2D does not wrap its angles, so a body turning past a full circle goes from 350 to 370
    // degrees, not back to 10.
    body->currentRotation_ = body->body_->GetAngle() * 180.0f / 3.14159265358979f;
    body->WritePose(body->currentPosition_, body->currentRotation_);
  }
}

// Blends the last two physics poses: with x going from 1 to 2, an alpha of 0.25 shows 1.25. Only
// the transform is written; the Box2D body stays where the step left it.
void PhysicsWorld::Interpolate(float alpha) {
  for (Rigidbody2D* body : bodies_) {
    if (!body->body_ || !body->interpolate || body->type_ == RigidbodyType2D::Static) continue;
    const Transform& t = body->transform();
    // Moved by game code since the last write: that is a teleport, taken at the next step.
    if (t.position() != body->writtenPosition_ || t.rotation() != body->writtenRotation_) continue;
    Vec2 p = body->previousPosition_ + (body->currentPosition_ - body->previousPosition_) * alpha;
    // A plain blend is enough because the angles are not wrapped: halfway from 350 to 370 is 360.
    float r = body->previousRotation_ + (body->currentRotation_ - body->previousRotation_) * alpha;
    body->WritePose(p, r);
  }
}

std::vector<ContactPoint2D> PhysicsWorld::ContactsBetween(Collider2D* receiver, Collider2D* other) {
  std::vector<ContactPoint2D> points;
  for (b2Fixture* fixture : receiver->fixtures_) {
    // The list belongs to the body and holds the contacts of all its fixtures, hence the check
    // below that this fixture is one of the two.
    for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge; edge = edge->next) {
      b2Contact* contact = edge->contact;
      // Box2D keeps a contact as soon as two bounding boxes overlap, so being in the list does not
      // yet mean touching.
      if (!contact->IsTouching()) continue;
      b2Fixture* a = contact->GetFixtureA();
      b2Fixture* b = contact->GetFixtureB();
      const bool receiverIsA = a == fixture && Collider2D::FromFixture(b) == other;
      const bool receiverIsB = b == fixture && Collider2D::FromFixture(a) == other;
      if (!receiverIsA && !receiverIsB) continue;
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      // Box2D's normal points from A to B. It is turned where needed so that it points from the
      // other collider to the receiver: a box lying on a floor gets (0, 1) whichever of them is A.
      b2Vec2 normal = receiverIsA ? -manifold.normal : manifold.normal;
      for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
        points.push_back({{manifold.points[i].x, manifold.points[i].y}, {normal.x, normal.y}, other, receiver});
      }
    }
  }
  return points;
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Collects the components before any is called, so a callback may change the object's component
// list. The collider's own object comes first, then its body's object if that is a different one.
// Callers must check destroyed() again before each call.
std::vector<Component*> Receivers(Collider2D& collider) {
  std::vector<Component*> receivers;
  auto add = [&receivers](GameObject& object) {
    for (const auto& component : object.components()) {
      if (!component->destroyed() && component->isActiveAndEnabled()) receivers.push_back(component.get());
    }
  };
  add(collider.gameObject());
  Rigidbody2D* body = collider.attachedRigidbody();
  if (body && &body->gameObject() != &collider.gameObject()) add(body->gameObject());
  return receivers;
}

}  // namespace

// Works in two passes. The first updates pairs_ and notes the events; the second calls the
// components. Callbacks can remove pairs, which would break an iteration over the map, so none
// runs during the first pass.
void PhysicsWorld::DeliverContacts() {
  struct Event {
    PairKey key;
    Ref<Collider2D> a, b;
    Phase phase;
    bool trigger;
  };
  std::vector<Event> events;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& pair = it->second;
    // One of the colliders no longer exists, so there is nobody to tell and the pair goes without
    // an exit.
    if (!pair.a || !pair.b) {
      it = pairs_.erase(it);
      continue;
    }
    bool keep = true;
    if (pair.touching > 0) {
      events.push_back({it->first, pair.a, pair.b, pair.reported ? Phase::Stay : Phase::Enter, pair.trigger});
      pair.reported = true;
    } else {
      // A touch that began and ended within one step still reports both ends.
      if (pair.began) events.push_back({it->first, pair.a, pair.b, Phase::Enter, pair.trigger});
      if (pair.reported || pair.began) events.push_back({it->first, pair.a, pair.b, Phase::Exit, pair.trigger});
      keep = false;
    }
    pair.began = false;
    it = keep ? std::next(it) : pairs_.erase(it);
  }

  for (const Event& event : events) {
    Collider2D* a = event.a.get();
    Collider2D* b = event.b.get();
    if (!a || !b) continue;
    // A callback earlier in this batch may have ended this pair already (by disabling a collider).
    if (event.phase != Phase::Exit && !pairs_.count(event.key)) continue;
    // The collider with the lower id hears first. Both references are checked again before the
    // second, since the first one's callbacks may have destroyed either collider.
    for (auto [receiver, other] : {std::pair{a, b}, std::pair{b, a}}) {
      if (!event.a.get() || !event.b.get()) break;
      if (event.trigger) {
        for (Component* component : Receivers(*receiver)) {
          if (component->destroyed()) continue;
          switch (event.phase) {
            case Phase::Enter: component->OnTriggerEnter2D(*other); break;
            case Phase::Stay: component->OnTriggerStay2D(*other); break;
            case Phase::Exit: component->OnTriggerExit2D(*other); break;
          }
        }
        continue;
      }
      Collision2D collision;
      collision.collider = other;
      collision.otherCollider = receiver;
      collision.rigidbody = other->attachedRigidbody();
      collision.otherRigidbody = receiver->attachedRigidbody();
      collision.gameObject = &other->gameObject();
      // On exit the colliders no longer touch, so the list of points stays empty.
      if (event.phase != Phase::Exit) collision.contacts = ContactsBetween(receiver, other);
      Vec2 mine = collision.otherRigidbody ? collision.otherRigidbody->velocity() : Vec2{};
      Vec2 theirs = collision.rigidbody ? collision.rigidbody->velocity() : Vec2{};
      // The other's velocity as seen by the receiver: with the receiver at (2, 0) and the other at
      // (-1, 0) it is (-3, 0). A collider without a body counts as standing still.
      collision.relativeVelocity = theirs - mine;
      for (Component* component : Receivers(*receiver)) {
        if (component->destroyed()) continue;
        switch (event.phase) {
          case Phase::Enter: component->OnCollisionEnter2D(collision); break;
          case Phase::Stay: component->OnCollisionStay2D(collision); break;
          case Phase::Exit: component->OnCollisionExit2D(collision); break;
        }
      }
    }
  }
}

// Removes all pairs of the collider before calling any component. A callback that comes back here
// for the same collider finds nothing more to end, and DeliverContacts cannot send a second exit.
void PhysicsWorld::EndContactsOf(Collider2D* collider) {
  assert(!stepping_ && "colliders cannot be removed inside a physics step");
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> ended;
  std::vector<bool> triggers;
  const int id = collider->id();
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first != id && it->first.second != id) {
      ++it;
      continue;
    }
    // Pairs whose enter was never delivered are dropped without an exit.
    if (it->second.reported && it->second.a && it->second.b) {
      ended.push_back({it->second.a, it->second.b});
      triggers.push_back(it->second.trigger);
    }
    it = pairs_.erase(it);
  }
  // The exits go out at once, while both colliders still exist.
  for (std::size_t i = 0; i < ended.size(); ++i) {
    for (auto [receiver, other] : {std::pair{ended[i].first, ended[i].second}, std::pair{ended[i].second, ended[i].first}}) {
      // Looked up anew for each receiver, because the callbacks before it may have destroyed one
      // of the two.
      Collider2D* r = receiver.get();
      Collider2D* o = other.get();
      if (!r || !o) continue;
      for (Component* component : Receivers(*r)) {
        if (component->destroyed()) continue;
        if (triggers[i]) {
          component->OnTriggerExit2D(*o);
        } else {
          Collision2D collision;
          collision.collider = o;
          collision.otherCollider = r;
          collision.rigidbody = o->attachedRigidbody();
          collision.otherRigidbody = r->attachedRigidbody();
          collision.gameObject = &o->gameObject();
          component->OnCollisionExit2D(collision);
        }
      }
    }
  }
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) {
  SyncColliders(false);
  std::vector<RaycastHit2D> hits;
  Vec2 dir = direction.Normalized();
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (!(distance > 0) || dir.SqrLength() == 0) return hits;
  struct Collect : b2RayCastCallback {
    QueryFilter filter;
    std::map<Collider2D*, RaycastHit2D> nearest;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* collider = Collider2D::FromFixture(fixture);
      // -1 makes Box2D ignore this fixture and carry on with the ray at full length.
      if (!Passes(collider, fixture, filter)) return -1;
      auto it = nearest.find(collider);
      // A collider may have several fixtures, and the smallest fraction among them is the one
      // reported.
      if (it == nearest.end() || fraction < it->second.fraction) {
        RaycastHit2D hit;
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        hit.point = {point.x, point.y};
        hit.normal = {normal.x, normal.y};
        hit.fraction = fraction;
        nearest[collider] = hit;
      }
      return 1;  // go on: every hit is wanted, and Box2D reports them in no particular order
    }
  } collect;
  collect.filter = filter;
  Vec2 end = origin + dir * distance;
  world_.RayCast(&collect, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  for (auto& [collider, hit] : collect.nearest) {
    hit.distance = hit.fraction * distance;
    hit.centroid = hit.point;
    hits.push_back(hit);
  }
  // The map is ordered by address, which differs between runs. Sorting by fraction, then by id,
  // gives equal hits a stable order.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->id() < y.collider->id();
  });
  return hits;
}

std::vector<RaycastHit2D> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                      QueryFilter filter) {
  SyncColliders(false);
  std::vector<RaycastHit2D> hits;
  Vec2 dir = direction.Normalized();
  // Unlike a ray, a sweep may have distance 0; it then reports only what the circle overlaps at
  // the start.
  if (!(radius > 0) || !(distance >= 0)) return hits;
  const Vec2 travel = dir * distance;
  const Vec2 end = origin + travel;
  // The box around the whole path: radius 0.5 moving 3 along x from (0, 0) gives (-0.5, -0.5) to
  // (3.5, 0.5).
  b2AABB swept;
  swept.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
  swept.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);

  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform start;
  start.Set(b2Vec2(origin.x, origin.y), 0);
  std::map<Collider2D*, RaycastHit2D> nearest;
  for (b2Fixture* fixture : FixturesIn(world_, swept)) {
    Collider2D* collider = Collider2D::FromFixture(fixture);
    if (!Passes(collider, fixture, filter)) continue;
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      if (!BoxesMeet(fixture->GetAABB(child), swept)) continue;
      RaycastHit2D hit;
      // The overlap test yields no contact point or normal, so the origin and the reversed
      // direction stand in for them.
      if (b2TestOverlap(shape, child, &circle, 0, xf, start)) {
        hit.fraction = 0;
        hit.point = origin;
        hit.normal = -dir;
      } else {
        if (distance <= 0) continue;
        b2ShapeCastInput input;
        input.proxyA.Set(shape, child);
        input.proxyB.Set(&circle, 0);
        input.transformA = xf;
        input.transformB = start;
        // Only the circle moves, by the full travel, so lambda is directly the fraction of the
        // distance.
        input.translationB.Set(travel.x, travel.y);
        b2ShapeCastOutput output;
        if (!b2ShapeCast(&output, &input) || output.lambda > 1) continue;
        hit.fraction = output.lambda;
        hit.point = {output.point.x, output.point.y};
        Vec2 normal{output.normal.x, output.normal.y};
        // Face the incoming circle, whichever side Box2D reports.
        if (Vec2::Dot(normal, dir) > 0) normal = -normal;
        hit.normal = normal;
      }
      auto it = nearest.find(collider);
      if (it == nearest.end() || hit.fraction < it->second.fraction) {
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        nearest[collider] = hit;
      }
    }
  }
  for (auto& [collider, hit] : nearest) {
    hit.distance = hit.fraction * distance;
    // With distance 4 and fraction 0.5 the centre has moved 2 along the direction.
    hit.centroid = origin + dir * hit.distance;
    hits.push_back(hit);
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->id() < y.collider->id();
  });
  return hits;
}

// Tests child 0 of the given shape only, so it has to be a shape with a single child, such as a
// circle or a polygon.
std::vector<Collider2D*> PhysicsWorld::OverlapShape(const b2Shape& shape, const b2Transform& where, QueryFilter filter) {
  SyncColliders(false);
  b2AABB box;
  shape.ComputeAABB(&box, where, 0);
  std::set<Collider2D*> found;
  for (b2Fixture* fixture : FixturesIn(world_, box)) {
    Collider2D* collider = Collider2D::FromFixture(fixture);
    if (!Passes(collider, fixture, filter) || found.count(collider)) continue;
    const b2Shape* other = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    for (int32 child = 0; child < other->GetChildCount(); ++child) {
      if (!BoxesMeet(fixture->GetAABB(child), box)) continue;
      if (b2TestOverlap(other, child, &shape, 0, xf, where)) {
        found.insert(collider);
        break;
      }
    }
  }
  // Terrain outlines are edges only: a shape wholly inside solid terrain touches none of them.
  for (DestructibleTerrain* terrain : terrains_) {
    if (found.count(terrain) || !terrain->isActiveAndEnabled()) continue;
    if ((filter.layerMask >> (terrain->gameObject().layer & 31) & 1u) == 0) continue;
    // One point is enough here: a shape lying wholly in solid ground also has its centre there.
    if (terrain->IsSolidAt({where.p.x, where.p.y})) found.insert(terrain);
  }
  std::vector<Collider2D*> result(found.begin(), found.end());
  // The set is ordered by address; sorting by id makes the result the same in every run.
  std::sort(result.begin(), result.end(), [](Collider2D* x, Collider2D* y) { return x->id() < y->id(); });
  return result;
}

}  // namespace engine
