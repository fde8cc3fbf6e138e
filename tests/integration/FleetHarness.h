#pragma once
// Pieces of the fleet tests: a redis-server of the test's own on a free port, and room servers sharing it
// as their directory, in process (on a thread each) or as burrowbrawl-server processes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/NetHarness.h"
#include "net/server/RedisRoomDirectory.h"
#include "net/server/RoomServer.h"

extern char** environ;

namespace fleettest {

// The redis-server on PATH, or empty.
inline std::string FindRedisServer() {
  const char* path = std::getenv("PATH");
  std::string paths = path != nullptr ? path : "/usr/bin:/usr/sbin";
  std::size_t start = 0;
  while (start <= paths.size()) {
    const std::size_t end = std::min(paths.find(':', start), paths.size());
    const std::filesystem::path candidate = std::filesystem::path(paths.substr(start, end - start)) / "redis-server";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

// A port nothing listens on right now, of the given socket type (SOCK_STREAM or SOCK_DGRAM).
inline std::uint16_t FreePort(int type) {
  const int fd = socket(AF_INET, type, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

inline pid_t Spawn(const std::vector<std::string>& args, int* stdoutFd = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (stdoutFd != nullptr) {
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutFd != nullptr) {
    close(pipeFds[1]);
    *stdoutFd = pipeFds[0];
  }
  return pid;
}

inline void Stop(pid_t pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
}

// A redis-server that keeps nothing on disk, stopped by its pid.
class RedisProcess {
 public:
  explicit RedisProcess(const std::vector<std::string>& extraArgs = {}) {
    const std::string binary = FindRedisServer();
    if (binary.empty()) return;
    port_ = FreePort(SOCK_STREAM);
    std::vector<std::string> args{binary,         "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                                  "--appendonly", "no",     "--daemonize",         "no"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = Spawn(args);
    // Ready once it accepts a connection.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline && !ready_) {
      const int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(port_);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ready_ = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      close(fd);
      if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~RedisProcess() { Stop(pid_, SIGTERM); }
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  static bool Installed() { return !FindRedisServer().empty(); }
  bool Ready() const { return ready_; }
  std::uint16_t Port() const { return port_; }
  std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  net::RedisDirectorySettings Settings(double ttlSeconds) const {
    net::RedisDirectorySettings settings;
    settings.port = port_;
    settings.ttlSeconds = ttlSeconds;
    return settings;
  }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  bool ready_ = false;
};

// A room server of the fleet on its own thread over loopback.
class FleetServer {
 public:
  FleetServer(const RedisProcess& redis, double ttlSeconds) : FleetServer(redis.Settings(ttlSeconds)) {}
  explicit FleetServer(const net::RedisDirectorySettings& settings)
      : server_(nettest::TestServerConfig(), engine::SystemClock::Shared()) {
    server_.UseDirectory(std::make_unique<net::RedisRoomDirectory>(settings));
    started_ = server_.Start();
    if (started_) thread_ = std::thread([this] { server_.Run(stop_); });
  }
  ~FleetServer() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  FleetServer(const FleetServer&) = delete;
  FleetServer& operator=(const FleetServer&) = delete;
  bool Started() const { return started_; }
  std::uint16_t Port() const { return server_.Port(); }

 private:
  net::RoomServer server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  bool started_ = false;
};

}  // namespace fleettest
