/*
 * Moves a client through the room service, from connection to lobby to room to loaded match scene.
 * The public methods send requests, and the outcome arrives later in the service callbacks, which
 * update the shared state and raise events for listeners. Update then polls that state each frame
 * and starts the match on the master client. The key state is the human-plus-bot count, which
 * UpdatePlayerCount recomputes whenever players or room properties change, and the start flag,
 * which StartCustomGame arms. A service must be attached, by Use or by Start, before requests can
 * go out.
 */
#include "matchmaking/Connector.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "data/ProtoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/tasks/Awaiters.h"
#include "matchmaking/MapPoolScriptable.h"
#include "matchmaking/RandomNameGenerator.h"
#include "meta/PlayerModel.h"
#include "platform/HatDatabase.h"
#include "platform/MenuMessage.h"
#include "startup/DataCarrier.h"
#include "startup/EnvironmentConfigurationManager.h"

namespace bb {

namespace {

constexpr const char* kLog = "Connector";
constexpr float kReconnectPeriodSeconds = 2.0f;

// Reads one entry of a parallel array that may be absent (null) or too short. With three names and
// two levels, At(levels, 2, 0) gives 0.
template <typename T>
T At(const std::vector<T>* values, std::size_t index, T fallback) {
  return values != nullptr && index < values->size() ? (*values)[index] : fallback;
}

// A failure to load the hats counts as 0, so the draw in CreateABot becomes Range(-1, 0), which
// can give nothing but -1, and bots are still seated, bareheaded.
int HatCount() {
  try {
    return shooter::HatDatabase::Instance().count();
  } catch (const std::exception& e) {
    engine::Log::Error(kLog, "no hats for the bots: {}", e.what());
    return 0;
  }
}

}  // namespace

engine::Ref<Connector>& Connector::Remembered() {
  static engine::Ref<Connector> remembered;
  return remembered;
}

// A remembered connector that is already destroyed counts as none, so EnsureExists makes a new one
// instead of handing out a dead one.
Connector* Connector::instance() {
  Connector* known = Remembered().get();
  return known && !known->destroyed() ? known : nullptr;
}

Connector& Connector::EnsureExists() {
  if (Connector* live = instance()) return *live;
  return engine::GameObject::Create("Connector").AddComponent<Connector>();
}

void Connector::Awake() {
  if (instance() && instance() != this) {
    // Start reads this flag, so a duplicate that still gets that far attaches to nothing and
    // starts no reconnect loop.
    duplicate_ = true;
    engine::GameObject::Destroy(gameObject());
    return;
  }
  Remembered() = engine::Ref<Connector>(this);
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void Connector::Use(net::RoomService& service) { Attach(&service); }

void Connector::Attach(net::RoomService* service) {
  // Attaching the same service twice must not register the callbacks twice, or each event would be
  // handled double.
  if (service == service_ && attached_) return;
  // This has to run before service_ is overwritten, because Detach removes the callbacks from the
  // service that service_ still points to.
  Detach();
  service_ = service;
  if (service_ != nullptr) {
    service_->AddCallbacks(this);
    attached_ = true;
  }
}

void Connector::Detach() {
  if (service_ != nullptr && attached_) service_->RemoveCallbacks(this);
  attached_ = false;
}

void Connector::Start() {
  if (duplicate_) return;
  // A service given through Use() before this point wins; the game's own connection is looked up
  // when there is none yet.
  if (service_ == nullptr) {
    if (net::RoomService* service = net::MainRoomService()) Attach(service);
  }
  if (service_ == nullptr) {
    engine::Log::Error(kLog, "no room service: matchmaking is off");
    return;
  }
  // Must be set before SetAutoReconnect below, which starts no loop while started_ is false.
  started_ = true;
  // Update calls LoadScene on the master client alone; the other clients rely on this setting to
  // follow it into the match scene.
  service_->SetAutomaticallySyncScene(true);
  loadNow_ = false;
  rooms_.clear();
  SetAutoReconnect(true);
}

void Connector::OnDestroy() {
  Detach();
  // Compares identity, so a duplicate being destroyed leaves the remembered connector in place.
  if (Remembered().Unchecked() == this) Remembered().Reset();
}

void Connector::SetAutoReconnect(bool value) {
  autoReconnect_ = value;
  // At most one loop runs. Switching off and on again within one 2-second wait starts no second
  // loop: the sleeping one wakes, finds the flag true and carries on. Before Start the value is
  // merely recorded.
  if (autoReconnect_ && started_ && !reconnecting_) {
    reconnecting_ = true;
    StartTask(ReconnectLoop());
  }
}

engine::Task<void> Connector::ReconnectLoop() {
  while (autoReconnect_) {
    co_await engine::Awaiters::Seconds(kReconnectPeriodSeconds);
    // The flag can change during the wait, so it is checked again before a connection is
    // attempted.
    if (!autoReconnect_) break;
    // A connection attempt still pending after a whole period is requested again, not just a lost
    // connection.
    if (!service_->IsConnected() || service_->State() == net::ClientState::ConnectingToMaster) {
      service_->ConnectUsingSettings(gameVersion);
    }
  }
  reconnecting_ = false;
}

bool Connector::IsLiveBuild() {
  try {
    return EnvironmentConfigurationManager::Instance().ActiveConfiguration().IsReleaseBuild();
  } catch (const std::exception& e) {
    engine::Log::Error(kLog, "no active environment, searching as a development build: {}", e.what());
    // Searches and created rooms both take "isLive" from here, so after a failure they still agree
    // with each other.
    return false;
  }
}

// inCustom_ is set on joining and stays set after leaving, so the InRoom() test is what makes this
// false outside a room.
bool Connector::isInCustomGame() const { return inCustom_ && service_ != nullptr && service_->InRoom(); }

const MapPoolScriptable& Connector::Pools() const {
  return mapPools != nullptr ? *mapPools : MapPoolScriptable::Instance();
}

std::string Connector::MapForTrophies(std::int32_t trophies) const { return Pools().GetRandomMap(trophies); }

// --- Searching and creating ---------------------------------------------------------------------------

bool Connector::FindMatch() {
  if (service_ == nullptr) return false;
  const net::Properties expected{{Keys::isInMatchmaking, true}, {Keys::isLive, IsLiveBuild()}};
  return service_->JoinRandomRoom(expected, 0);
}

void Connector::CancelMatchmaking() {
  if (service_ != nullptr && service_->InRoom()) service_->LeaveRoom();
  curBots_.clear();
}

bool Connector::JoinCustomGame(const net::RoomInfo& room) {
  // Set before the request because OnJoinRoomFailed reads it: a failed pick from the list must not
  // turn into a random join.
  tryingToJoinCustom_ = true;
  return service_ != nullptr && service_->JoinRoom(room.name);
}

Connector::OrderedProperties Connector::CustomGameProperties(const std::string& mapName, bool allowBots,
                                                             bool disableAi, bool isInMatchMaking, bool isLive,
                                                             std::vector<std::int32_t> spawnPoints) {
  return {{Keys::started, false},
          {Keys::map, mapName},
          {Keys::customAllowBots, allowBots},
          {Keys::customDisableAi, disableAi},
          {Keys::isInMatchmaking, isInMatchMaking},
          {Keys::randomSpawnPoints, std::move(spawnPoints)},
          {Keys::isLive, isLive}};
}

net::RoomOptions Connector::CustomGameOptions(int maxPlayers, const OrderedProperties& properties) {
  net::RoomOptions options;
  // The cast keeps the low 8 bits: 8 stays 8, but 256 would become 0, so callers must pass at most
  // 255.
  options.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
  options.isVisible = true;
  options.emptyRoomTtlMs = 0;
  options.cleanupCacheOnLeave = true;
  for (const auto& [key, value] : properties) options.customProperties[key] = value;
  // FindMatch filters on "isInMatchmaking" and "isLive", and OnRoomListUpdate reads
  // "isInMatchmaking" from the listing, so these keys have to be visible from the lobby.
  options.lobbyProperties = {Keys::map, Keys::isInMatchmaking, Keys::isLive};
  return options;
}

// This room carries neither "customAllowBots" nor "randomSpawnPoints". Since StartCustomGame seats
// bots only when the first is present and true, it adds none here.
net::RoomOptions Connector::FallbackRoomOptions(int seats, const std::string& mapName, bool isLive) {
  net::RoomOptions options;
  options.maxPlayers = seats;
  options.isVisible = true;
  options.cleanupCacheOnLeave = true;
  // "isLive" as on every matchmaking room: without it no search of either build kind would find the room.
  options.customProperties = {{Keys::started, false},
                              {Keys::map, mapName},
                              {Keys::isInMatchmaking, true},
                              {Keys::isLive, isLive}};
  options.lobbyProperties = {Keys::map, Keys::isInMatchmaking, Keys::isLive};
  return options;
}

bool Connector::CreateCustomGame(const std::string& mapName, int maxPlayers, bool allowBots, bool disableAi,
                                 bool isInMatchMaking) {
  if (service_ == nullptr || !service_->IsConnectedAndReady()) return false;
  // The creator draws the spawn order once and stores it in the room, so clients can read one
  // shared order instead of drawing their own.
  const OrderedProperties properties = CustomGameProperties(mapName, allowBots, disableAi, isInMatchMaking,
                                                            IsLiveBuild(), GenerateRandomSpawnPoints());
  return service_->CreateRoom(service_->Nickname(), CustomGameOptions(maxPlayers, properties));
}

MatchSearch Connector::StartMatchmaking(std::int32_t trophies) {
  return StartMatchmaking(trophies, MatchmakingRule::TrophyThreshold());
}

// The returned value tells which way was chosen, not whether the request was sent; the results of
// both calls are dropped. The room made here has "isInMatchmaking" false, so another player's
// FindMatch does not land in it.
MatchSearch Connector::StartMatchmaking(std::int32_t trophies, std::int32_t threshold) {
  const MatchSearch search = MatchmakingRule::For(trophies, threshold);
  if (search == MatchSearch::SearchForPlayers) {
    FindMatch();
  } else {
    CreateCustomGame(MapForTrophies(trophies), MatchSeats, true, false, false);
  }
  return search;
}

bool Connector::CreateMatchmakingRoom(std::int32_t trophies) {
  return CreateCustomGame(MapForTrophies(trophies), MatchSeats, true, false, true);
}

std::vector<std::int32_t> Connector::GenerateRandomSpawnPoints() {
  return GenerateRandomSpawnPoints([](int low, int high) { return engine::Random::Range(low, high); });
}

// Shuffles by sorting points on random keys. Keys 50, 7, 90, 7, 60, 70, 80, 95 for points 0 to 7
// give 1, 3, 0, 4, 5, 6, 2, 7: points 1 and 3 tie on 7 and keep their order because the sort is
// stable. The same draws therefore give the same result everywhere.
std::vector<std::int32_t> Connector::GenerateRandomSpawnPoints(const IntRange& range) {
  std::vector<std::pair<int, std::int32_t>> keyed;
  keyed.reserve(SpawnPointCount);
  for (std::int32_t point = 0; point < SpawnPointCount; ++point) {
    keyed.emplace_back(range(0, std::numeric_limits<std::int32_t>::max()), point);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::int32_t> points;
  points.reserve(keyed.size());
  for (const auto& entry : keyed) points.push_back(entry.second);
  return points;
}

// --- Bot seats -----------------------------------------------------------------------------------------

void Connector::StartCustomGame() {
  if (!inCustom_ || loadNow_) return;
  const net::Properties& room = service_->RoomProperties();
  if (const bool* allowBots = net::Find<bool>(room, Keys::customAllowBots); allowBots && *allowBots) {
    curBots_.clear();
    // With 8 seats and 3 taken, n runs from 5 down to 1 and seats five bots; the last one, at n ==
    // 1, publishes them together. A full room skips the loop and publishes nothing.
    for (int n = service_->MaxPlayers() - totalPlayerCount_; n >= 1; --n) CreateABot(n == 1);
  }
  // This merely arms the start. Update waits until the count reaches the seat count, which for
  // bots happens once their arrays show up in the room's properties.
  startCustomGameNow_ = true;
}

std::string Connector::DrawBotName() const {
  return nameSource ? nameSource() : RandomNameGenerator::GetRandomName();
}

void Connector::CreateABot(bool send) {
  if (service_ == nullptr || !service_->InRoom()) return;
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (!data) {
    engine::Log::Error(kLog, "no game data: no bot seated");
    return;
  }
  // Taken before the bot is added, so the first bot asks for the profile of index 0, the second
  // for index 1.
  const auto index = static_cast<std::int32_t>(curBots_.size());
  Bot bot;
  auto taken = [this](const std::string& name) {
    return std::any_of(curBots_.begin(), curBots_.end(), [&](const Bot& other) { return other.name == name; });
  };
  // Names are unique among the bots, not against the humans in the room. The name source must be
  // able to give a name not yet used, since the loop ends on nothing else.
  do {
    bot.name = DrawBotName();
  } while (taken(bot.name));
  const std::int32_t trophies = PlayerModel::Instance().Trophies;
  // The profile depends on the local player's trophies and the bot's index, so bots in one room
  // can differ in strength.
  const HollinAIProfile& profile = data->GetHollinAIProfile(data->GetHollinAiProfileId(trophies, index));
  bot.aiProfileId = profile.AiProfileId;
  // The upper bound is exclusive, so this gives 0, 1 or 2; a profile that defines a hero type
  // replaces it on the next line.
  bot.heroType = engine::Random::Range(0, 3);
  if (profile.DefineHeroType) bot.heroType = static_cast<std::int32_t>(profile.HeroType);
  bot.level = profile.HeroLevel;
  // -1 means no hat. With 5 hats the draw gives -1 to 4, so each hat and going without are equally
  // likely.
  bot.hat = engine::Random::Range(-1, HatCount());
  curBots_.push_back(std::move(bot));
  if (send) PublishBots();
}

// Sends the whole of curBots_, not just the newest bot. Entry i of every array must describe the
// same bot, and one property update keeps the arrays in step for readers. CreateABot has already
// checked that service_ is set and in a room.
void Connector::PublishBots() {
  std::vector<std::string> names;
  std::vector<net::Vec3f> scores;
  std::vector<std::int32_t> heroTypes, levels, aiProfiles, hats;
  for (const Bot& bot : curBots_) {
    names.push_back(bot.name);
    scores.push_back(bot.scores);
    heroTypes.push_back(bot.heroType);
    levels.push_back(bot.level);
    aiProfiles.push_back(bot.aiProfileId);
    hats.push_back(bot.hat);
  }
  service_->SetRoomProperties({{Keys::botNames, std::move(names)},
                               {Keys::botScores, std::move(scores)},
                               {Keys::botHeroTypes, std::move(heroTypes)},
                               {Keys::botLevels, std::move(levels)},
                               {Keys::botAiProfiles, std::move(aiProfiles)},
                               {Keys::botHats, std::move(hats)}});
}

std::vector<Connector::Bot> Connector::GetBotList() const {
  std::vector<Bot> bots;
  if (service_ == nullptr) return bots;
  const net::Properties& room = service_->RoomProperties();
  // The names decide how many bots there are; the other arrays just fill in details.
  const auto* names = net::Find<std::vector<std::string>>(room, Keys::botNames);
  if (names == nullptr) return bots;
  // The arrays come from another client: one that is shorter than the names gives defaults, never a read
  // past its end.
  const auto* scores = net::Find<std::vector<net::Vec3f>>(room, Keys::botScores);
  const auto* heroTypes = net::Find<std::vector<std::int32_t>>(room, Keys::botHeroTypes);
  const auto* levels = net::Find<std::vector<std::int32_t>>(room, Keys::botLevels);
  const auto* aiProfiles = net::Find<std::vector<std::int32_t>>(room, Keys::botAiProfiles);
  for (std::size_t i = 0; i < names->size(); ++i) {
    Bot bot;
    bot.name = (*names)[i];
    bot.scores = At(scores, i, net::Vec3f{});
    bot.heroType = At(heroTypes, i, 0);
    bot.level = At(levels, i, 0);
    bot.aiProfileId = At(aiProfiles, i, 0);
    bots.push_back(std::move(bot));
  }
  return bots;
}

void Connector::UpdatePlayerCount() {
  if (service_ == nullptr) return;
  int count = service_->PlayerCount();
  // Until the room itself holds the bot names, bots do not count. This keeps the master from
  // seeing a full room, and loading the match, before the bots are published. With 3 humans and 5
  // published bots the total is 8.
  if (service_->RoomProperties().contains(Keys::botNames)) {
    if (!service_->IsMasterClient()) curBots_ = GetBotList();
    count += static_cast<int>(curBots_.size());
  }
  totalPlayerCount_ = count;
}

// --- The match start -----------------------------------------------------------------------------------

void Connector::Update() {
  if (service_ == nullptr || !service_->InRoom() || isLoadingGameScene_) return;
  // A closed room has had its match started already: a client that becomes master during that match must
  // not start it again.
  if (!service_->IsOpen()) return;
  // A full room alone does not start the match: StartCustomGame must have been called on this
  // client too.
  if (totalPlayerCount_ >= service_->MaxPlayers() && startCustomGameNow_) loadNow_ = true;
  if (loadNow_ && service_->IsMasterClient()) {
    // The room is closed and hidden before the scene loads, so no one joins a match that is
    // already starting.
    service_->SetOpen(false);
    service_->SetVisible(false);
    service_->LoadScene(gameSceneName);
    loadNow_ = false;
    // Stops Update from loading again on later frames; leaving the room or losing the connection
    // clears it.
    isLoadingGameScene_ = true;
  }
}

// --- Service callbacks ---------------------------------------------------------------------------------

void Connector::OnConnectedToMaster() {
  if (service_->IsConnectedAndReady()) service_->JoinLobby();
}

void Connector::OnDisconnected(std::string_view /*reason*/) {
  isLoadingGameScene_ = false;
  if (onDisconnect.HasListeners()) onDisconnect.Raise();
}

void Connector::OnRoomListUpdate(const std::vector<net::RoomInfo>& list) {
  rooms_.clear();
  for (const net::RoomInfo& room : list) {
    const bool* inMatchmaking = net::Find<bool>(room.customProperties, Keys::isInMatchmaking);
    // A room without the key is left out as well, not just one in matchmaking. Of 5 rooms with 2
    // in matchmaking, rooms_ keeps 3 while the event below reports 5.
    if (inMatchmaking && !*inMatchmaking) rooms_.push_back(room);
  }
  onRoomListChange.Raise(static_cast<int>(list.size()));
}

void Connector::OnJoinedRoom() {
  tryingToJoinCustom_ = false;
  inCustom_ = true;
  if (const net::Player* local = service_->LocalPlayer()) {
    service_->SetPlayerProperties(
        local->actorNumber,
        {{"score", std::int32_t{-1}},
         {"kills", std::int32_t{0}},
         {"deaths", std::int32_t{0}},
         {"otherScore", std::int32_t{0}},
         {"heroType", static_cast<std::int32_t>(DataCarrier::chosenCharacter)},
         {"level", std::int32_t{DataCarrier::chosenCharacterLevel}},
         {"cosmetics", std::vector<std::int32_t>{DataCarrier::chosenHat}}});
  }
  // Recounted before the event, so listeners that read totalPlayerCount() see this room's number;
  // the player callbacks below keep the same order.
  UpdatePlayerCount();
  onJoinRoom.Raise();
}

void Connector::OnLeftRoom() {
  tryingToJoinCustom_ = false;
  // Without this, Update would return early in the next room and never start its match.
  isLoadingGameScene_ = false;
  onLeaveRoom.Raise();
}

void Connector::OnCreateRoomFailed(net::ErrorCode /*code*/, std::string_view message) {
  engine::Log::Warning(kLog, "room creation failed: {}", message);
  tryingToJoinCustom_ = false;
  onCreateRoomFailed.Raise();
}

void Connector::OnJoinRoomFailed(net::ErrorCode /*code*/, std::string_view message) {
  shooter::MenuMessage::Set(std::string(message));
  // After a failed pick from the custom-games list the player just gets the message; other failed
  // joins fall back to a random join with no property filter.
  if (!tryingToJoinCustom_) service_->JoinRandomRoom({}, 0);
}

void Connector::OnJoinRandomFailed(net::ErrorCode code, std::string_view message) {
  // A registered handler takes over completely: the return skips the log and the fallback room.
  if (CustomOnJoinRadomFailedAction.HasListeners()) {
    CustomOnJoinRadomFailedAction.Raise(static_cast<std::int16_t>(code), std::string(message));
    return;
  }
  engine::Log::Warning(kLog, "{}", message);
  if (!service_->IsConnectedAndReady()) return;
  const std::string map = MapForTrophies(PlayerModel::Instance().Trophies);
  service_->CreateRoom("", FallbackRoomOptions(requiredPlayers, map, IsLiveBuild()));
}

void Connector::OnPlayerEntered(const net::Player& player) {
  UpdatePlayerCount();
  onPlayerJoin.Raise(player);
}

void Connector::OnPlayerLeft(const net::Player& player) {
  UpdatePlayerCount();
  onPlayerLeave.Raise(player);
}

// This is how published bots enter the count: the changed room properties arrive here, the recount
// includes the bots, and the next Update can find the room full.
void Connector::OnRoomPropertiesChanged(const net::Properties& /*changed*/) { UpdatePlayerCount(); }

}  // namespace bb
