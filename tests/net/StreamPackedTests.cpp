// The packed form of a stream that holds exactly one string (a component's own record): one mark byte and
// the bytes, read back as that one string; anything else keeps the ordinary form, and a broken mark is
// refused.
#include <gtest/gtest.h>

#include "net/protocol/StreamCodec.h"

namespace {

using namespace std::string_literals;
using net::Value;

TEST(StreamPacked, OneStringTravelsAsItsBytesAfterOneMarkByte) {
  for (const std::string& record : {""s, "\x01\x02\x03"s, std::string(200, '\xff'), std::string(4096, 'a')}) {
    std::string bytes;
    net::AppendStreamValues(bytes, {record});
    EXPECT_EQ(bytes.size(), record.size() + 1);
    EXPECT_EQ(net::ReadStreamValues(bytes), std::vector<Value>{record});
  }
  // Inside a batch, beside ordinary entries.
  std::string packed, plain, batch;
  net::AppendStreamValues(packed, {"\x10\x20"s});
  net::AppendStreamValues(plain, {std::int32_t{5}, "\x10\x20"s});
  net::AppendStreamEntry(batch, 2001, packed);
  net::AppendStreamEntry(batch, 3001, plain);
  const auto entries = net::SplitStreamBatch(batch);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(net::ReadStreamValues(entries[0].values), std::vector<Value>{"\x10\x20"s});
  EXPECT_EQ(net::ReadStreamValues(entries[1].values), (std::vector<Value>{std::int32_t{5}, "\x10\x20"s}));
}

TEST(StreamPacked, OtherStreamsKeepTheirFormAndALongStringIsNotPacked) {
  struct Case {
    const char* what;
    std::vector<Value> values;
  } cases[] = {
      {"one int", {std::int32_t{7}}},
      {"two strings", {"a"s, "b"s}},
      {"a string list", {std::vector<std::string>{"a"}}},
      {"past the packed limit", {std::string(5000, 'x')}},
  };
  for (const auto& c : cases) {
    std::string bytes;
    net::AppendStreamValues(bytes, c.values);
    EXPECT_NE(static_cast<std::uint8_t>(bytes[0]), 0xfc) << c.what;
  }
}

TEST(StreamPacked, ABrokenMarkOrAnOversizedRecordIsRefused) {
  EXPECT_THROW(net::ReadStreamValues("\x0c"s + "abc"), net::DecodeError) << "the mark's other half must be the end";
  EXPECT_THROW(net::ReadStreamValues("\xc2"s), net::DecodeError) << "the mark only opens an entry";
  EXPECT_THROW(net::ReadStreamValues("\xfc"s + std::string(4097, 'a')), net::DecodeError);
  EXPECT_THROW(net::ReadStreamValues("\xfc"s + "ab", 0), net::DecodeError) << "more values than asked for";
}

}  // namespace
