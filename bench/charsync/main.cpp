// charsync: what the character sync costs. Prints
//  1. bytes per character state: the packed record and its stream entry, over a scripted minute of eight
//     characters (walking, standing, jumping, aiming, hurt), against the twelve positional values;
//  2. downstream bytes per client with eight real clients over a real room server (ENet on loopback), each
//     owning one scripted character and showing seven copies at 30 states a second; and how far the copies
//     trail their owners;
//  3. CPU per tick of the sync for eight characters.
//
//   charsync [--seconds S]     (the real-server run measures S seconds, 8 unless set)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/sync/CharacterSync.h"
#include "net/client/RoomClient.h"
#include "net/engine/NetworkSystem.h"
#include "net/protocol/StreamCodec.h"
#include "net/server/RoomServer.h"
#include "shooter/CharacterMovement.h"

namespace {

constexpr int kCharacters = 8;
constexpr int kTicksPerSecond = 30;
// Layer of the networked heroes. RealServer turns off its collisions with itself, so the
// characters of eight clients can share one scene and still stand on the floor.
constexpr int kCharacterLayer = 8;

// Takes the vector by value, so the caller's order survives the sort. The index is cut down, not
// rounded: with 100 values, p = 0.95 gives 94.05 and picks values[94]; p = 1.0 picks the largest.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// What a player does, on a four-second loop shifted per character: walk right, stand, jump and walk left,
// stand; aim (a slowly turning stick) half of the time; lose 30 hp every five seconds and regain 10 % a
// second after four quiet seconds.
struct Script {
  int character = 0;
  float hp = 420;
  float sinceHurt = 10;
  double nextHurt = 0;

  // The shift is half a second per character, so eight characters start at eight different points
  // of the loop: at t = 0 character 1 is walking right and character 3, at phase 1.5, is standing.
  float XInput(double t) const {
    const double phase = std::fmod(t + 0.5 * character, 4.0);
    if (phase < 1.2) return 1;
    if (phase < 2.0) return 0;
    if (phase < 3.2) return -0.75f;
    return 0;
  }
  // The window is one dt wide, so a caller stepping by the same dt gets about one jump per loop.
  // Passing a dt longer than the real step would report the same jump several times.
  bool JumpNow(double t, double dt) const {
    const double phase = std::fmod(t + 0.5 * character, 4.0);
    return phase >= 2.0 && phase < 2.0 + dt;
  }
  // Six seconds against the four of the walk: the two cycles drift apart and a character's
  // combination of walking and aiming repeats only after twelve seconds.
  bool Aiming(double t) const { return std::fmod(t + 0.7 * character, 6.0) < 3.0; }
  // A unit vector turning at 0.8 radians a second, so a full circle takes about 7.9 seconds; the
  // character number shifts the start angle by that many radians.
  engine::Vec2 Aim(double t) const {
    const double angle = 0.8 * t + character;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
  }
  // Call once per step with rising t. nextHurt starts at 0, so the first call already takes hp
  // from 420 to 390 and clears sinceHurt. Healing begins once more than 4 seconds have passed and
  // adds 42 a second, so the 30 hp are back after about 0.7 seconds, before character 0 is hurt
  // again at 5. Higher characters wait longer: number 7 is hurt every 7.1 seconds.
  void Vitals(double t, double dt) {
    sinceHurt += static_cast<float>(dt);
    if (t >= nextHurt) {
      hp = std::max(0.0f, hp - 30);
      sinceHurt = 0;
      nextHurt = t + 5 + 0.3 * character;
    }
    if (sinceHurt > 4) hp = std::min(420.0f, hp + 42 * static_cast<float>(dt));
  }
  // Fills the controller's fields on the sync, as the controller will.
  void Drive(bb::CharacterSync& sync, double t, double dt) {
    Vitals(t, dt);
    sync.xInput = XInput(t);
    sync.moving = sync.xInput != 0;
    // hp is kept as a float because healing adds 1.4 a tick at 30 ticks a second; only the whole
    // part goes to the sync.
    sync.hp = static_cast<int>(hp);
    sync.maxHealth = 420;
    const engine::Vec3 at = sync.transform().position();
    // Outside the aiming half, lastAimPos keeps its last direction, so the point below still moves
    // along with the character.
    if (Aiming(t)) {
      const engine::Vec2 aim = Aim(t);
      sync.lastAimPos = {aim.x, aim.y, 0};
    }
    sync.mousePos = {at.x + sync.lastAimPos.x, at.y + 0.3f + sync.lastAimPos.y, 0};
    // Zero input leaves the scale alone: a standing character keeps facing the way it last walked.
    if (sync.xInput != 0) sync.transform().localScale.x = sync.xInput > 0 ? 1.0f : -1.0f;
  }
};

// ---- 1. Bytes per state, offline -----------------------------------------------------------------------

void BytesPerState() {
  std::vector<double> records, entries, positional;
  std::vector<bb::CharacterStateEncoder> encoders(kCharacters);
  std::vector<Script> scripts(kCharacters);
  std::vector<bb::CharacterState> states(kCharacters);
  for (int c = 0; c < kCharacters; ++c) {
    scripts[c].character = c;
    states[c].position = {static_cast<float>(c * 6), 2};
  }
  const double dt = 1.0 / kTicksPerSecond;
  // 60 seconds of 30 ticks for eight characters give 14400 samples in each of the three lists.
  for (int tick = 0; tick < 60 * kTicksPerSecond; ++tick) {
    const double t = tick * dt;
    for (int c = 0; c < kCharacters; ++c) {
      Script& script = scripts[c];
      bb::CharacterState& s = states[c];
      script.Vitals(t, dt);
      // A platformer's motion without the physics: walking speed 6, a jump of 11 m/s under 25 m/s².
      s.xInput = script.XInput(t);
      s.velocity.x = 6 * s.xInput;
      if (script.JumpNow(t, dt)) s.velocity.y = 11;
      // The test on velocity lets gravity act in the take-off tick too, while the position is
      // still 2: 11 becomes about 10.17 before the move. A character at rest on the ground meets
      // neither condition.
      if (s.position.y > 2 || s.velocity.y > 0) s.velocity.y -= 25 * static_cast<float>(dt);
      s.position += s.velocity * static_cast<float>(dt);
      // Landing clears the velocity before isFalling is worked out below, so the tick that touches
      // the ground already reports a character that is not falling.
      if (s.position.y < 2) {
        s.position.y = 2;
        s.velocity.y = 0;
      }
      s.moving = s.xInput != 0;
      s.isFalling = s.velocity.y < 0;
      if (s.xInput != 0) s.facing = s.xInput > 0 ? 1.0f : -1.0f;
      if (script.Aiming(t)) s.aimDirection = script.Aim(t);
      // The same point Drive computes for a live sync: one unit along the aim from 0.3 above the
      // position.
      s.aimPoint = s.position + engine::Vec2{s.aimDirection.x, 0.3f + s.aimDirection.y};
      s.hp = static_cast<int>(script.hp);
      s.maxHealth = 420;

      const std::string record = encoders[c].Encode(s);
      std::string values, entry;
      net::AppendStreamValues(values, {record});
      // Character 0 is actor 1 here, so its id is kViewIdsPerActor + 1. The positional entry below
      // uses the same id, which leaves the values as the only difference between the two sizes.
      net::AppendStreamEntry(entry, (c + 1) * net::kViewIdsPerActor + 1, values);
      records.push_back(static_cast<double>(record.size()));
      entries.push_back(static_cast<double>(entry.size()));
      std::string oldValues, oldEntry;
      // The twelve values are measured with their entry framing, so their mean compares with the
      // stream entry's mean and not with the bare record's.
      net::AppendStreamValues(oldValues,
                              {s.position, s.velocity, s.aimPoint, s.moving, s.isFalling, s.xInput, false, s.facing,
                               s.aimDirection, std::int32_t{0}, std::int32_t{s.hp}, std::int32_t{s.maxHealth}});
      net::AppendStreamEntry(oldEntry, (c + 1) * net::kViewIdsPerActor + 1, oldValues);
      positional.push_back(static_cast<double>(oldEntry.size()));
    }
  }
  std::printf("1. bytes per character state (scripted minute, %d characters, %d states)\n", kCharacters,
              static_cast<int>(records.size()));
  std::printf("   packed record      mean %5.2f  p50 %4.0f  p95 %4.0f  max %4.0f\n", Mean(records),
              Percentile(records, 0.5), Percentile(records, 0.95), Percentile(records, 1.0));
  std::printf("   its stream entry   mean %5.2f  p50 %4.0f  p95 %4.0f  max %4.0f  (view id, length, mark)\n",
              Mean(entries), Percentile(entries, 0.5), Percentile(entries, 0.95), Percentile(entries, 1.0));
  std::printf("   12 positional values mean %5.2f  (the form the record replaces)\n", Mean(positional));
  // A client shows the seven other characters, not its own. A mean entry of 20 bytes, for example,
  // would give 20 * 7 * 30 = 4200 B/s.
  std::printf("   7 copies at 30/s: %.0f B/s of entries per client, before packet headers\n",
              Mean(entries) * 7 * kTicksPerSecond);
}

// ---- 2. Real clients over a real server ----------------------------------------------------------------

// Drives the owner's character from its script; does nothing on copies.
class ScriptedOwner : public engine::Component {
 public:
  Script script;
  double time = 0;
  void FixedUpdate() override {
    auto* movement = GetComponent<shooter::CharacterMovement>();
    auto* sync = GetComponent<bb::CharacterSync>();
    // Heroes of both kinds carry this component. On a copy the step ends here, so its script time
    // stays at 0 and its synced fields are left to the stream.
    if (movement == nullptr || sync == nullptr || !movement->isOwner) return;
    const double dt = 0.02;
    time += dt;
    // Drive comes before the movement lines because they pass on the xInput it has just set. It
    // does not touch isFalling, which is taken from the real velocity at the end.
    script.Drive(*sync, time, dt);
    movement->horizontalInput = sync->xInput;
    if (script.JumpNow(time, dt) && movement->jumpAllowed()) movement->Jump();
    sync->isFalling = movement->velocity().y < 0;
  }
};

// Decides on waking whether the object is its client's own character or a copy, and sets up
// movement, physics and sync to match. An object without a view counts as a copy.
class SpawnAsNetworked : public engine::Component {
 public:
  void Awake() override {
    auto* view = GetComponent<net::NetworkView>();
    const bool mine = view != nullptr && view->IsMine();
    GetComponent<shooter::Movement>()->isOwner = mine;
    // A copy gets its place from the sync; frozen, it is not also pulled down by gravity or pushed
    // by contacts.
    if (!mine) GetComponent<engine::Rigidbody2D>()->SetConstraints(engine::FreezeAll);
    net::NetworkSystem* system = view != nullptr ? view->system() : nullptr;
    auto* sync = GetComponent<bb::CharacterSync>();
    // The lambda keeps a plain pointer, so the network system has to outlive any use of this
    // clock. Without a system the time is 0.
    sync->roomClock = [system] { return system != nullptr ? system->service().ServerTime() : 0.0; };
    sync->developmentLog = false;
    // mine is true only with a view, so view can be used here. The first spawn value is the
    // character number RealServer passes as an int32; a value of another type leaves the script at
    // character 0.
    if (mine && !view->spawnData().empty()) {
      if (const auto* c = std::get_if<std::int32_t>(&view->spawnData()[0]))
        GetComponent<ScriptedOwner>()->script.character = *c;
    }
  }
};

void BuildHero(engine::GameObject& object) {
  object.layer = kCharacterLayer;
  object.AddComponent<engine::Rigidbody2D>().SetConstraints(engine::FreezeRotation);
  object.AddComponent<engine::CircleCollider2D>().radius = 0.5f;
  object.AddComponent<shooter::CharacterMovement>();
  object.AddComponent<bb::CharacterSync>();
  object.AddComponent<ScriptedOwner>();
  // Added last, because its Awake looks up the components above and uses them directly.
  object.AddComponent<SpawnAsNetworked>();
}

// Runs a room server's loop on its own thread while the main thread steps the clients. The figures
// are read only between two runs of the loop, so the statistics need no lock here.
class ServerOnThread {
 public:
  explicit ServerOnThread(net::ServerConfig config) : server_(std::move(config), engine::SystemClock::Shared()) {}
  bool Start() {
    if (!server_.Start()) return false;
    Resume();
    return true;
  }
  // stop_ must be cleared before the thread starts, or the true left by Pause could end the new
  // loop at once. Call it only when no loop is running: assigning to a std::thread that is still
  // joinable ends the program.
  void Resume() {
    stop_.store(false);
    thread_ = std::thread([this] { server_.Run(stop_); });
  }
  // Stops the loop so its figures can be read.
  net::ServerStats Pause() {
    // Flag, join, then read: after the join nothing else is changing the figures. The joinable
    // test lets Pause run twice or without a start, which the destructor relies on.
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    return server_.Stats();
  }
  ~ServerOnThread() { Pause(); }
  std::uint16_t Port() const { return server_.Port(); }

 private:
  net::RoomServer server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void RealServer(double seconds) {
  net::ServerConfig config;
  config.host = "127.0.0.1";
  // Port 0 lets the system pick a free one; the clients get the real number from server.Port()
  // once the server has started.
  config.port = 0;
  ServerOnThread server(config);
  if (!server.Start()) {
    std::printf("2. could not start a room server\n");
    return;
  }
  engine::ApplicationConfig appConfig;
  appConfig.createWindow = false;
  appConfig.headless = true;
  engine::Application app(appConfig);
  engine::PhysicsWorld physics(&app);
  engine::Physics2D::IgnoreLayerCollision(kCharacterLayer, kCharacterLayer);
  engine::Prefabs::Register("BenchHero", BuildHero);
  auto& floor = engine::GameObject::Create("Floor");
  // One metre thick and centred at -0.5, so its top lies at y = 0. It reaches from x = -76 to 124,
  // while the heroes start between 0 and 42.
  floor.transform().SetPosition({24, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider2D>().size = {200, 1};

  // The system is built on a reference to the room. Members are destroyed in reverse order, so the
  // room, declared first, outlives it.
  struct Client {
    std::unique_ptr<net::RoomClient> room;
    std::unique_ptr<net::NetworkSystem> system;
  };
  std::vector<Client> clients(kCharacters);
  for (auto& c : clients) {
    c.room = std::make_unique<net::RoomClient>(engine::SystemClock::Shared());
    c.system = std::make_unique<net::NetworkSystem>(*c.room);
    app.AddSystem(c.system.get());
  }
  // Steps the app until done() holds or limit seconds of real time are over. done() is asked once
  // more at the end, so a condition met by the last step still counts. With a condition that is
  // always false it is simply a timed run, as in the warm-up below.
  auto stepUntil = [&](auto done, double limit) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done() && std::chrono::steady_clock::now() < end) app.Step();
    return done();
  };
  net::ConnectSettings settings;
  settings.port = server.Port();
  settings.gameVersion = "0.1";
  for (int i = 0; i < kCharacters; ++i) {
    settings.nickname = fmt::format("p{}", i);
    clients[i].room->Connect(settings);
  }
  const bool connected = stepUntil(
      [&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](const Client& c) { return c.room->IsConnectedAndReady(); });
      },
      10);
  // The room has to exist before the others can join it, so client 0 creates it and the rest wait
  // until it is inside.
  clients[0].room->CreateRoom("bench", {});
  stepUntil([&] { return clients[0].room->InRoom(); }, 5);
  for (int i = 1; i < kCharacters; ++i) clients[i].room->JoinRoom("bench");
  const bool joined = stepUntil(
      [&] { return std::all_of(clients.begin(), clients.end(), [](const Client& c) { return c.room->InRoom(); }); },
      10);
  if (!connected || !joined) {
    std::printf("2. the clients could not meet in a room\n");
    return;
  }
  for (int i = 0; i < kCharacters; ++i)
    clients[i].system->Instantiate("BenchHero", {static_cast<float>(i * 6), 1, 0}, 0, {std::int32_t{i}});
  const auto heroes = [] { return engine::GameObject::FindObjectsOfType<bb::CharacterSync>(); };
  // Every client's objects live in this one scene, so the full count is 8 * 8 = 64: eight owners
  // and 56 copies.
  stepUntil([&] { return heroes().size() == static_cast<std::size_t>(kCharacters) * kCharacters; }, 10);

  // Warm up, then measure a window.
  stepUntil([] { return false; }, 2);
  // Stopping the server for a moment gives a steady reading of its byte counters; the difference
  // to the second reading after the window is what gets reported.
  const net::ServerStats before = server.Pause();
  server.Resume();
  std::vector<double> gaps;
  std::vector<int> readsBefore;
  // Counters are matched by position in the list further down, so heroes() must return the same
  // objects in the same order both times. No hero is created or destroyed on purpose in between.
  for (auto* sync : heroes()) readsBefore.push_back(sync->mouseLagCounter);
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  int frames = 0;
  while (std::chrono::steady_clock::now() < end) {
    app.Step();
    // Gaps are sampled on every tenth frame, since the search below compares each copy with the
    // whole list of heroes.
    if (++frames % 10 != 0) continue;
    // How far each copy is shown from where its owner is.
    for (auto* copy : heroes()) {
      // Owner and copy share a view id. Both are in the same scene, so the distance is measured
      // directly at one moment, with no clocks to compare.
      if (!copy->IsCopy()) continue;
      auto* copyView = copy->GetComponent<net::NetworkView>();
      for (auto* owner : heroes())
        if (!owner->IsCopy() && owner->GetComponent<net::NetworkView>()->viewId() == copyView->viewId())
          gaps.push_back(engine::Vec2::Distance(copy->transform().position().xy(),
                                                owner->GetComponent<shooter::Movement>()->position()));
    }
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The time is taken before this stop, so waiting for the loop to end does not stretch the
  // window. The server then runs on while the clients are taken down.
  const net::ServerStats after = server.Pause();
  server.Resume();
  double reads = 0;
  int copies = 0, refused = 0;
  const auto all = heroes();
  for (std::size_t i = 0; i < all.size(); ++i) {
    refused += all[i]->RefusedRecords();
    if (!all[i]->IsCopy()) continue;
    ++copies;
    // The growth of mouseLagCounter during the window is taken as the number of states this copy
    // has read.
    reads += all[i]->mouseLagCounter - (i < readsBefore.size() ? readsBefore[i] : 0);
  }
  // What the server sends is what the clients receive, so bytesOut is the downstream. 480000 bytes
  // in 8 seconds would be 480000 / 8 / 8 = 7500 B/s for each client.
  const double down = static_cast<double>(after.bytesOut - before.bytesOut) / elapsed / kCharacters;
  const double up = static_cast<double>(after.bytesIn - before.bytesIn) / elapsed / kCharacters;
  std::printf("2. real room server over ENet on loopback: %d clients, one character each, %.1f s measured\n",
              kCharacters, elapsed);
  std::printf("   downstream per client %.0f B/s (UDP payload: every message, pings included), upstream %.0f B/s\n",
              down, up);
  std::printf("   states read per copy %.1f a second; %d records refused\n",
              copies > 0 ? reads / copies / elapsed : 0.0, refused);
  std::printf("   copy shown from its owner: mean %.3f m, p95 %.3f m, max %.3f m\n", Mean(gaps), Percentile(gaps, 0.95),
              Percentile(gaps, 1.0));
  // The app holds plain pointers to the systems, which are destroyed with clients before the app
  // is, so they are taken out first.
  for (auto& c : clients) app.RemoveSystem(c.system.get());
  // The layer rule was set through a static call and not on this app, so it is undone by hand
  // before the next part runs.
  engine::Physics2D::ResetLayerCollisions();
}

// ---- 3. CPU per tick -----------------------------------------------------------------------------------

void CpuPerTick() {
  engine::ApplicationConfig appConfig;
  appConfig.createWindow = false;
  appConfig.fast = true;
  engine::Application app(appConfig);
  engine::PhysicsWorld physics(&app);
  std::vector<bb::CharacterSync*> owners, copies;
  std::vector<Script> scripts(kCharacters);
  for (int c = 0; c < kCharacters; ++c) {
    scripts[c].character = c;
    // Each character gets an owner and a copy at the same place. No network lies between them: the
    // loop below hands the written values straight to the reader.
    for (bool copy : {false, true}) {
      auto& object = engine::GameObject::Create(copy ? "Copy" : "Owner");
      object.transform().SetPosition({static_cast<float>(c * 6), 1, 0});
      object.AddComponent<engine::Rigidbody2D>().SetConstraints(copy ? engine::FreezeAll : engine::FreezeRotation);
      object.AddComponent<shooter::CharacterMovement>().isOwner = !copy;
      auto& sync = object.AddComponent<bb::CharacterSync>();
      sync.developmentLog = false;
      sync.roomClock = [] { return 0.0; };
      (copy ? copies : owners).push_back(&sync);
    }
  }
  // One step lets the new objects start up before anything is timed. The app is not stepped again,
  // so physics and drawing stay out of the figures.
  app.Step();
  constexpr int kTicks = 20000;
  const double dt = 1.0 / kTicksPerSecond;
  // Per stream tick: every owner writes its state, every copy reads one, and every copy follows for the
  // physics steps of a tick (50 a second against 30 ticks).
  double writeSeconds = 0, readSeconds = 0, followSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (int tick = 0; tick < kTicks; ++tick) {
    const double t = tick * dt;
    std::vector<std::vector<net::Value>> written(kCharacters);
    for (int c = 0; c < kCharacters; ++c) {
      // Script and movement run before the first clock reading and are not counted. With no
      // physics running, the owner is moved by hand: full input gives 6 / 30 = 0.2 metres a tick,
      // so positions keep changing as they would in play.
      scripts[c].Drive(*owners[c], t, dt);
      const engine::Vec3 at = owners[c]->transform().position();
      owners[c]->transform().SetPosition({at.x + 6 * owners[c]->xInput * static_cast<float>(dt), at.y, 0});
    }
    auto t0 = Clock::now();
    for (int c = 0; c < kCharacters; ++c) {
      net::StreamWriter writer;
      owners[c]->OnStreamWrite(writer);
      // The values are moved out of the writer into a list that lives until the end of the tick,
      // because the readers in the next stage work from it.
      written[c] = std::move(writer.values());
    }
    auto t1 = Clock::now();
    for (int c = 0; c < kCharacters; ++c) {
      net::StreamReader reader(written[c], t - 0.05, 1);
      copies[c]->OnStreamRead(reader);
    }
    auto t2 = Clock::now();
    // Three ticks take 1 + 2 + 2 = 5 steps, which is the ratio of 50 steps to 30 ticks.
    const int steps = (tick % 3 == 0) ? 1 : 2;  // 5 steps every 3 ticks
    for (int s = 0; s < steps; ++s)
      for (auto* copy : copies) copy->Follow(0.02f);
    auto t3 = Clock::now();
    writeSeconds += std::chrono::duration<double>(t1 - t0).count();
    readSeconds += std::chrono::duration<double>(t2 - t1).count();
    followSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  // Turns total seconds into microseconds per tick: the factor is 50, so 0.2 seconds over the
  // whole run is 10 µs a tick for all eight characters together.
  const double us = 1e6 / kTicks;
  std::printf("3. CPU per stream tick for %d characters (%d ticks)\n", kCharacters, kTicks);
  std::printf(
      "   write (capture + pack) %.2f us, read (unpack + apply) %.2f us, follow (5/3 steps) %.2f us;"
      " total %.2f us\n",
      writeSeconds * us, readSeconds * us, followSeconds * us, (writeSeconds + readSeconds + followSeconds) * us);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 8;
  // The loop stops one short of the end, so a --seconds without a value after it is ignored and 8
  // stays. If it is given twice, the last one counts.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
  engine::Log::SetConsoleOutput(false);
  // The parts run one after another, and the two that need an Application each build their own,
  // which is gone again before the next part begins.
  BytesPerState();
  RealServer(seconds);
  CpuPerTick();
  return 0;
}
