// roomload: a load generator for the room server. It opens R rooms of 8 clients, each client streaming a
// 12-value character state 30 times a second and sending one remote call a second, for a set time, and
// prints what the server carried: messages and bytes per second both ways, relay latency percentiles,
// CPU shares and downstream bytes per client. The scenario is fixed so figures from different days compare.
//
//   roomload --server 127.0.0.1:27500 --rooms 200 --seconds 60 [--server-pid PID] [--workers N] [--attack 1]
//
// --attack 1 adds one more process that abuses the server while the rooms play: it creates rooms with the
// longest time to live and leaves them as fast as the server answers, holds twenty rooms whose listed
// properties together pass what one lobby list can carry, grows one room's properties without end, and
// browses the lobby. The normal rooms' figures then show what the attack costs them.
//
// Without --server it starts a server of its own from the build tree. Clients run in worker processes
// apart from the server's, many to one ENet host so a thousand clients stay within the open-file limit.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoadStats.h"
#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "net/client/RoomClient.h"
#include "net/embedded/EmbeddedServer.h"

extern char** environ;

namespace roomload {
namespace {

constexpr int kClientsPerRoom = 8;
constexpr int kStreamsPerSecond = 30;
constexpr int kClientsPerHost = 200;
constexpr int kSeqModulo = 256;
constexpr int kMaxActors = 2 * kClientsPerRoom;

struct Options {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
  int rooms = 25;
  double seconds = 60;
  double warmup = 3;
  int workers = 0;  // 0: one per 25 rooms
  int serverPid = 0;
  bool attack = false;
};

struct AttackStats {
  std::uint64_t roomsChurned = 0;  // rooms created and left empty at once
  std::uint64_t createsRefused = 0;
  std::uint64_t listedRooms = 0;    // big listed rooms held
  std::uint64_t growthUpdates = 0;  // property updates sent to grow one room
  std::uint64_t roomLists = 0;      // lobby lists the browser received
  std::uint64_t lastListRooms = 0;  // rooms in the last of them
  std::uint64_t disconnects = 0;    // attack clients the server threw out
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// One simulated player: writes a character's state each tick, fires a call each second, times what arrives.
class LoadPlayer : public net::ObjectSink {
 public:
  LoadPlayer(engine::Clock& clock, net::ClientTransport& transport, WorkerStats& stats,
             std::vector<std::array<double, kSeqModulo>>& sendTimes)
      : client(clock, &transport), clock_(clock), stats_(stats), sendTimes_(sendTimes) {
    client.SetObjectSink(this);
  }
  net::RoomClient client;
  int character = 0;
  double nextCall = 0;
  bool measuring = false;

  void WriteStreams(std::vector<net::StreamEntry>& out) override {
    if (character == 0) return;
    const int seq = ++seq_ % kSeqModulo;
    const auto actor = static_cast<std::size_t>(character / net::kViewIdsPerActor);
    if (actor < sendTimes_.size()) sendTimes_[actor][static_cast<std::size_t>(seq)] = clock_.Now();
    const float t = static_cast<float>(clock_.Now());
    out.push_back({character,
                   {net::Vec2f{20 + 10 * std::sin(t), 5 + std::cos(t)}, net::Vec2f{5.5f * std::cos(t), -1.5f},
                    net::Vec2f{22.5f, 6.25f}, true, false, 0.75f, false, std::sin(t) > 0 ? 1.0f : -1.0f,
                    net::Vec2f{0.7f, 0.7f}, std::int32_t{seq}, std::int32_t{3200}, std::int32_t{3500}}});
    if (measuring) ++stats_.messagesOut;
  }
  void ReadStream(const net::StreamEntry& entry, int, double) override {
    if (!measuring) return;
    ++stats_.messagesIn;
    if (entry.values.size() != 12) return;
    const auto* seq = std::get_if<std::int32_t>(&entry.values[9]);
    if (seq == nullptr || *seq < 0 || *seq >= kSeqModulo) return;
    const auto actor = static_cast<std::size_t>(entry.viewId / net::kViewIdsPerActor);
    if (actor < sendTimes_.size()) stats_.streamLatency.Add(clock_.Now() - sendTimes_[actor][static_cast<std::size_t>(*seq)]);
  }
  void OnCall(const net::CallInfo&, std::string_view, const std::vector<net::Value>& args) override {
    if (!measuring || args.empty()) return;
    ++stats_.messagesIn;
    if (const auto* sentAt = std::get_if<double>(&args[0])) stats_.callLatency.Add(clock_.Now() - *sentAt);
  }
  void FireIfDue(double now) {
    if (character == 0 || now < nextCall) return;
    nextCall += 1.0;
    client.SendCall(character, "Shoot", net::CallTarget::Others,
                    {now, net::Vec3f{24, 6, 0}, net::Vec2f{20, 5}, net::Vec2f{5, 0}, std::int32_t{1}, std::int32_t{42}});
    if (measuring) ++stats_.messagesOut;
  }

 private:
  engine::Clock& clock_;
  WorkerStats& stats_;
  std::vector<std::array<double, kSeqModulo>>& sendTimes_;
  int seq_ = 0;
};

// One client of the attack, with the callbacks it counts.
class AttackClient : public net::RoomCallbacks {
 public:
  AttackClient(engine::Clock& clock, net::ClientTransport& transport, AttackStats& stats)
      : client(clock, &transport), stats_(stats) {
    client.AddCallbacks(this);
  }
  net::RoomClient client;
  bool left = false;

  void OnCreateRoomFailed(net::ErrorCode, std::string_view) override { ++stats_.createsRefused; }
  void OnLeftRoom() override { left = true; }
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override {
    ++stats_.roomLists;
    stats_.lastListRooms = rooms.size();
  }
  void OnDisconnected(std::string_view) override {
    if (!finished) ++stats_.disconnects;
  }
  bool finished = false;

 private:
  AttackStats& stats_;
};

void RunAttacker(const Options& options, AttackStats& stats) {
  engine::Log::SetConsoleOutput(false);
  auto& clock = engine::SystemClock::Shared();
  constexpr int kListers = 20;
  net::ClientTransport transport(kListers + 8);
  std::vector<std::unique_ptr<AttackClient>> clients;
  for (int i = 0; i < kListers + 3; ++i) {
    auto c = std::make_unique<AttackClient>(clock, transport, stats);
    net::ConnectSettings settings;
    settings.host = options.host;
    settings.port = options.port;
    settings.gameVersion = "roomload";
    settings.nickname = "attack-" + std::to_string(i);
    settings.connectTimeoutSeconds = 20;
    c->client.Connect(settings);
    clients.push_back(std::move(c));
  }
  AttackClient& churner = *clients[0];
  AttackClient& grower = *clients[1];
  AttackClient& browser = *clients[2];
  const auto serviceAll = [&] {
    transport.Service();
    for (auto& c : clients) c->client.Service();
    transport.Flush();
  };
  const std::string prefix = "attack-" + std::to_string(getpid()) + "-";
  const double readyBy = clock.Now() + 30;
  while (clock.Now() < readyBy &&
         !std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->client.IsConnectedAndReady(); })) {
    serviceAll();
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  for (int i = 0; i < kListers; ++i) {
    net::RoomOptions listed;
    listed.customProperties = {{"a", std::string(3000, 'a')}, {"b", std::string(3000, 'b')}};
    listed.lobbyProperties = {"a", "b"};
    clients[3 + static_cast<std::size_t>(i)]->client.CreateRoom(prefix + "list-" + std::to_string(i), listed);
  }
  grower.client.CreateRoom(prefix + "grow", {});
  browser.client.JoinLobby();

  const double end = clock.Now() + options.warmup + options.seconds;
  double nextGrowth = 0;
  double nextChurn = 0;
  std::uint64_t churn = 0;
  while (clock.Now() < end) {
    const double now = clock.Now();
    // Churn: a room with the longest time to live, left as soon as it is joined; a hundred a second, which
    // stays under the message rate a client is thrown out for.
    if (churner.client.State() == net::ClientState::ConnectedToMaster && now >= nextChurn) {
      nextChurn = now + 0.01;
      net::RoomOptions forever;
      forever.isVisible = false;
      forever.emptyRoomTtlMs = INT_MAX;
      churner.client.CreateRoom(prefix + "churn-" + std::to_string(churn++), forever);
    } else if (churner.client.InRoom()) {
      churner.client.LeaveRoom();
      ++stats.roomsChurned;
    }
    // Growth: 100 new keys twenty times a second, each update within the per-message limits.
    if (grower.client.IsMasterClient() && now >= nextGrowth) {
      nextGrowth = now + 0.05;
      net::Properties changes;
      for (int k = 0; k < 100; ++k)
        changes["g" + std::to_string(stats.growthUpdates) + "_" + std::to_string(k)] = std::int32_t{k};
      grower.client.SetRoomProperties(changes);
      ++stats.growthUpdates;
    }
    serviceAll();
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  for (int i = 0; i < kListers; ++i)
    if (clients[3 + static_cast<std::size_t>(i)]->client.InRoom()) ++stats.listedRooms;
  for (auto& c : clients) {
    c->finished = true;
    c->client.Disconnect();
  }
  const double done = clock.Now() + 0.2;
  while (clock.Now() < done) serviceAll();
}

// Runs `rooms` rooms in this process and fills `stats`.
void RunWorker(const Options& options, int firstRoom, int rooms, WorkerStats& stats) {
  engine::Log::SetConsoleOutput(false);
  auto& clock = engine::SystemClock::Shared();
  const int clients = rooms * kClientsPerRoom;
  std::vector<std::unique_ptr<net::ClientTransport>> transports;
  for (int i = 0; i < clients; i += kClientsPerHost)
    transports.push_back(std::make_unique<net::ClientTransport>(kClientsPerHost));
  // Send times of each stream tick, per room (view ids repeat across rooms) and per actor.
  std::vector<std::vector<std::array<double, kSeqModulo>>> roomSendTimes(
      static_cast<std::size_t>(rooms), std::vector<std::array<double, kSeqModulo>>(kMaxActors));
  std::vector<std::vector<std::unique_ptr<LoadPlayer>>> roomPlayers(static_cast<std::size_t>(rooms));
  stats.clients = static_cast<std::uint64_t>(clients);

  auto serviceAll = [&] {
    for (auto& t : transports) t->Service();
    for (auto& room : roomPlayers)
      for (auto& p : room) p->client.Service();
    for (auto& t : transports) t->Flush();
  };
  auto pumpUntil = [&](auto done, double seconds) {
    const double deadline = clock.Now() + seconds;
    while (clock.Now() < deadline && !done()) {
      serviceAll();
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return done();
  };

  int index = 0;
  for (int r = 0; r < rooms; ++r) {
    for (int c = 0; c < kClientsPerRoom; ++c, ++index) {
      auto player = std::make_unique<LoadPlayer>(clock, *transports[static_cast<std::size_t>(index / kClientsPerHost)],
                                                 stats, roomSendTimes[static_cast<std::size_t>(r)]);
      net::ConnectSettings settings;
      settings.host = options.host;
      settings.port = options.port;
      settings.gameVersion = "roomload";
      settings.nickname = "load" + std::to_string(firstRoom + r) + "-" + std::to_string(c);
      settings.streamsPerSecond = kStreamsPerSecond;
      settings.connectTimeoutSeconds = 20;
      player->client.Connect(settings);
      roomPlayers[static_cast<std::size_t>(r)].push_back(std::move(player));
    }
  }
  auto everyone = [&](auto test) {
    for (auto& room : roomPlayers)
      for (auto& p : room)
        if (!test(*p)) return false;
    return true;
  };
  pumpUntil([&] { return everyone([](LoadPlayer& p) { return p.client.IsConnectedAndReady(); }); }, 30);
  const std::string prefix = "load-" + std::to_string(getpid()) + "-";
  for (int r = 0; r < rooms; ++r) {
    net::RoomOptions roomOptions;
    roomOptions.maxPlayers = kClientsPerRoom;
    roomPlayers[static_cast<std::size_t>(r)][0]->client.CreateRoom(prefix + std::to_string(r), roomOptions);
  }
  pumpUntil([&] { return std::all_of(roomPlayers.begin(), roomPlayers.end(), [](auto& room) { return room[0]->client.InRoom(); }); }, 30);
  for (int r = 0; r < rooms; ++r)
    for (int c = 1; c < kClientsPerRoom; ++c)
      roomPlayers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->client.JoinRoom(prefix + std::to_string(r));
  pumpUntil([&] { return everyone([](LoadPlayer& p) { return p.client.InRoom(); }); }, 30);
  const double start = clock.Now();
  for (auto& room : roomPlayers)
    for (auto& p : room) {
      if (!p->client.InRoom()) continue;
      ++stats.clientsInRoom;
      p->character = p->client.CreateObject("Player", {}, 0, {}, false);
      p->nextCall = start + std::fmod(static_cast<double>(&p - &room[0]) * 0.125, 1.0);
    }

  auto runFor = [&](double seconds) {
    const double end = clock.Now() + seconds;
    while (clock.Now() < end) {
      const double now = clock.Now();
      for (auto& room : roomPlayers)
        for (auto& p : room) p->FireIfDue(now);
      serviceAll();
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
  };
  runFor(options.warmup);
  std::uint64_t bytesIn = 0, bytesOut = 0;
  for (auto& t : transports) bytesIn += t->BytesReceived(), bytesOut += t->BytesSent();
  const double cpuStart = CpuSeconds();
  const double measureStart = clock.Now();
  for (auto& room : roomPlayers)
    for (auto& p : room) p->measuring = true;
  runFor(options.seconds);
  stats.seconds = clock.Now() - measureStart;
  stats.cpuSeconds = CpuSeconds() - cpuStart;
  for (auto& t : transports) stats.bytesIn += t->BytesReceived(), stats.bytesOut += t->BytesSent();
  stats.bytesIn -= bytesIn;
  stats.bytesOut -= bytesOut;
  for (auto& room : roomPlayers)
    for (auto& p : room) {
      p->measuring = false;
      if (p->client.State() == net::ClientState::Disconnected) ++stats.disconnects;
      p->client.Disconnect();
    }
  pumpUntil([] { return false; }, 0.2);
}

// The server's CPU time from /proc, in seconds; negative when it cannot be read.
double ProcessCpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process that owns the UDP socket bound to `port`, found through /proc; 0 when none is visible.
int FindServerPid(std::uint16_t port) {
  std::ifstream udp("/proc/net/udp");
  std::string line, inode;
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  while (std::getline(udp, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, node;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> node;
    if (local.size() > 5 && local.substr(local.size() - 5) == wanted) inode = node;
  }
  if (inode.empty()) return 0;
  const std::string target = "socket:[" + inode + "]";
  DIR* proc = opendir("/proc");
  int found = 0;
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string fdDir = "/proc/" + std::string(entry->d_name) + "/fd";
    DIR* fds = opendir(fdDir.c_str());
    while (dirent* fd = fds ? readdir(fds) : nullptr) {
      char link[256] = {};
      if (readlink((fdDir + "/" + fd->d_name).c_str(), link, sizeof link - 1) > 0 && target == link) found = pid;
    }
    if (fds) closedir(fds);
    if (found) break;
  }
  if (proc) closedir(proc);
  return found;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") return false;
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--server") {
      const auto address = net::ParseServerAddress(value);
      if (!address) return false;
      options.host = address->host;
      options.port = address->port;
    } else if (arg == "--rooms") options.rooms = std::stoi(value);
    else if (arg == "--seconds") options.seconds = std::stod(value);
    else if (arg == "--warmup") options.warmup = std::stod(value);
    else if (arg == "--workers") options.workers = std::stoi(value);
    else if (arg == "--server-pid") options.serverPid = std::stoi(value);
    else if (arg == "--attack") options.attack = value != "0";
    else return false;
  }
  return options.rooms > 0 && options.seconds > 0;
}

pid_t StartOwnServer(std::uint16_t& port) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // Every load client connects at once and from one address, which a public server would take for a flood.
  const char* args[] = {
      BB_ROOMSERVER_PATH, "--port", "0",    "--host", "127.0.0.1", "--max-half-open-per-address", "4095",
      "--max-half-open",  "4095",   nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, const_cast<char**>(args), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while (pid > 0 && text.find('\n', text.find("listening on port ")) == std::string::npos &&
         (n = read(fds[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  const auto at = text.find("listening on port ");
  port = at == std::string::npos ? 0 : static_cast<std::uint16_t>(std::atoi(text.c_str() + at + 18));
  return pid;
}

}  // namespace
}  // namespace roomload

int main(int argc, char** argv) {
  using namespace roomload;
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: roomload [--server HOST:PORT] [--rooms R] [--seconds S] [--warmup S] [--workers N] "
        "[--server-pid PID] [--attack 1]\n  fixed scenario: %d clients a room, %d state streams a second of 12 "
        "values, one remote call a second each\n",
        kClientsPerRoom, kStreamsPerSecond);
    return 2;
  }
  pid_t ownServer = 0;
  if (options.port == 0) {
    ownServer = StartOwnServer(options.port);
    if (ownServer <= 0 || options.port == 0) {
      std::fprintf(stderr, "could not start %s\n", BB_ROOMSERVER_PATH);
      return 1;
    }
    options.serverPid = ownServer;
  }
  if (options.serverPid == 0) options.serverPid = FindServerPid(options.port);
  const int workers = std::max(1, std::min(options.rooms, options.workers > 0 ? options.workers : (options.rooms + 24) / 25));
  std::printf("roomload: %d rooms x %d clients against %s:%u, %g s (+%g s warm-up), %d worker processes\n",
              options.rooms, kClientsPerRoom, options.host.c_str(), options.port, options.seconds, options.warmup,
              workers);
  std::fflush(stdout);

  std::vector<std::pair<pid_t, int>> children;
  int firstRoom = 0;
  for (int w = 0; w < workers; ++w) {
    const int rooms = options.rooms / workers + (w < options.rooms % workers ? 1 : 0);
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      auto stats = std::make_unique<WorkerStats>();
      RunWorker(options, firstRoom, rooms, *stats);
      const char* bytes = reinterpret_cast<const char*>(stats.get());
      std::size_t left = sizeof(WorkerStats);
      while (left > 0) {
        const ssize_t n = write(fds[1], bytes, left);
        if (n <= 0) _exit(1);
        bytes += n;
        left -= static_cast<std::size_t>(n);
      }
      _exit(0);
    }
    close(fds[1]);
    children.emplace_back(pid, fds[0]);
    firstRoom += rooms;
  }
  int attackFd = -1;
  pid_t attackPid = 0;
  if (options.attack) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    attackPid = fork();
    if (attackPid == 0) {
      close(fds[0]);
      AttackStats stats;
      RunAttacker(options, stats);
      if (write(fds[1], &stats, sizeof stats) != static_cast<ssize_t>(sizeof stats)) _exit(1);
      _exit(0);
    }
    close(fds[1]);
    attackFd = fds[0];
  }
  const double serverCpuStart = options.serverPid > 0 ? ProcessCpuSeconds(options.serverPid) : -1;
  const double wallStart = engine::SystemClock::Shared().Now();

  auto total = std::make_unique<WorkerStats>();
  double windowSeconds = 0;
  double workerCpu = 0;
  for (auto& [pid, fd] : children) {
    auto stats = std::make_unique<WorkerStats>();
    char* bytes = reinterpret_cast<char*>(stats.get());
    std::size_t got = 0;
    while (got < sizeof(WorkerStats)) {
      const ssize_t n = read(fd, bytes + got, sizeof(WorkerStats) - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof(WorkerStats)) {
      std::fprintf(stderr, "worker %d gave no figures\n", pid);
      continue;
    }
    total->clients += stats->clients;
    total->clientsInRoom += stats->clientsInRoom;
    total->messagesIn += stats->messagesIn;
    total->messagesOut += stats->messagesOut;
    total->bytesIn += stats->bytesIn;
    total->bytesOut += stats->bytesOut;
    total->disconnects += stats->disconnects;
    total->callLatency.Merge(stats->callLatency);
    total->streamLatency.Merge(stats->streamLatency);
    windowSeconds = std::max(windowSeconds, stats->seconds);
    workerCpu += stats->cpuSeconds;
  }
  // The server's share is taken over the whole run (set-up included), a slight overstatement.
  const double wall = engine::SystemClock::Shared().Now() - wallStart;
  const double serverCpu = serverCpuStart >= 0 ? ProcessCpuSeconds(options.serverPid) - serverCpuStart : -1;
  if (windowSeconds <= 0) windowSeconds = 1;
  const double clients = static_cast<double>(std::max<std::uint64_t>(1, total->clientsInRoom));
  std::printf("clients in rooms        %llu of %llu (%llu lost during the run)\n",
              static_cast<unsigned long long>(total->clientsInRoom), static_cast<unsigned long long>(total->clients),
              static_cast<unsigned long long>(total->disconnects));
  std::printf("messages out / in       %.0f /s  /  %.0f /s   (stream entries and calls, clients' view)\n",
              total->messagesOut / windowSeconds, total->messagesIn / windowSeconds);
  std::printf("bytes out / in          %.0f B/s  /  %.0f B/s   (UDP payload, ENet headers included)\n",
              total->bytesOut / windowSeconds, total->bytesIn / windowSeconds);
  std::printf("downstream per client   %.0f B/s\n", total->bytesIn / windowSeconds / clients);
  std::printf("call relay latency      p50 %.2f ms  p99 %.2f ms  p99.9 %.2f ms  (%llu calls)\n",
              total->callLatency.Percentile(0.5) * 1e3, total->callLatency.Percentile(0.99) * 1e3,
              total->callLatency.Percentile(0.999) * 1e3, static_cast<unsigned long long>(total->callLatency.total));
  std::printf("stream relay latency    p50 %.2f ms  p99 %.2f ms  p99.9 %.2f ms  (%llu entries)\n",
              total->streamLatency.Percentile(0.5) * 1e3, total->streamLatency.Percentile(0.99) * 1e3,
              total->streamLatency.Percentile(0.999) * 1e3, static_cast<unsigned long long>(total->streamLatency.total));
  if (serverCpu >= 0)
    std::printf("server CPU              %.1f %% of one core\n", 100.0 * serverCpu / wall);
  else
    std::printf("server CPU              unknown (pass --server-pid)\n");
  std::printf("load generator CPU      %.1f %% of one core, over %d processes\n", 100.0 * workerCpu / windowSeconds,
              workers);
  if (attackFd >= 0) {
    AttackStats attack;
    const bool got = read(attackFd, &attack, sizeof attack) == static_cast<ssize_t>(sizeof attack);
    close(attackFd);
    waitpid(attackPid, nullptr, 0);
    if (got) {
      std::printf("attack: rooms churned   %llu (%llu creations refused)\n",
                  static_cast<unsigned long long>(attack.roomsChurned),
                  static_cast<unsigned long long>(attack.createsRefused));
      std::printf("attack: big listed rooms held %llu; lobby lists received %llu, the last with %llu rooms\n",
                  static_cast<unsigned long long>(attack.listedRooms),
                  static_cast<unsigned long long>(attack.roomLists),
                  static_cast<unsigned long long>(attack.lastListRooms));
      std::printf("attack: growth updates sent %llu; attack clients thrown out %llu\n",
                  static_cast<unsigned long long>(attack.growthUpdates),
                  static_cast<unsigned long long>(attack.disconnects));
    } else {
      std::fprintf(stderr, "the attack process gave no figures\n");
    }
  }
  if (ownServer > 0) {
    kill(ownServer, SIGTERM);
    waitpid(ownServer, nullptr, 0);
  }
  return 0;
}
