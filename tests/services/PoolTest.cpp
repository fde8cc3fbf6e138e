/*
 * Exercises object pooling through a live PoolManager: pools are filled with inactive copies,
 * Spawn hands one out, Despawn puts it in transit, and after a frame it can be handed out again.
 * The fixture supplies one manager and one inactive template, and MakePool turns them into a pool
 * that is looked up by the template's name. Tests step time with Frames because both the reuse of
 * copies and the destruction of objects show only after a frame. Counts are checked as free plus
 * spawned plus in transit, which must add up to the allocated total.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleEffect.h"
#include "services/pools/Pool.h"
#include "services/pools/PoolManager.h"
#include "services/pools/PoolObject.h"
#include "services/pools/PoolPreAllocate.h"

using namespace engine;
using bb::Pool;
using bb::PoolManager;
using bb::PoolObject;

namespace {

// Remembers the object's position and active state when it is switched on.
class EnableProbe : public Cloneable<EnableProbe> {
 public:
  // Reads the position inside the callback itself, so a setup step that ran only after activation
  // would leave the old position here and be noticed.
  void OnEnable() override {
    ++enables;
    positionAtEnable = transform().position();
  }
  int enables = 0;
  Vec3 positionAtEnable;
};

class PoolTest : public ServicesTest {
 protected:
  void SetUp() override {
    // The base setup starts the application and steps one frame; objects and components are
    // created only after that.
    ServicesTest::SetUp();
    GameObject& managerObject = GameObject::Create("PoolManager");
    manager = &managerObject.AddComponent<PoolManager>();
    templateObject = &GameObject::Create("Spark");
    // Switched off before the probe is added, so that adding it does not count as an enable. The
    // preallocation test relies on copies starting from zero.
    templateObject->SetActive(false);
    templateObject->AddComponent<EnableProbe>();
  }
  Pool& MakePool(int size, bool allowGrow) {
    manager->CreatePoolIfNotExists(templateObject, size, allowGrow, nullptr);
    Pool* pool = manager->GetPool("Spark");
    EXPECT_NE(pool, nullptr);
    return *pool;
  }
  PoolManager* manager = nullptr;
  GameObject* templateObject = nullptr;
};

// Preallocation is finished when the create call returns, so the counts are checked without
// stepping a frame. Size 3 gives Spark 0 to Spark 2.
TEST_F(PoolTest, RuntimePoolPreallocatesInactiveMarkedCopiesUnderItsNode) {
  Pool& pool = MakePool(3, true);
  EXPECT_EQ(pool.Id, "Spark");
  EXPECT_EQ(pool.FreeCount(), 3);
  EXPECT_EQ(pool.allocatedCountString(), "in pool 3 / spawned 0 / in transit 0 = 3");
  GameObject* node = pool.container.get();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->name, "Spark");
  ASSERT_EQ(node->transform().childCount(), 3);
  GameObject& copy = node->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copy.name, "Spark 0");
  EXPECT_EQ(node->transform().GetChild(2)->gameObject().name, "Spark 2");
  EXPECT_FALSE(copy.activeSelf());
  ASSERT_NE(copy.GetComponent<PoolObject>(), nullptr);
  EXPECT_EQ(copy.GetComponent<PoolObject>()->TemplateName, "Spark");
  EXPECT_NE(copy.GetComponent<bb::DespawnOnDisable>(), nullptr);
  // Zero shows that no copy was switched on while the pool was being filled, so OnEnable code does
  // not run during preallocation.
  EXPECT_EQ(copy.GetComponent<EnableProbe>()->enables, 0);
}

TEST_F(PoolTest, SetupRunsBeforeTheCopyIsSwitchedOn) {
  MakePool(2, true);
  bool wasInactive = false;
  // The callback runs before Spawn returns, so capturing the local flag by reference is enough and
  // the flag is set when it is checked below.
  GameObject* copy = manager->Spawn("Spark", [&](GameObject& object) {
    wasInactive = !object.activeSelf();
    object.transform().SetPosition({4, 5, 0});
  });
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(wasInactive);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->GetComponent<EnableProbe>()->positionAtEnable, (Vec3{4, 5, 0}));
  EXPECT_EQ(manager->GetPool("Spark")->spawnCount, 1);
}

TEST_F(PoolTest, ACopyReturnedInAFrameIsNotHandedOutAgainBeforeTheNextFrame) {
  // Size 1 forces the case: the only copy is in transit, so the second Spawn has to grow the pool
  // from 1 to 2. A frame later the first copy is handed out again while the second is still
  // spawned, so the total stays 2.
  Pool& pool = MakePool(1, true);
  GameObject* first = manager->Spawn("Spark");
  manager->Despawn(*first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool.TransitCount(), 1);
  GameObject* second = manager->Spawn("Spark");  // same frame: a new copy is made instead
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.allocatedCount(), 2);
  Frames(1);
  EXPECT_EQ(manager->Spawn("Spark"), first);
  EXPECT_EQ(pool.allocatedCount(), 2);
}

// With growth off, Spawn returns null while the only copy is in transit, so callers must handle
// null even directly after a Despawn.
TEST_F(PoolTest, WithoutGrowthTheReturnedCopyWaitsForTheNextFrame) {
  MakePool(1, false);
  GameObject* first = manager->Spawn("Spark");
  manager->Despawn(*first);
  EXPECT_EQ(manager->Spawn("Spark"), nullptr);
  Frames(1);
  EXPECT_EQ(manager->Spawn("Spark"), first);
}

TEST_F(PoolTest, ReturningTwiceQueuesOnceAndSwitchingOffReturnsToo) {
  Pool& pool = MakePool(2, true);
  GameObject* a = manager->Spawn("Spark");
  int callbacks = 0;
  // The callback sits on the copy, not on the pool, and counts real returns: the second Despawn
  // must not call it again.
  a->GetComponent<PoolObject>()->OnDespawnedCallback = [&](PoolObject&) { ++callbacks; };
  manager->Despawn(*a);
  manager->Despawn(*a);
  EXPECT_EQ(pool.TransitCount(), 1);
  EXPECT_EQ(pool.spawnCount, 0);
  EXPECT_EQ(callbacks, 1);
  Frames(1);
  manager->Despawn(*a);  // already free
  // The returned copy is expected in transit here, not in the pool, although a frame has passed.
  // The total stays 2 and the spawned count 0, so the extra Despawn neither adds an entry nor
  // counts below zero.
  EXPECT_EQ(pool.allocatedCountString(), "in pool 1 / spawned 0 / in transit 1 = 2");

  // Switching a copy off has the same effect as Despawn, through the component each copy carries,
  // so code that merely hides a copy gives it up.
  GameObject* b = manager->Spawn("Spark");
  b->SetActive(false);  // DespawnOnDisable
  EXPECT_TRUE(pool.IsInTransit(*b));
  EXPECT_EQ(pool.spawnCount, 0);
  EXPECT_EQ(pool.allocatedCount(), 2);
}

TEST_F(PoolTest, HardPoolOfTenHandsOutTenAndNotAnEleventh) {
  Pool& pool = MakePool(10, false);
  std::vector<GameObject*> out;
  for (int i = 0; i < 10; ++i) out.push_back(manager->Spawn("Spark"));
  for (GameObject* o : out) EXPECT_NE(o, nullptr);
  EXPECT_EQ(manager->Spawn("Spark"), nullptr);
  EXPECT_EQ(pool.allocatedCount(), 10);
  // This is the only copy returned, so after the frame the next Spawn must yield exactly this one
  // and the Spawn after it must find nothing.
  manager->Despawn(*out[3]);
  Frames(1);
  EXPECT_EQ(manager->Spawn("Spark"), out[3]);
  EXPECT_EQ(manager->Spawn("Spark"), nullptr);
}

TEST_F(PoolTest, AskingForAnExistingPoolOnlyTopsUpItsSize) {
  Pool& pool = MakePool(3, true);
  // Asking for 5 adds two copies to the existing three; asking for 2 later removes none. The pool
  // keeps its address, so the reference taken first stays usable.
  manager->CreatePoolIfNotExists(templateObject, 5, true, nullptr);
  EXPECT_EQ(manager->pools.size(), 1u);
  EXPECT_EQ(&pool, manager->GetPool("Spark"));
  EXPECT_EQ(pool.allocatedCount(), 5);
  manager->CreatePoolIfNotExists(templateObject, 2, true, nullptr);
  EXPECT_EQ(pool.allocatedCount(), 5);
}

TEST_F(PoolTest, ParticleEffectFromARuntimePoolReturnsWhenItsParticlesStop) {
  GameObject& effect = GameObject::Create("Explosion");
  auto& particles = effect.AddComponent<ParticleEffect>();
  // The template is configured before the pool is made, because the copies are taken inside the
  // create call.
  particles.settings = ParticleEffect::PresetSettings(ParticleEffect::Preset::Hit);
  effect.SetActive(false);
  manager->CreatePoolIfNotExists(&effect, 2, true, nullptr);
  Pool* pool = manager->GetPool("Explosion");
  ASSERT_NE(pool, nullptr);
  GameObject* copy = manager->Spawn("Explosion");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetComponent<ParticleEffect>()->IsPlaying());
  // At 60 frames a second this is about 0.67 seconds of virtual time. No Despawn is called: the
  // effect gives itself back.
  Frames(40);  // longer than the longest particle
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(pool->spawnCount, 0);
  EXPECT_EQ(pool->allocatedCount(), 2);
  EXPECT_EQ(manager->Spawn("Explosion") != nullptr, true);
}

TEST_F(PoolTest, PoolsFromASceneObjectAndUnknownNamesAndObjectsOfNoPool) {
  GameObject& source = GameObject::Create("Coin");
  manager->CreatePoolFromObjectIfNotExists(&source, "Coin", 2, true);
  Pool* pool = manager->GetPool("Coin");
  ASSERT_NE(pool, nullptr);
  // The scene object becomes the template and is moved under the pool's node, which carries the
  // pool's name.
  EXPECT_EQ(source.transform().parent()->gameObject().name, "Coin");
  GameObject* coin = manager->Spawn("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_NE(coin, &source);
  manager->Despawn(source);  // the template itself never goes into its pool
  EXPECT_FALSE(pool->IsInTransit(source));

  GameObject& again = GameObject::Create("Coin");
  manager->CreatePoolFromObjectIfNotExists(&again, "Coin", 4, true);
  // A second object under a known pool name only raises the size, here from 2 to 4.
  EXPECT_EQ(pool->allocatedCount(), 4);
  Frames(1);
  EXPECT_TRUE(Ref<GameObject>(&source));
  EXPECT_FALSE(GameObject::Find("Coin(Clone)"));

  EXPECT_EQ(manager->Spawn("Nothing"), nullptr);
  GameObject& stray = GameObject::Create("Stray");
  // A Ref turns false once its object is destroyed, so the end of the stray can be checked without
  // touching a dead object. Despawn destroys what belongs to no pool.
  Ref<GameObject> strayRef(stray);
  manager->Despawn(stray);
  Frames(1);
  EXPECT_FALSE(strayRef);
  // MakePool was not called in this test, so Spark has no pool and the copy carries no PoolObject.
  GameObject* plain = manager->Spawn(*templateObject);  // not pooled: a plain copy
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetComponent<PoolObject>(), nullptr);
}

TEST_F(PoolTest, DespawnAllReturnsEveryActiveCopy) {
  Pool& pool = MakePool(4, true);
  for (int i = 0; i < 3; ++i) manager->Spawn("Spark");
  manager->DespawnAll();
  EXPECT_EQ(pool.spawnCount, 0);
  EXPECT_EQ(pool.TransitCount(), 3);
  // Walks the whole node, so the fourth copy, which was never spawned, is checked as well.
  for (Transform* child : pool.container->transform().children()) EXPECT_FALSE(child->gameObject().activeSelf());
}

TEST_F(PoolTest, AdHocCopiesGoOnceTheirOwnerIsGone) {
  GameObject& owner = GameObject::Create("Owner");
  GameObject& keeper = GameObject::Create("Keeper");
  GameObject& copy = manager->InstantiateAdHoc(*templateObject, owner);
  GameObject& kept = manager->InstantiateAdHoc(*templateObject, keeper);
  EXPECT_EQ(copy.name, "Spark");
  EXPECT_EQ(copy.transform().parent()->gameObject().name, "AdHoc");
  EXPECT_EQ(&manager->EnsureAdHocPool(), manager->adHocPool.get());
  Ref<GameObject> copyRef(copy);
  Ref<GameObject> keptRef(kept);
  GameObject::Destroy(owner);
  // Lets the owner's destruction take effect before stale copies are looked for. The second frame
  // below does the same for the released copy, leaving one of the two owner entries.
  Frames(1);
  manager->ReleaseStaleAdHocObjects();
  Frames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(manager->adHocPool->instanceOwners.size(), 1u);
}

TEST_F(PoolTest, APoolWithoutATemplateSaysSoAndStaysUnusable) {
  auto pool = std::make_shared<Pool>();
  auto before = Log::Snapshot().size();
  manager->AddPool(pool);
  // Takes the sequence number of the last entry written before AddPool, so that only newer
  // messages are searched. With an empty log, before - 1 would wrap around, hence the 0.
  auto entries = Log::Since(before ? Log::Snapshot()[before - 1].sequence : 0);
  bool found = false;
  for (const auto& e : entries)
    found = found || e.text == "Can't initialize object pool without game object (PoolManager)";
  EXPECT_TRUE(found);
  EXPECT_TRUE(manager->pools.empty());
  EXPECT_EQ(pool->Spawn(), nullptr);
}

TEST_F(PoolTest, RemovingTheHolderRemovesItsPools) {
  MakePool(2, true);
  // Reached through a fresh lookup and not kept as a pool reference, since the pool goes away with
  // its holder.
  GameObject& holder = *manager->GetPool("Spark")->poolContainer;
  GameObject::Destroy(holder);
  Frames(1);
  EXPECT_FALSE(manager->PoolExists("Spark"));
}

}  // namespace
