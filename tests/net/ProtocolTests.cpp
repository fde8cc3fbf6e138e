/*
 * Checks the byte formats without a socket or a running server. Messages go through Encode and the
 * two Decode functions, stream values through AppendStreamValues and ReadStreamValues, and batches
 * through AppendStreamEntry and SplitStreamBatch. Some tests write and read back; others feed in
 * altered, cut or hand-packed bytes and expect DecodeError, the one exception accepted from a
 * decoder here. The tests share no changing state, so they can run in any order.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "net/protocol/Messages.h"
#include "net/protocol/StreamCodec.h"

namespace {

using net::Value;
using namespace std::string_literals;

// Built once and returned by reference, so a test can compare what came back with the list it
// sent. The smallest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int.
// The empty list has no element to show its kind, yet must come back as a list of int32. A new
// kind of Value needs an entry here.
const std::vector<Value>& EveryKind() {
  static const std::vector<Value> values = {
      std::monostate{}, true, false, std::int32_t{0}, std::int32_t{-1}, std::int32_t{2147483647},
      std::int32_t{-2147483647 - 1}, 0.1, 1e300, 0.25f, -3.5f, std::string{}, std::string("Tutorial"),
      net::Vec2f{1.5f, -2.25f}, net::Vec3f{1, 2, 3}, std::vector<std::string>{"FalconWind", "zebracakes"},
      std::vector<std::int32_t>{3, 1, 4, -1}, std::vector<net::Vec3f>{{1, 0, 0}, {0.5f, 2, 9}},
      std::vector<std::int32_t>{}};
  return values;
}

// View id and method are fixed, and the first test checks both, so change them together.
std::string EncodeCall(std::vector<Value> args) {
  return net::Encode(net::ClientMessage{net::CallMsg{1001, "Hurt", 2, std::move(args)}});
}

TEST(Protocol, EveryValueKindSurvivesTheWireWithItsKind) {
  const auto decoded = net::DecodeClientMessage(EncodeCall(EveryKind()));
  const auto& call = std::get<net::CallMsg>(decoded.message);
  ASSERT_EQ(call.args.size(), EveryKind().size());
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    // Variant equality already covers the index; checking it apart shows whether the kind or the
    // content was lost.
    EXPECT_EQ(call.args[i].index(), EveryKind()[i].index()) << "value " << i;
    EXPECT_EQ(call.args[i], EveryKind()[i]) << "value " << i;
  }
  EXPECT_EQ(call.viewId, 1001);
  EXPECT_EQ(call.method, "Hurt");
}

TEST(Protocol, ServerMessagesCarryTheServerTimeAndNestedRecords) {
  net::JoinedMsg joined{"room", 2, 8, true, false, 1, "Match", {{"map", std::string("Canyon")}}, {"map"},
                        {{1, "a", {{"score", std::int32_t{-1}}}}, {2, "b", {}}}};
  const auto decoded = net::DecodeServerMessage(net::Encode(net::ServerMessage{joined}, 12.5));
  EXPECT_DOUBLE_EQ(decoded.time, 12.5);
  const auto& back = std::get<net::JoinedMsg>(decoded.message);
  EXPECT_EQ(back.name, "room");
  EXPECT_FALSE(back.visible);
  EXPECT_EQ(back.scene, "Match");
  ASSERT_EQ(back.players.size(), 2u);
  EXPECT_EQ(back.players[0].properties.at("score"), Value(std::int32_t{-1}));
  EXPECT_EQ(back.lobbyKeys, std::vector<std::string>{"map"});
}

// Hand-made packets that a correct peer never sends. Each must be refused with DecodeError, not crash.
TEST(Protocol, DecoderRefusesWhatDoesNotFit) {
  const std::string good = EncodeCall({std::int32_t{1}});
  // Type and version are small numbers that MessagePack packs into one byte each, so overwriting
  // that byte changes the field and leaves the rest of the packet well formed.
  std::string wrongVersion = good;
  wrongVersion[2] = 9;  // [array, type, version, ...]: the version byte
  std::string unknownType = good;
  unknownType[1] = 50;
  std::string deep(40, '\x91');  // forty nested one-element arrays
  deep += '\xc0';
  const std::string hugeArray = "\xdd\xff\xff\xff\xff"s;  // claims four billion elements
  const std::string hugeString = "\x94\x0f\x01\xcb"s + std::string(8, '\0') + "\xdb\x7f\xff\xff\xff"s;
  // Literals with zero bytes need the s suffix, as a plain literal would end at the first zero and
  // test another case than its name says. The integer case holds 4294967296, one past the largest
  // uint32, whose low 32 bits are all zero: a decoder that cut it down would quietly read 0.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 1)},
      {"trailing bytes", good + '\0'},
      {"wrong version", wrongVersion},
      {"unknown type", unknownType},
      {"too deep", deep},
      {"huge array count", hugeArray},
      {"huge string length", hugeString},
      {"not an array", "\x05"},
      {"header only", "\x93\x0f\x01\x00"s},
      {"fields missing", "\x97\x0f\x01\x00\x01\xa1m\x00"s},
      {"integer beyond 32 bits", "\x97\x0f\x01\x00\xcf\x00\x00\x00\x01\x00\x00\x00\x00\xa1m\x00\x90"s},
      {"float where a string belongs", "\x97\x0f\x01\x00\x01\xca\x00\x00\x00\x00\x00\x90"s},
      {"vector extension of the wrong size", "\x97\x0f\x01\x00\x01\xa1m\x00\x91\xd5\x02\x00\x00"s},
  };
  for (const auto& c : cases) {
    // A different exception, say std::bad_alloc from believing a huge count or one of msgpack's
    // own, fails the case.
    EXPECT_THROW(net::DecodeClientMessage(c.bytes), net::DecodeError) << c.name;
  }
  EXPECT_THROW(net::DecodeClientMessage(good, net::DecodeLimits{.maxPacketBytes = 4}), net::DecodeError);
}

TEST(Protocol, PlayerLeftCarriesTheNewMasterAndNicknameChangesTravelToo) {
  const auto left = net::DecodeServerMessage(net::Encode(net::ServerMessage{net::PlayerLeftMsg{1, true, 3}}, 4.0));
  const auto& leftBack = std::get<net::PlayerLeftMsg>(left.message);
  EXPECT_EQ(leftBack.actor, 1);
  EXPECT_TRUE(leftBack.inactive);
  EXPECT_EQ(leftBack.master, 3);
  const auto renamed =
      net::DecodeServerMessage(net::Encode(net::ServerMessage{net::PlayerNicknameMsg{2, "Über Otter"}}, 4.0));
  EXPECT_EQ(std::get<net::PlayerNicknameMsg>(renamed.message).actor, 2);
  EXPECT_EQ(std::get<net::PlayerNicknameMsg>(renamed.message).nickname, "Über Otter");

  // The "player left" of the first version has no master; a client would guess it, so it is refused.
  msgpack::sbuffer old;
  net::Packer packer(old);
  // Type, version, time, actor and inactive make five; the current message adds the master after
  // them.
  packer.pack_array(5);
  packer.pack(static_cast<int>(net::MessageType::PlayerLeft));
  packer.pack(1);
  packer.pack(0.0);
  packer.pack(1);
  packer.pack(false);
  EXPECT_THROW(net::DecodeServerMessage(std::string_view(old.data(), old.size())), net::DecodeError);
  // A nickname past the decoder's string bound is refused before anyone cleans it.
  const std::string huge = net::Encode(net::ServerMessage{net::PlayerNicknameMsg{2, std::string(5000, 'x')}}, 0);
  EXPECT_THROW(net::DecodeServerMessage(huge), net::DecodeError);
  EXPECT_EQ(net::ToString(net::MessageType::PlayerNickname), "PlayerNickname");
}

// A list in a Value has one element type, so this packet is made by hand: its argument list holds
// one argument, the array [1, "two"]. Each pack_array count must match the items packed after it,
// or the packet would be refused for its shape and prove nothing about mixed kinds.
TEST(Protocol, ArraysMustHoldOneKind) {
  msgpack::sbuffer buffer;
  net::Packer packer(buffer);
  packer.pack_array(7);
  packer.pack(static_cast<int>(net::MessageType::Call));
  packer.pack(1);
  packer.pack(0.0);
  packer.pack(1001);
  packer.pack(std::string("m"));
  packer.pack(0);
  packer.pack_array(1);
  packer.pack_array(2);
  packer.pack(1);
  packer.pack(std::string("two"));
  EXPECT_THROW(net::DecodeClientMessage(std::string_view(buffer.data(), buffer.size())), net::DecodeError);
}

TEST(StreamCodec, ValuesComeBackInOrderWithFloatsQuantised) {
  const std::vector<Value> written = {net::Vec2f{12.3456f, -0.5f}, net::Vec2f{5, 0}, true,  false,
                                      0.37f,                      -1.0f,            std::int32_t{3500},
                                      std::int32_t{-7},           1.0 / 3.0,        std::string("x"),
                                      std::vector<std::int32_t>{1, 2}, net::Vec3f{1, 2, 3}};
  std::string bytes;
  net::AppendStreamValues(bytes, written);
  const auto read = net::ReadStreamValues(bytes);
  ASSERT_EQ(read.size(), written.size());
  EXPECT_FLOAT_EQ(std::get<net::Vec2f>(read[0]).x, net::QuantiseStreamFloat(12.3456f));
  // Rounding to the nearest multiple of the step moves a value by at most half a step, hence the
  // tolerance.
  EXPECT_NEAR(std::get<net::Vec2f>(read[0]).x, 12.3456f, net::kStreamFloatStep / 2);
  EXPECT_EQ(std::get<net::Vec2f>(read[0]).y, -0.5f);  // halves are exact
  EXPECT_EQ(read[2], Value(true));
  EXPECT_EQ(read[3], Value(false));
  EXPECT_NEAR(std::get<float>(read[4]), 0.37f, net::kStreamFloatStep / 2);
  EXPECT_EQ(read[5], Value(-1.0f));
  EXPECT_EQ(read[6], Value(std::int32_t{3500}));
  EXPECT_EQ(read[7], Value(std::int32_t{-7}));
  EXPECT_EQ(read[8], Value(1.0 / 3.0));  // doubles are kept whole
  EXPECT_EQ(read[11], Value(net::Vec3f{1, 2, 3}));
}

TEST(StreamCodec, ACharacterStateStaysSmall) {
  const std::vector<Value> character = {net::Vec2f{41.7f, 12.2f}, net::Vec2f{5.5f, -3.1f}, net::Vec2f{44.1f, 13.0f},
                                        true, false, 0.8f, false, -1.0f, net::Vec2f{0.7f, 0.71f},
                                        std::int32_t{2}, std::int32_t{3500}, std::int32_t{3500}};
  std::string bytes;
  net::AppendStreamValues(bytes, character);
  // The ten floats alone, four vectors and two single values, would take 40 bytes at four bytes
  // each, so the limit holds only while floats are packed tighter than that.
  EXPECT_LE(bytes.size(), 36u);
}

TEST(StreamCodec, BrokenEntriesAndBatchesAreRefused) {
  std::string values;
  net::AppendStreamValues(values, {std::int32_t{300}, std::string("abc")});
  std::string batch;
  net::AppendStreamEntry(batch, 2001, values);
  // Shows that the whole batch splits, so the refusal further down comes from the missing byte.
  ASSERT_EQ(net::SplitStreamBatch(batch).size(), 1u);
  // Each cut leaves a nonempty beginning of valid bytes, and none may pass as a shorter list of
  // values. Cut 0 is left out, since it leaves no bytes at all.
  for (std::size_t cut = 1; cut < values.size(); ++cut)
    EXPECT_THROW(net::ReadStreamValues(std::string_view(values).substr(0, cut)), net::DecodeError) << cut;
  EXPECT_THROW(net::SplitStreamBatch(batch.substr(0, batch.size() - 1)), net::DecodeError);
  EXPECT_THROW(net::ReadStreamValues("\x0e"), net::DecodeError);                // unknown kind
  EXPECT_THROW(net::ReadStreamValues("\x0a\xff\xff\xff\x0f"s), net::DecodeError);  // list longer than the bytes
  EXPECT_THROW(net::ReadStreamValues(std::string(200, '\x00')), net::DecodeError);  // past the value cap
}

// The fuzz corpus doubles as a regression suite: every stored input must decode or be refused cleanly.
TEST(Protocol, FuzzCorpusDecodesOrIsRefused) {
  const std::filesystem::path corpus = std::filesystem::path(BB_FUZZ_CORPUS) / "protocol";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int inputs = 0;
  for (const auto& file : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ++inputs;
    // Each decoder has its own try, so a refusal by one does not keep the input from the next.
    // Anything but DecodeError leaves the test body and fails it.
    try {
      net::DecodeClientMessage(bytes);
    } catch (const net::DecodeError&) {
    }
    try {
      net::DecodeServerMessage(bytes);
    } catch (const net::DecodeError&) {
    }
    try {
      for (const auto& entry : net::SplitStreamBatch(bytes)) net::ReadStreamValues(entry.values);
    } catch (const net::DecodeError&) {
    }
  }
  // An empty corpus folder would otherwise pass without checking a thing.
  EXPECT_GT(inputs, 5);
}

}  // namespace
