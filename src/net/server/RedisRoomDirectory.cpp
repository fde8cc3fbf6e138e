/*
 * Shares this server's rooms and room names with other servers through Redis. Callers queue
 * requests, replace the published list or pick up results under mutex_, while one worker thread
 * runs Loop and does the talking to Redis without holding that mutex. Each pass of the worker
 * answers the queued claims and releases; when a refresh is due it also writes its own entry,
 * extends its names and then reads the other servers' entries. Connected opens the connection on
 * demand and Drop closes it after a failure, so code that uses context_ has to call Connected
 * first.
 */
#include "net/server/RedisRoomDirectory.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>

#include <hiredis/hiredis.h>

#include "engine/log/Log.h"
#include "net/protocol/Wire.h"

namespace net {
namespace {

constexpr std::string_view kLog = "RoomDirectory";
constexpr int kMaxGeneratedNameTries = 8;
// Shortest time between two connection attempts. Claims that arrive in between fail at once
// instead of each waiting out the connect timeout.
constexpr double kReconnectSeconds = 1.0;

// What one server's entry may hold when read back: generous, but nothing in it is trusted unchecked.
const DecodeLimits kEntryLimits{8 * 1024 * 1024, 6, 200000, 256, 4096, 0, 16};

// Frees a hiredis reply when it goes out of scope.
struct Reply {
  redisReply* reply = nullptr;
  explicit Reply(void* r) : reply(static_cast<redisReply*>(r)) {}
  ~Reply() {
    if (reply != nullptr) freeReplyObject(reply);
  }
  // A copy would free the same hiredis reply twice.
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  explicit operator bool() const { return reply != nullptr; }
  // A null reply counts as an error, so after a false result the pointer can be read without
  // another test.
  bool IsError() const { return reply == nullptr || reply->type == REDIS_REPLY_ERROR; }
};

double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Splits seconds into whole seconds and microseconds: 1.25 becomes tv_sec 1 and tv_usec 250000.
timeval ToTimeval(double seconds) {
  timeval tv{};
  tv.tv_sec = static_cast<long>(seconds);
  tv.tv_usec = static_cast<long>((seconds - static_cast<double>(tv.tv_sec)) * 1e6);
  return tv;
}

// One command, its arguments binary-safe.
void* Command(redisContext* context, const std::vector<std::string>& args) {
  // These pointers borrow from args, which has to live until the call returns. The lengths travel
  // beside them, so an argument with a zero byte in it, such as a MessagePack blob, arrives whole.
  // The reply belongs to the caller, who hands it to a Reply.
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const auto& arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  return redisCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data());
}

// Only queues the command in the context's output buffer, written out in full, so args may go once
// this returns. Nothing is sent or read until redisGetReply is called, which lets Refresh send
// many commands in one round trip.
void Append(redisContext* context, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const auto& arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  redisAppendCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data());
}

// The field order and the counts 3 and 7 form a contract with DecodeEntry, which reads by position
// and refuses other sizes. A field added here has to be added there too, and servers with the old
// layout will skip the new entries.
std::string EncodeEntry(const std::string& host, std::uint16_t port, const std::vector<DirectoryRoom>& rooms) {
  msgpack::sbuffer buffer;
  Packer packer(buffer);
  packer.pack_array(3);
  packer.pack(host);
  packer.pack(static_cast<std::int32_t>(port));
  packer.pack_array(static_cast<std::uint32_t>(rooms.size()));
  for (const auto& room : rooms) {
    packer.pack_array(7);
    packer.pack(room.gameVersion);
    packer.pack(room.name);
    packer.pack(room.players);
    packer.pack(room.maxPlayers);
    packer.pack(room.open);
    packer.pack(room.visible);
    packer.pack_map(static_cast<std::uint32_t>(room.listed.size()));
    for (const auto& [key, value] : room.listed) {
      packer.pack(key);
      PackValue(packer, value);
    }
  }
  return std::string(buffer.data(), buffer.size());
}

// Appends the rooms of one server's entry to `out`; raises DecodeError on an entry of the wrong shape.
void DecodeEntry(std::string_view bytes, std::vector<RemoteRoom>& out) {
  // The handle owns the parsed tree that entry, rooms and fields refer into, so it has to stay
  // alive until the loop is done.
  auto handle = Unpack(bytes, kEntryLimits);
  const auto& entry = ReadArray(handle.get());
  if (entry.size != 3) throw DecodeError("server entry of the wrong size");
  const std::string host = ReadString(entry.ptr[0]);
  const std::int32_t port = ReadInt(entry.ptr[1]);
  // The range is tested on the 32-bit value, because the cast to 16 bits below would turn 65537
  // into port 1.
  if (host.empty() || port <= 0 || port > 65535) throw DecodeError("server entry without an address");
  const auto& rooms = ReadArray(entry.ptr[2]);
  for (std::uint32_t i = 0; i < rooms.size; ++i) {
    const auto& fields = ReadArray(rooms.ptr[i]);
    if (fields.size != 7) throw DecodeError("room entry of the wrong size");
    RemoteRoom remote;
    remote.host = host;
    remote.port = static_cast<std::uint16_t>(port);
    DirectoryRoom& room = remote.room;
    room.gameVersion = ReadString(fields.ptr[0]);
    room.name = ReadString(fields.ptr[1]);
    room.players = ReadInt(fields.ptr[2]);
    room.maxPlayers = ReadInt(fields.ptr[3]);
    room.open = ReadBool(fields.ptr[4]);
    room.visible = ReadBool(fields.ptr[5]);
    const auto& listed = fields.ptr[6];
    // The type has to be tested before via.map is read, since via is a union and another kind of
    // object would be misread as a count and a pointer.
    if (listed.type != msgpack::type::MAP) throw DecodeError("expected a property map");
    for (std::uint32_t k = 0; k < listed.via.map.size; ++k)
      room.listed[ReadString(listed.via.map.ptr[k].key)] = ReadValue(listed.via.map.ptr[k].val);
    out.push_back(std::move(remote));
  }
}

// Deletes a name only while it is still ours: after an expiry another server may hold it.
constexpr std::string_view kReleaseScript =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0";

}  // namespace

std::optional<RedisDirectorySettings> ParseDirectoryUrl(std::string_view url, std::string& error) {
  constexpr std::string_view kScheme = "redis://";
  if (url.substr(0, kScheme.size()) != kScheme) {
    error = "expected redis://HOST:PORT, got \"" + std::string(url) + "\"";
    return std::nullopt;
  }
  std::string_view rest = url.substr(kScheme.size());
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  RedisDirectorySettings settings;
  const auto colon = rest.rfind(':');
  std::string_view host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
  if (colon != std::string_view::npos) {
    const std::string_view port = rest.substr(colon + 1);
    unsigned value = 0;
    // from_chars stops at the first character that is no digit, so "6379x" yields 6379 with `end`
    // short of the end. Comparing `end` with the end of the text refuses that.
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || ec != std::errc{} || end != port.data() + port.size() || value == 0 || value > 65535) {
      error = "bad port \"" + std::string(port) + "\" in " + std::string(url) + ": expected 1 to 65535";
      return std::nullopt;
    }
    settings.port = static_cast<std::uint16_t>(value);
  }
  // A host name or an IPv4 address: letters, digits, dots and dashes. No user, password, path or query.
  const bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
  if (!plain) {
    error = "bad host in " + std::string(url) + ": expected redis://HOST:PORT";
    return std::nullopt;
  }
  settings.host = std::string(host);
  return settings;
}

RedisRoomDirectory::RedisRoomDirectory(RedisDirectorySettings settings) : settings_(std::move(settings)) {}

RedisRoomDirectory::~RedisRoomDirectory() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The worker may be asleep until its next refresh. It has to be joined before context_ is freed,
  // because its last act is to remove this server's keys over that connection.
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (context_ != nullptr) redisFree(context_);
}

void RedisRoomDirectory::Start(const std::string& publicHost, std::uint16_t publicPort) {
  std::lock_guard lock(mutex_);
  if (started_) return;
  started_ = true;
  host_ = publicHost;
  port_ = publicPort;
  std::random_device device;
  // The random part tells two runs at the same address apart. Names are released by comparing this
  // id, so a restarted server cannot delete a name as its own on the strength of its address
  // alone.
  const std::uint64_t random = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  serverId_ = fmt::format("{}:{}/{:016x}", host_, port_, random);
  engine::Log::Info(kLog, "listing this server as {} in redis://{}:{}", serverId_, settings_.host, settings_.port);
  // The id and address are written before the thread exists and not changed afterwards, so the
  // worker reads them without the lock. Loop takes mutex_ first and therefore waits until Start
  // returns.
  thread_ = std::thread([this] { Loop(); });
}

void RedisRoomDirectory::Publish(std::vector<DirectoryRoom> rooms) {
  std::lock_guard lock(mutex_);
  // The worker is not woken for this. The list waits for the next refresh, and of several lists
  // published in between only the last is written.
  published_ = std::move(rooms);
}

void RedisRoomDirectory::Claim(std::uint64_t ticket, const std::string& gameVersion, const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({Request::Kind::Claim, ticket, gameVersion, name});
  }
  wake_.notify_all();
}

void RedisRoomDirectory::Release(const std::string& gameVersion, const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({Request::Kind::Release, 0, gameVersion, name});
  }
  wake_.notify_all();
}

std::vector<NameClaim> RedisRoomDirectory::TakeClaims() {
  std::lock_guard lock(mutex_);
  return std::exchange(answers_, {});
}

// Hands out a shared snapshot. ReadOthers and Forget put a new vector in its place and do not edit
// the old one, so a caller can keep walking its copy of the pointer without the lock.
std::shared_ptr<const std::vector<RemoteRoom>> RedisRoomDirectory::RemoteRooms() const {
  std::lock_guard lock(mutex_);
  return remote_;
}

std::uint64_t RedisRoomDirectory::RemoteGeneration() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

// Example with the default prefix: version "1:2" with name "a" gives "bb:name:3:1:2:a", while
// version "1" with name "2:a" gives "bb:name:1:1:2:a". Without the length both would end in
// "1:2:a".
std::string RedisRoomDirectory::NameKey(const std::string& gameVersion, const std::string& name) const {
  // The version's length first, so no version and name pair can spell another's key.
  return fmt::format("{}name:{}:{}:{}", settings_.prefix, gameVersion.size(), gameVersion, name);
}

void RedisRoomDirectory::Loop() {
  // With the default expiry of 3 seconds this is a refresh each second. nextRefresh starts at 0,
  // so the first pass writes the entry right away.
  const double refresh = settings_.ttlSeconds / 3.0;
  double nextRefresh = 0;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const double now = SteadyNow();
    if (requests_.empty() && now < nextRefresh) {
      wake_.wait_for(lock, std::chrono::duration<double>(nextRefresh - now));
      continue;
    }
    // The whole queue is taken in one move and the lock is released before any network call.
    // Refresh and ReadOthers lock mutex_ themselves, so calling them with it held would deadlock.
    std::deque<Request> requests = std::exchange(requests_, {});
    lock.unlock();
    std::vector<NameClaim> answers;
    for (const auto& request : requests) Handle(request, answers);
    // The clock is read again because the requests may have taken several timeouts to answer.
    if (SteadyNow() >= nextRefresh) {
      Refresh();
      ReadOthers();
      nextRefresh = SteadyNow() + refresh;
    }
    lock.lock();
    answers_.insert(answers_.end(), answers.begin(), answers.end());
  }
  // Requests still queued at the stop are not handled. A name whose release was among them is
  // still in ownedNames_ and is freed below.
  lock.unlock();
  // A server that stops on purpose leaves at once rather than when its entry expires.
  if (Connected()) {
    const Reply removed(Command(context_, {"DEL", settings_.prefix + "server:" + serverId_}));
    for (const auto& key : ownedNames_)
      const Reply released(Command(context_, {"EVAL", std::string(kReleaseScript), "1", key, serverId_}));
  }
}

bool RedisRoomDirectory::Connected() {
  if (context_ != nullptr) return true;
  const double now = SteadyNow();
  if (now < nextConnect_) return false;
  // Set before the attempt, so a failed connect or a refused password also has to wait before the
  // next try.
  nextConnect_ = now + kReconnectSeconds;
  context_ = redisConnectWithTimeout(settings_.host.c_str(), settings_.port, ToTimeval(settings_.timeoutSeconds));
  if (context_ == nullptr || context_->err != 0) {
    Drop(context_ != nullptr ? context_->errstr : "out of memory");
    return false;
  }
  redisSetTimeout(context_, ToTimeval(settings_.timeoutSeconds));
  if (!settings_.password.empty()) {
    Reply reply(Command(context_, {"AUTH", settings_.password}));
    if (reply.IsError()) {
      Drop(context_->err != 0 ? context_->errstr : "the directory refused the password");
      return false;
    }
  }
  if (warned_) engine::Log::Info(kLog, "reached redis://{}:{} again", settings_.host, settings_.port);
  warned_ = false;
  return true;
}

// Logs only the first failure of an outage; Connected resets warned_ once it gets through. `why`
// may point into context_->errstr, so it has to be logged before the context is freed.
void RedisRoomDirectory::Drop(std::string_view why) {
  if (!warned_)
    engine::Log::Warning(kLog, "cannot reach redis://{}:{}: {}; rooms of other servers are not listed meanwhile",
                         settings_.host, settings_.port, why);
  warned_ = true;
  if (context_ != nullptr) redisFree(context_);
  context_ = nullptr;
}

void RedisRoomDirectory::Handle(const Request& request, std::vector<NameClaim>& answers) {
  if (request.kind == Request::Kind::Claim) {
    answers.push_back(ClaimName(request));
    return;
  }
  const std::string key = NameKey(request.gameVersion, request.name);
  // Forgotten before Redis is asked, so Refresh stops extending the name even if the release below
  // cannot be sent.
  ownedNames_.erase(key);
  if (!Connected()) return;  // it expires by itself
  Reply reply(Command(context_, {"EVAL", std::string(kReleaseScript), "1", key, serverId_}));
  if (!reply) Drop(context_->errstr);
}

NameClaim RedisRoomDirectory::ClaimName(const Request& request) {
  NameClaim claim{request.ticket, false, request.name, {}, false};
  if (!Connected()) {
    claim.error = "the room directory cannot be reached";
    return claim;
  }
  // Redis takes the expiry in whole milliseconds; rounding up keeps a tiny fraction from becoming
  // 0. The default 3.0 becomes "3000".
  const std::string ttl = std::to_string(static_cast<long long>(std::ceil(settings_.ttlSeconds * 1000.0)));
  const bool generated = request.name.empty();
  for (int attempt = 0; attempt < (generated ? kMaxGeneratedNameTries : 1); ++attempt) {
    if (generated) {
      Reply number(Command(context_, {"INCR", settings_.prefix + "roomseq"}));
      if (number.IsError() || number.reply->type != REDIS_REPLY_INTEGER) break;
      claim.name = fmt::format("room-{}", number.reply->integer);
    }
    const std::string key = NameKey(request.gameVersion, claim.name);
    // NX sets the key only if it does not exist, so test and claim are one step and two servers
    // cannot both win. A status reply means the name is ours. A generated name can still meet a
    // nil when someone chose "room-12" by hand; the next try then takes a later number.
    Reply reply(Command(context_, {"SET", key, serverId_, "NX", "PX", ttl}));
    if (reply.IsError()) break;
    if (reply.reply->type == REDIS_REPLY_STATUS) {
      ownedNames_.insert(key);
      claim.granted = true;
      return claim;
    }
    claim.taken = true;  // a nil answer: another room holds it
  }
  // With the connection broken, an earlier nil answer no longer explains the failure, so the claim
  // is reported as unreachable and not as taken.
  if (context_ != nullptr && context_->err != 0) {
    Drop(context_->errstr);
    claim.taken = false;
  }
  claim.error = claim.taken ? "A room with that name exists already" : "the room directory cannot be reached";
  return claim;
}

// The heartbeat: this server's entry and every name it holds get their expiry back.
void RedisRoomDirectory::Refresh() {
  if (!Connected()) return;
  std::string blob;
  {
    // The lock covers the encoding only; held over the network calls, it would make the server's
    // own thread wait for Redis in Publish or Claim.
    std::lock_guard lock(mutex_);
    blob = EncodeEntry(host_, port_, published_);
  }
  const std::string ttl = std::to_string(static_cast<long long>(std::ceil(settings_.ttlSeconds * 1000.0)));
  // Without NX this replaces the old entry and starts its expiry anew, so an entry that had
  // expired comes back with the next refresh.
  Append(context_, {"SET", settings_.prefix + "server:" + serverId_, blob, "PX", ttl});
  const std::vector<std::string> names(ownedNames_.begin(), ownedNames_.end());
  for (const auto& key : names) Append(context_, {"PEXPIRE", key, ttl});
  for (std::size_t i = 0; i < names.size() + 1; ++i) {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK) return Drop(context_->errstr);
    Reply reply(raw);
    // A name that expired while Redis was out of reach is claimed again, unless another room took it.
    if (i > 0 && reply.reply->type == REDIS_REPLY_INTEGER && reply.reply->integer == 0) {
      Reply again(Command(context_, {"SET", names[i - 1], serverId_, "NX", "PX", ttl}));
      if (again && again.reply->type != REDIS_REPLY_STATUS)
        engine::Log::Warning(kLog, "a room name this server held was taken while the directory was out of reach");
    }
  }
}

void RedisRoomDirectory::ReadOthers() {
  if (!Connected()) {
    // Past the expiry nothing read before can be trusted to still be there.
    if (SteadyNow() - lastRead_ > settings_.ttlSeconds) Forget();
    return;
  }
  // SCAN, not KEYS: a large fleet's directory is walked in steps without blocking Redis.
  std::vector<std::string> keys;
  std::string cursor = "0";
  do {
    Reply reply(Command(context_, {"SCAN", cursor, "MATCH", settings_.prefix + "server:*", "COUNT", "1000"}));
    if (reply.IsError() || reply.reply->type != REDIS_REPLY_ARRAY || reply.reply->elements != 2)
      return Drop(context_->err != 0 ? context_->errstr : "an unexpected answer to SCAN");
    cursor.assign(reply.reply->element[0]->str, reply.reply->element[0]->len);
    const redisReply* found = reply.reply->element[1];
    for (std::size_t i = 0; i < found->elements; ++i) keys.emplace_back(found->element[i]->str, found->element[i]->len);
  } while (cursor != "0");
  const std::string own = settings_.prefix + "server:" + serverId_;
  std::erase(keys, own);
  // SCAN may return a key more than once and in any order. Sorting lets unique drop the repeats
  // and gives the entries a fixed order, which the comparison with lastBlob_ needs to see
  // unchanged entries as equal.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

  auto rooms = std::make_shared<std::vector<RemoteRoom>>();
  std::string all;
  if (!keys.empty()) {
    std::vector<std::string> args{"MGET"};
    args.insert(args.end(), keys.begin(), keys.end());
    Reply reply(Command(context_, args));
    if (reply.IsError() || reply.reply->type != REDIS_REPLY_ARRAY)
      return Drop(context_->err != 0 ? context_->errstr : "an unexpected answer to MGET");
    for (std::size_t i = 0; i < reply.reply->elements; ++i) {
      const redisReply* value = reply.reply->element[i];
      if (value->type != REDIS_REPLY_STRING) continue;  // expired between SCAN and MGET
      const std::string_view bytes(value->str, value->len);
      try {
        DecodeEntry(bytes, *rooms);
        all.append(bytes);
      } catch (const DecodeError& e) {
        engine::Log::Warning(kLog, "skipped the unreadable directory entry {}: {}", keys[i], e.what());
      }
    }
  }
  lastRead_ = SteadyNow();
  // Equal bytes mean equal rooms, so the old snapshot and generation stay and the server has no
  // reason to send new room lists.
  if (all == lastBlob_) return;
  lastBlob_ = std::move(all);
  std::lock_guard lock(mutex_);
  remote_ = std::move(rooms);
  ++generation_;
}

void RedisRoomDirectory::Forget() {
  // An empty lastBlob_ means no other server's entry is on show, so repeated calls during a long
  // outage do not raise the generation.
  if (lastBlob_.empty()) return;
  lastBlob_.clear();
  std::lock_guard lock(mutex_);
  remote_ = std::make_shared<std::vector<RemoteRoom>>();
  ++generation_;
}

}  // namespace net
