/*
 * Drives the engine one frame at a time and checks which hooks run, and in what order, from object
 * creation to destruction. Probe components write "label:Hook" lines into the fixture's journal. A
 * test performs an action, advances with Frames, then compares the journal, often clearing it in
 * between so that just the last step counts. Much of the engine's work waits for a frame: Start,
 * destruction and scene loads show their effect after the next Frames call, while Awake, OnEnable
 * and OnDisable are logged at once. Later tests cover prefabs, clones, singletons and transform
 * composition with the same fixture.
 */
#include <algorithm>

#include "EngineFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/PersistentObject.h"

using engine::GameObject;
using Journal = std::vector<std::string>;

namespace {

// Picks one probe's hooks out of a journal shared by several, keeping their order and dropping the
// label. With label "a", "a:Start" becomes "Start", while "ab:Start" is left out because the colon
// is part of the prefix. An unknown label gives an empty journal.
Journal Only(const Journal& journal, const std::string& label) {
  Journal result;
  for (const auto& entry : journal) {
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test. The extra 1 skips the colon.
    if (entry.rfind(label + ":", 0) == 0) result.push_back(entry.substr(label.size() + 1));
  }
  return result;
}

// Creates a new object carrying a probe from inside its own Update, once.
class Spawner : public engine::Component {
 public:
  explicit Spawner(Journal* journal) : journal_(journal) {}
  void Update() override {
    // Without this guard each Update would add another child, and the journal would hold several
    // "late:Start" entries.
    if (spawned_) return;
    spawned_ = true;
    // The child's probe writes to the same journal as the test, under its own label, so Only can
    // pick it out.
    GameObject::Create("child").AddComponent<Probe>(journal_, "late");
  }

 private:
  Journal* journal_;
  bool spawned_ = false;
};

}  // namespace

TEST_F(EngineTest, HooksRunInLifecycleOrder) {
  GameObject::Create("a").AddComponent<Probe>(&journal, "a");
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));  // at once, Start waits for the frame loop

  journal.clear();
  Frames(1);  // the first frame has no elapsed time, so no fixed step yet
  EXPECT_EQ(journal, (Journal{"a:Start", "a:Update", "a:LateUpdate"}));

  journal.clear();
  Frames(1);  // 1/60 s: no whole 0.02 s step yet
  Frames(1);  // 2/60 s: one fixed step, before Update
  // The second of these frames has 2/60 s, about 0.033 s, of game time behind it. That covers one
  // step of 0.02 s and leaves about 0.013 s over, hence a single FixedUpdate.
  EXPECT_EQ(journal, (Journal{"a:Update", "a:LateUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(EngineTest, ObjectsCreatedDuringUpdateStartNextFrameBeforeAnyUpdate) {
  GameObject::Create("spawner").AddComponent<Spawner>(&journal);
  Frames(1);
  // Awake and OnEnable ran inside the spawner's Update. The child gets neither Start nor Update in
  // the frame that created it.
  EXPECT_EQ(Only(journal, "late"), (Journal{"Awake", "OnEnable"}));
  journal.clear();
  Frames(3);
  Journal late = Only(journal, "late");
  // A fatal check, because front() on an empty vector is undefined.
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late.front(), "Start");
  EXPECT_EQ(std::count(late.begin(), late.end(), "Start"), 1);
}

TEST_F(EngineTest, InactiveObjectsWakeWhenFirstActivatedAndDisabledComponentsGetNoUpdates) {
  GameObject& object = GameObject::Create("sleeper");
  // Switched off before the probe is added, so that Awake is held back too and not just the
  // updates.
  object.SetActive(false);
  auto& probe = object.AddComponent<Probe>(&journal, "p");
  Frames(2);
  EXPECT_TRUE(journal.empty());

  object.SetActive(true);
  EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable"}));
  journal.clear();
  // The probe is disabled before it has seen a single frame while active, so its Start is still
  // owed.
  probe.SetEnabled(false);
  Frames(3);
  EXPECT_EQ(journal, (Journal{"p:OnDisable"}));

  journal.clear();
  probe.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(journal.front(), "p:OnEnable");
  // The owed Start comes after OnEnable and ahead of the first Update.
  EXPECT_EQ(journal[1], "p:Start");
}

TEST_F(EngineTest, DeactivatingAParentDisablesItsChildren) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Probe>(&journal, "c");
  journal.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched by the parent. That is why reactivating the parent is enough
  // to enable the probe again.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(journal, (Journal{"c:OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(journal.back(), "c:OnEnable");
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
  GameObject& parent = GameObject::Create("parent");
  parent.AddComponent<Probe>(&journal, "parent");
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform());
  auto& childProbe = child.AddComponent<Probe>(&journal, "child");
  // The Refs are taken while both objects live and are held across the destruction. After the
  // frame the test asks them, not the plain references, whether the objects are gone.
  engine::Ref<GameObject> parentRef(parent);
  engine::Ref<Probe> childRef(childProbe);
  Frames(1);
  journal.clear();

  GameObject::Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  // Neither probe gets an Update in the frame that ends it, or the list would show one. Each label
  // is checked on its own, so the order between parent and child stays open.
  EXPECT_EQ(Only(journal, "parent"), (Journal{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(Only(journal, "child"), (Journal{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(app->world().ObjectCount(), 0u);
}

TEST_F(EngineTest, DestroyingOneComponentKeepsItsObject) {
  GameObject& object = GameObject::Create("o");
  auto& probe = object.AddComponent<Probe>(&journal, "p");
  engine::Ref<Probe> ref(probe);
  GameObject::Destroy(probe);
  EXPECT_EQ(object.GetComponent<Probe>(), nullptr);  // hidden at once from lookups
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("o"), &object);
  // There is no Start here: the probe was destroyed before its first frame, yet it still gets
  // OnDisable and OnDestroy to match its OnEnable and Awake.
  EXPECT_EQ(Only(journal, "p"), (Journal{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(EngineTest, SceneLoadsReplaceSceneObjectsButKeepPersistentOnes) {
  // A scene is a name with a function that creates its objects. The function runs when the scene
  // is loaded, not when it is registered.
  engine::SceneManager::Register("One", [this] { GameObject::Create("one").AddComponent<Probe>(&journal, "one"); });
  engine::SceneManager::Register("Two", [] { GameObject::Create("two"); });
  engine::SceneManager::LoadScene("One");
  // LoadScene only asks for the load. The next frame carries it out, after which the active name
  // changes.
  EXPECT_TRUE(engine::SceneManager::IsLoading());
  Frames(1);
  EXPECT_FALSE(engine::SceneManager::IsLoading());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "One");
  GameObject& keeper = GameObject::Create("keeper");
  GameObject::DontDestroyOnLoad(keeper);
  GameObject& marked = GameObject::Create("marked");
  // The mark does not make a scene load destroy the object, as the check after loading "Two"
  // shows. It goes when DestroyMarkedObjects is called.
  marked.AddComponent<engine::PersistentObject>().SetDestroyOnReload();

  auto operation = engine::SceneManager::LoadSceneAsync("Two");
  EXPECT_FALSE(operation->isDone);
  Frames(1);
  EXPECT_TRUE(operation->isDone);
  EXPECT_EQ(GameObject::Find("one"), nullptr);
  // The old scene's object is taken down through its hooks, not just dropped from lookups.
  EXPECT_EQ(Only(journal, "one").back(), "OnDestroy");
  EXPECT_NE(GameObject::Find("two"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  ASSERT_NE(GameObject::Find("marked"), nullptr);

  EXPECT_EQ(engine::PersistentObject::MarkedCount(), 1u);
  engine::PersistentObject::DestroyMarkedObjects();
  // DestroyMarkedObjects takes effect over a frame like other destruction, and the marked count
  // falls back to zero with it.
  Frames(1);
  EXPECT_EQ(GameObject::Find("marked"), nullptr);
  EXPECT_EQ(engine::PersistentObject::MarkedCount(), 0u);
}

TEST_F(EngineTest, PrefabsAndClonesBuildTheSameObject) {
  engine::Prefabs::Register("Crate", [this](GameObject& object) {
    object.tag = "Crate";
    object.AddComponent<Probe>(&journal, "crate");
    GameObject& lid = GameObject::Create("lid");
    // With false the lid's local values are kept as they are rather than adjusted to hold its
    // world place.
    lid.transform().SetParent(&object.transform(), false);
    lid.transform().localPosition = {0, 1};
  });
  GameObject* crate = engine::Prefabs::Instantiate("Crate", {5, 2});
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->tag, "Crate");
  // The crate stands at (5, 2) and the lid sits at (0, 1) relative to it, which gives (5, 3).
  EXPECT_EQ(crate->transform().Find("lid")->position(), (engine::Vec3{5, 3}));
  EXPECT_EQ(engine::Prefabs::Instantiate("Nothing"), nullptr);

  GameObject& copy = GameObject::Instantiate(*crate);
  EXPECT_EQ(copy.name, "Crate(Clone)");
  EXPECT_NE(copy.GetComponent<Probe>(), crate->GetComponent<Probe>());
  EXPECT_NE(copy.GetComponent<Probe>(), nullptr);
  // Must hold before GetChild(0) is used below.
  ASSERT_EQ(copy.transform().childCount(), 1);
  EXPECT_EQ(copy.GetComponentInChildren<Probe>(), copy.GetComponent<Probe>());
  // Looking upwards from the copied lid has to reach the copy's probe. Finding the original's
  // would mean the lid was still tied to the source crate.
  EXPECT_EQ(copy.transform().GetChild(0)->gameObject().GetComponentInParent<Probe>(), copy.GetComponent<Probe>());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "crate:Awake"), 2);
}

namespace {
// Each type passes itself as the template argument, so Manager and Counter each have an Instance
// of their own. Manager has to be added to an object, while Counter needs none.
class Manager : public engine::SingletonComponent<Manager> {};
struct Counter : engine::Singleton<Counter> {
  int value = 0;
};
}  // namespace

TEST_F(EngineTest, SingletonComponentFindsTheFirstActiveOneAgainAfterDestruction) {
  EXPECT_EQ(Manager::Instance(), nullptr);
  GameObject& first = GameObject::Create("first");
  auto& a = first.AddComponent<Manager>();
  GameObject& second = GameObject::Create("second");
  auto& b = second.AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &a);
  GameObject::Destroy(first);
  Frames(1);
  // The lookup moves on to the second manager and does not hold on to the destroyed one.
  EXPECT_EQ(Manager::Instance(), &b);

  Counter::Instance().value = 3;
  EXPECT_EQ(Counter::Instance().value, 3);
}

// The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by the
// parent's (10, 0) to (10, 2). Another order of these steps would give a different point.
TEST_F(EngineTest, TransformComposesParentRotationAndScale) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().localPosition = {10, 0};
  parent.transform().localRotation = 90;
  parent.transform().localScale = {2, 2, 1};
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().localPosition = {1, 0};
  engine::Vec3 world = child.transform().position();
  EXPECT_NEAR(world.x, 10, 1e-5);
  EXPECT_NEAR(world.y, 2, 1e-5);
  child.transform().SetParent(nullptr);  // keeps its world place
  EXPECT_NEAR(child.transform().localPosition.y, 2, 1e-5);
  EXPECT_NEAR(child.transform().localRotation, 90, 1e-5);
}
