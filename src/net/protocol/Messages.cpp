/*
 * Turns message structs into MessagePack packets and back. Each struct's Visit hands its fields,
 * in a fixed order, to a visitor: FieldCounter counts them, Writer packs them and Reader fills
 * them. Encoding puts type, version and time in front of the fields; decoding reads that header,
 * finds the variant alternative with the same type number, checks version and size, and only then
 * reads the fields. The order in Visit is therefore the wire format, and a change to it must come
 * with a new kVersion on both sides.
 */
#include "net/protocol/Messages.h"

#include <array>
#include <type_traits>

namespace net {
namespace {

// Matches any type with a Visit template. The int is only a placeholder: Visit returns void, so
// the check never instantiates its body.
template <typename T>
concept Record = requires(T& t, int& v) { t.Visit(v); };

// Counts the fields of a record, so the decoder knows the exact array size to expect.
struct FieldCounter {
  std::size_t count = 0;
  template <typename... Fields>
  void operator()(Fields&... fields) { count += sizeof...(fields); }
};

template <typename T>
std::size_t FieldCount() {
  // Only the number of arguments passed to the visitor matters, not their values. PlayerRecord
  // gives 3; InstantiateMsg gives 1, as its nested record counts as one field.
  T record{};
  FieldCounter counter;
  record.Visit(counter);
  return counter.count;
}

class Writer {
 public:
  explicit Writer(Packer& packer) : packer_(packer) {}

  // The comma fold runs left to right, so fields are packed in the order Visit lists them.
  template <typename... Fields>
  void operator()(Fields&... fields) { (Write(fields), ...); }

 private:
  void Write(const bool& v) { packer_.pack(v); }
  void Write(const std::int32_t& v) { packer_.pack(v); }
  void Write(const double& v) { packer_.pack(v); }
  void Write(const float& v) { packer_.pack(v); }
  void Write(const std::string& v) { packer_.pack(v); }
  void Write(const Vec3f& v) { PackVec3(packer_, v); }
  void Write(const Properties& v) {
    packer_.pack_map(static_cast<std::uint32_t>(v.size()));
    for (const auto& [key, value] : v) {
      packer_.pack(key);
      PackValue(packer_, value);
    }
  }
  void Write(const std::vector<Value>& v) {
    packer_.pack_array(static_cast<std::uint32_t>(v.size()));
    for (const auto& value : v) PackValue(packer_, value);
  }
  void Write(const std::vector<std::string>& v) { packer_.pack(v); }
  template <Record T>
  void Write(const T& record) {
    packer_.pack_array(static_cast<std::uint32_t>(FieldCount<T>()));
    Writer inner(packer_);
    // Visit is not const because Reader fills fields through it. Writer only reads them, so
    // casting const away changes nothing in the record.
    const_cast<T&>(record).Visit(inner);
  }
  template <Record T>
  void Write(const std::vector<T>& records) {
    packer_.pack_array(static_cast<std::uint32_t>(records.size()));
    for (const auto& record : records) Write(record);
  }

  Packer& packer_;
};

// Stream batches travel as binary so the server can copy them without parsing values.
template <typename M>
constexpr bool kBinaryEntries = std::is_same_v<M, StreamMsg> || std::is_same_v<M, StreamRelayMsg>;

class Reader {
 public:
  // `fields` must point to at least as many objects as the record has fields, since Next does not
  // check the end. ReadRecord and DecodeAlternative compare the sizes before they visit.
  explicit Reader(const msgpack::object* fields) : fields_(fields) {}

  template <typename... Fields>
  void operator()(Fields&... fields) { (Read(fields), ...); }

  // Set for stream messages, whose string field holds raw bytes. Readers made for nested records
  // keep it false.
  bool binaryStrings = false;

 private:
  const msgpack::object& Next() { return fields_[index_++]; }
  void Read(bool& v) { v = ReadBool(Next()); }
  void Read(std::int32_t& v) { v = ReadInt(Next()); }
  void Read(double& v) { v = ReadDouble(Next()); }
  void Read(float& v) { v = ReadFloat(Next()); }
  void Read(std::string& v) { v = binaryStrings ? ReadBin(Next()) : ReadString(Next()); }
  void Read(Vec3f& v) { v = ReadVec3(Next()); }
  void Read(Properties& v) {
    const auto& object = Next();
    if (object.type != msgpack::type::MAP) throw DecodeError("expected a property map");
    for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
      const auto& entry = object.via.map.ptr[i];
      // When a key occurs twice in the map, the later value wins.
      v[ReadString(entry.key)] = ReadValue(entry.val);
    }
  }
  void Read(std::vector<Value>& v) {
    const auto& array = ReadArray(Next());
    v.reserve(array.size);
    for (std::uint32_t i = 0; i < array.size; ++i) v.push_back(ReadValue(array.ptr[i]));
  }
  void Read(std::vector<std::string>& v) {
    const auto& array = ReadArray(Next());
    for (std::uint32_t i = 0; i < array.size; ++i) v.push_back(ReadString(array.ptr[i]));
  }
  template <Record T>
  void Read(T& record) { ReadRecord(Next(), record); }
  template <Record T>
  void Read(std::vector<T>& records) {
    const auto& array = ReadArray(Next());
    records.resize(array.size);
    for (std::uint32_t i = 0; i < array.size; ++i) ReadRecord(array.ptr[i], records[i]);
  }
  template <Record T>
  static void ReadRecord(const msgpack::object& object, T& record) {
    const auto& array = ReadArray(object);
    // The match is exact, so a record with extra fields is refused just like one with too few.
    if (array.size != FieldCount<T>()) throw DecodeError("record of the wrong size");
    Reader inner(array.ptr);
    record.Visit(inner);
  }

  const msgpack::object* fields_;
  std::size_t index_ = 0;
};

template <typename M>
void WriteMessage(Packer& packer, const M& message, double time) {
  // The array size covers the three header elements too: PlayerLeftMsg has 3 fields, so its packet
  // is an array of 6.
  packer.pack_array(static_cast<std::uint32_t>(3 + FieldCount<M>()));
  packer.pack(static_cast<std::uint8_t>(M::kType));
  packer.pack(M::kVersion);
  packer.pack(time);
  if constexpr (kBinaryEntries<M>) {
    // The batch takes one element, the same as the FieldCount of 1 for these messages, so the
    // announced array size of 4 holds on this branch too.
    packer.pack_bin(static_cast<std::uint32_t>(message.entries.size()));
    packer.pack_bin_body(message.entries.data(), static_cast<std::uint32_t>(message.entries.size()));
  } else {
    Writer writer(packer);
    const_cast<M&>(message).Visit(writer);
  }
}

template <typename Variant>
std::string EncodeVariant(const Variant& message, double time) {
  msgpack::sbuffer buffer;
  Packer packer(buffer);
  std::visit([&](const auto& m) { WriteMessage(packer, m, time); }, message);
  return std::string(buffer.data(), buffer.size());
}

// Tries the alternatives one after the other by compile-time recursion. Past the last one it
// returns false, which DecodeVariant turns into a DecodeError.
template <typename Variant, std::size_t I = 0>
bool DecodeAlternative(int type, const msgpack::object_array& array, Variant& out) {
  if constexpr (I < std::variant_size_v<Variant>) {
    using M = std::variant_alternative_t<I, Variant>;
    if (static_cast<int>(M::kType) != type) return DecodeAlternative<Variant, I + 1>(type, array, out);
    // The version is checked before the size, because the expected field count is only meaningful
    // for the version known here.
    if (ReadInt(array.ptr[1]) != M::kVersion) throw DecodeError("unknown message version");
    if (array.size != 3 + FieldCount<M>()) throw DecodeError("message of the wrong size");
    M message{};
    Reader reader(array.ptr + 3);
    reader.binaryStrings = kBinaryEntries<M>;
    message.Visit(reader);
    // Assigned only once every field has been read, so a DecodeError on the way leaves `out` as it
    // was.
    out = std::move(message);
    return true;
  } else {
    return false;
  }
}

template <typename Variant>
Variant DecodeVariant(std::string_view bytes, const DecodeLimits& limits, double& time) {
  // The handle owns the unpacked objects that `array` and the readers point into, so it must live
  // until the message is filled.
  auto handle = Unpack(bytes, limits);
  const auto& array = ReadArray(handle.get());
  // Guards the header reads below, which use elements 0 to 2.
  if (array.size < 3) throw DecodeError("message without a header");
  const int type = ReadInt(array.ptr[0]);
  time = ReadDouble(array.ptr[2]);
  Variant message;
  if (!DecodeAlternative(type, array, message)) throw DecodeError("unknown message type");
  return message;
}

}  // namespace

std::string Encode(const ClientMessage& message, double time) { return EncodeVariant(message, time); }
std::string Encode(const ServerMessage& message, double time) { return EncodeVariant(message, time); }

DecodedClient DecodeClientMessage(std::string_view bytes, const DecodeLimits& limits) {
  DecodedClient decoded;
  decoded.message = DecodeVariant<ClientMessage>(bytes, limits, decoded.time);
  return decoded;
}

DecodedServer DecodeServerMessage(std::string_view bytes, const DecodeLimits& limits) {
  DecodedServer decoded;
  decoded.message = DecodeVariant<ServerMessage>(bytes, limits, decoded.time);
  return decoded;
}

std::string_view ToString(MessageType type) {
  // Names stand in the order of the enum, without gaps; a new message type needs its name at the
  // same position here.
  static constexpr std::array<std::string_view, 17> kClient = {
      "Hello", "Ping", "JoinLobby", "CreateRoom", "JoinRoom", "JoinRandom", "LeaveRoom", "SetRoomProps",
      "SetPlayerProps", "SetNickname", "SetRoomFlags", "SetMaster", "Instantiate", "Destroy", "Call", "Stream",
      "LoadScene"};
  static constexpr std::array<std::string_view, 20> kServer = {
      "Welcome", "Refused", "Pong", "RoomList", "OpFailed", "Joined", "Left", "PlayerEntered", "PlayerLeft",
      "RoomProps", "PlayerProps", "RoomFlags", "MasterChanged", "Instantiated", "Destroyed", "CallRelay",
      "StreamRelay", "SceneLoad", "PlayerNickname", "Redirect"};
  const auto index = static_cast<std::size_t>(type);
  // Client types start at 1 and server types at 64: 16 gives entry 15, "Stream", and 66 gives
  // entry 2, "Pong". Values between the ranges, such as 18, fall through to "Unknown".
  if (index >= 1 && index <= kClient.size()) return kClient[index - 1];
  if (index >= 64 && index < 64 + kServer.size()) return kServer[index - 64];
  return "Unknown";
}

}  // namespace net

