#pragma once
// The room directory in Redis. Layout, every key under the prefix (default "bb:"):
//   server:<id>            this server's address and rooms, one MessagePack blob, written with an expiry
//                          (SET ... PX) on every refresh: the heartbeat. A server that dies drops out,
//                          rooms and all, when it expires.
//   name:<len>:<version>:<name>  the id of the server whose room holds the name; claimed with SET NX and
//                          kept alive with the same expiry while the room lives.
//   roomseq                a counter (INCR) for generated room names ("room-<n>"), so no two servers pick one.
// Redis is reached with hiredis, synchronously, on the directory's own thread, every call bounded by a
// timeout. While Redis cannot be reached the other servers' rooms are forgotten once they would have
// expired, and claims are refused (a name could not be kept unique).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/server/RoomDirectory.h"

struct redisContext;

namespace net {

struct RedisDirectorySettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 6379;
  // A server's entry and its names expire this long after its last refresh; it refreshes three times in
  // that time, so one lost refresh is no loss.
  double ttlSeconds = 3.0;
  double timeoutSeconds = 1.0;  // connecting and each command
  std::string prefix = "bb:";
  // Sent with AUTH after each connection when not empty (a directory shared over a network needs one). A
  // setting, never part of the address, and never logged.
  std::string password;
};

// Reads "redis://HOST:PORT" (the port may be left out: 6379). Returns the host and port, or nullopt with
// `error` saying what is wrong.
std::optional<RedisDirectorySettings> ParseDirectoryUrl(std::string_view url, std::string& error);

class RedisRoomDirectory final : public RoomDirectory {
 public:
  explicit RedisRoomDirectory(RedisDirectorySettings settings);
  // Stops the thread and removes this server's entry and names, so the fleet forgets it at once.
  ~RedisRoomDirectory() override;
  RedisRoomDirectory(const RedisRoomDirectory&) = delete;
  RedisRoomDirectory& operator=(const RedisRoomDirectory&) = delete;

  void Start(const std::string& publicHost, std::uint16_t publicPort) override;
  void Publish(std::vector<DirectoryRoom> rooms) override;
  void Claim(std::uint64_t ticket, const std::string& gameVersion, const std::string& name) override;
  void Release(const std::string& gameVersion, const std::string& name) override;
  std::vector<NameClaim> TakeClaims() override;
  std::shared_ptr<const std::vector<RemoteRoom>> RemoteRooms() const override;
  std::uint64_t RemoteGeneration() const override;

  // The id this server is listed under ("<host>:<port>/<random>").
  const std::string& ServerId() const { return serverId_; }

 private:
  struct Request {
    enum class Kind { Claim, Release } kind = Kind::Claim;
    std::uint64_t ticket = 0;
    std::string gameVersion;
    std::string name;
  };

  void Loop();
  bool Connected();
  void Drop(std::string_view why);
  void Handle(const Request& request, std::vector<NameClaim>& answers);
  NameClaim ClaimName(const Request& request);
  void Refresh();
  void ReadOthers();
  void Forget();
  std::string NameKey(const std::string& gameVersion, const std::string& name) const;

  RedisDirectorySettings settings_;
  std::string serverId_;
  std::string host_;
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;  // guards everything below it up to the worker's own state
  std::condition_variable wake_;
  bool stop_ = false;
  bool started_ = false;
  std::deque<Request> requests_;
  std::vector<NameClaim> answers_;
  std::vector<DirectoryRoom> published_;
  std::shared_ptr<const std::vector<RemoteRoom>> remote_ = std::make_shared<std::vector<RemoteRoom>>();
  std::uint64_t generation_ = 0;

  // the worker's own
  std::thread thread_;
  redisContext* context_ = nullptr;
  double nextConnect_ = 0;
  double lastRead_ = 0;  // when the others' rooms were last read, on the steady clock
  bool warned_ = false;
  std::set<std::string> ownedNames_;  // name keys this server holds
  std::string lastBlob_;              // the others' entries as last read, to tell when they change
};

}  // namespace net
