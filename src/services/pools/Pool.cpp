/*
 * Hands out copies of one template object and takes them back for reuse. Init makes the container
 * and the first copies; after that a copy goes from the free stack to the caller in Spawn, into
 * the transit ring in Despawn, and back to the stack in ClearTransitPool once its frame is over.
 * Init has to come first, because Allocate does nothing without a container. A flag set during
 * Allocate keeps new copies that switch themselves off from being taken for returns.
 */
#include "services/pools/Pool.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleEffect.h"
#include "services/pools/PoolObject.h"

namespace bb {

using engine::GameObject;

std::shared_ptr<Pool> Pool::CreateDynamic(GameObject& parent, GameObject& templateObject, int size, bool allowGrow) {
  auto pool = std::make_shared<Pool>();
  pool->dynamicTemplate = templateObject;
  pool->poolContainer = parent;
  pool->preAllocateNumber = size;
  pool->limit = size;
  pool->hardLimit = !allowGrow;
  pool->stackInitialSize = 0;
  pool->allocateNumberWhenRequestOnEmptyPool = 1;
  return pool;
}

// A live dynamic template wins over a marked one.
GameObject* Pool::TemplateGameObject() const {
  if (GameObject* dynamic = dynamicTemplate.get()) return dynamic;
  if (PoolObject* marked = templateObject.get()) return &marked->gameObject();
  return nullptr;
}

std::string Pool::ResolveId() const {
  GameObject* object = TemplateGameObject();
  return object ? object->name : std::string();
}

void Pool::Reserve(int capacity) {
  // At least one slot, because ring positions are taken modulo its size, and modulo zero is
  // undefined.
  auto size = static_cast<std::size_t>(std::max(capacity, 1));
  free_.reserve(size);
  if (transit_.size() < size) {
    // Unroll the ring into the new buffer.
    std::vector<Transit> grown(size);
    // With size 4, head 3 and count 2, slots 3 and 0 move to 0 and 1, so the oldest entry stays
    // first.
    for (int i = 0; i < transitCount_; ++i) grown[static_cast<std::size_t>(i)] = transit_[(transitHead_ + static_cast<std::size_t>(i)) % transit_.size()];
    transit_ = std::move(grown);
    transitHead_ = 0;
  }
}

void Pool::Init(GameObject* parent) {
  GameObject* source = TemplateGameObject();
  if (!source) {
    engine::Log::Error("Pool", "Can't initialize object pool without game object ({})", parent ? parent->name : "");
    return;
  }
  Id = source->name;
  if (!dynamicTemplate) templateObject->TemplateName = Id;
  GameObject* holder = poolContainer ? poolContainer.get() : parent;
  GameObject& node = GameObject::Create(Id);
  if (holder) node.transform().SetParent(&holder->transform(), false);
  container = node;
  Reserve(std::max(preAllocateNumber, stackInitialSize));
  initialized_ = true;
  Allocate(preAllocateNumber);
}

void Pool::Allocate(int count) {
  GameObject* source = TemplateGameObject();
  GameObject* node = container.get();
  if (!source || !node || count <= 0) return;
  // A pool with a hard limit of 4 that has 3 copies turns a request for 2 into 1.
  if (hardLimit && allocatedCount() + count > limit) count = limit - allocatedCount();
  allocating_ = true;
  for (int i = 0; i < count; ++i) {
    int number = allocatedCount();
    GameObject& copy = GameObject::Instantiate(*source);
    copy.transform().SetPosition(source->transform().position());
    // The world position set above survives the move under the container.
    copy.transform().SetParent(&node->transform(), true);
    copy.name = source->name + " " + std::to_string(number);
    if (dynamicTemplate) {
      if (!copy.GetComponent<PoolObject>()) copy.AddComponent<PoolObject>().TemplateName = source->name;
      if (!copy.GetComponent<DespawnOnDisable>()) copy.AddComponent<DespawnOnDisable>();
    }
    if (auto* particles = copy.GetComponent<engine::ParticleEffect>())
      particles->stopAction = engine::ParticleEffect::StopAction::Disable;
    // TemplateName must equal Id, the match Despawn requires before it takes a copy back.
    if (auto* marker = copy.GetComponent<PoolObject>()) marker->TemplateName = Id;
    // A copy of an active template wakes here and switches itself off; one of an inactive template rests.
    if (copy.activeSelf() && !(copy.GetComponent<PoolObject>() && copy.GetComponent<PoolObject>()->spawning))
      copy.SetActive(false);
    // Room for every copy on the stack and in transit, so that hand-outs and returns never allocate.
    if (static_cast<int>(free_.capacity()) < allocatedCount() + 1) Reserve(2 * (allocatedCount() + 1));
    free_.emplace_back(copy);
  }
  allocating_ = false;
}

void Pool::EnsureSize(int size) {
  int missing = size - allocatedCount();
  if (missing > 0) Allocate(missing);
}

void Pool::ClearTransitPool() {
  long frame = engine::Time::frameCount();
  while (transitCount_ > 0) {
    Transit& oldest = transit_[transitHead_];
    // Entries are queued in frame order, so the first one from this frame ends the scan. A copy
    // returned in frame 10 is not handed out before frame 11.
    if (oldest.frame == frame) break;
    if (oldest.object) free_.push_back(oldest.object);
    // Drops the ring's reference, leaving the slot empty until Enqueue writes it again.
    oldest.object.Reset();
    transitHead_ = (transitHead_ + 1) % transit_.size();
    --transitCount_;
  }
}

GameObject* Pool::Spawn(const std::function<void(GameObject&)>& setup) {
  // Copies in transit don't count here, but they do in Allocate: with a hard limit of 4 and all 4
  // returned this frame, this test passes, nothing can be allocated and the call ends in nullptr.
  if (hardLimit && spawnCount >= limit) return nullptr;
  ClearTransitPool();
  // Copies destroyed behind the pool's back are dropped rather than counted as handed out.
  while (!free_.empty() && !free_.back()) free_.pop_back();
  if (free_.empty() && allocateNumberWhenRequestOnEmptyPool > 0) Allocate(allocateNumberWhenRequestOnEmptyPool);
  while (!free_.empty() && !free_.back()) free_.pop_back();
  if (free_.empty()) return nullptr;
  GameObject* object = free_.back().get();
  free_.pop_back();
  ++spawnCount;
  if (auto* marker = object->GetComponent<PoolObject>()) {
    marker->OnSpawn(setup);
  } else {
    if (setup) setup(*object);
    object->SetActive(true);
  }
  return object;
}

bool Pool::IsFree(const GameObject& object) const {
  return std::any_of(free_.begin(), free_.end(), [&object](const auto& ref) { return ref.get() == &object; });
}

bool Pool::IsInTransit(const GameObject& object) const {
  for (int i = 0; i < transitCount_; ++i)
    if (transit_[(transitHead_ + static_cast<std::size_t>(i)) % transit_.size()].object.get() == &object) return true;
  return false;
}

void Pool::Enqueue(GameObject& object, long frame) {
  // Growing also unrolls the ring, so the slot computed next is the one after the newest entry.
  if (transitCount_ == static_cast<int>(transit_.size())) Reserve(static_cast<int>(transit_.size() * 2));
  transit_[(transitHead_ + static_cast<std::size_t>(transitCount_)) % transit_.size()] = {engine::Ref<GameObject>(object), frame};
  ++transitCount_;
}

void Pool::Despawn(GameObject& object) {
  if (allocating_) return;
  auto* marker = object.GetComponent<PoolObject>();
  // Objects without a marker, the template itself and copies from another pool are ignored.
  if (!marker || &object == dynamicTemplate.get() || marker->TemplateName != Id) return;
  if (IsFree(object) || IsInTransit(object)) return;
  // Switching the object off re-enters here through DespawnOnDisable; that inner call queues it and the
  // checks below keep this one from queueing it a second time.
  marker->OnDespawn();
  if ((hardLimit && FreeCount() >= limit) || IsFree(object)) return;
  if (IsInTransit(object)) return;
  // Never drops below zero, even if DespawnAll has already reset the count.
  spawnCount = std::max(spawnCount - 1, 0);
  Enqueue(object, engine::Time::frameCount());
}

void Pool::DespawnAll() {
  if (GameObject* node = container.get()) {
    // A copy of the list, so a change to the hierarchy during a despawn can't upset the loop.
    std::vector<engine::Transform*> children = node->transform().children();
    for (engine::Transform* child : children)
      if (child->gameObject().activeSelf()) Despawn(child->gameObject());
  }
  spawnCount = 0;
}

std::string Pool::allocatedCountString() const {
  return "in pool " + std::to_string(FreeCount()) + " / spawned " + std::to_string(spawnCount) + " / in transit " +
         std::to_string(TransitCount()) + " = " + std::to_string(allocatedCount());
}

}  // namespace bb
