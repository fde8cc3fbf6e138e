// The room directory's address, as --directory and BURROW_DIRECTORY give it.
#include <gtest/gtest.h>

#include "net/server/RedisRoomDirectory.h"
#include "net/server/ServerConfigValidation.h"

namespace {

TEST(DirectoryUrl, ReadsHostAndPortAndRefusesEverythingElse) {
  struct Case {
    const char* url;
    const char* host;  // nullptr: refused
    int port;
  };
  const Case cases[] = {
      {"redis://127.0.0.1:6390", "127.0.0.1", 6390},
      {"redis://directory.fleet.internal", "directory.fleet.internal", 6379},
      {"redis://cache-1:7000/", "cache-1", 7000},
      {"http://127.0.0.1:6379", nullptr, 0},
      {"redis://", nullptr, 0},
      {"redis://host:0", nullptr, 0},
      {"redis://host:65536", nullptr, 0},
      {"redis://host:12ab", nullptr, 0},
      {"redis://host:", nullptr, 0},
      {"redis://user:secret@host:6379", nullptr, 0},  // no credentials in a command line or a log line
      {"redis://host:6379/0?timeout=1", nullptr, 0},
      {"redis://host name:6379", nullptr, 0},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto settings = net::ParseDirectoryUrl(c.url, error);
    if (c.host == nullptr) {
      EXPECT_FALSE(settings) << c.url;
      EXPECT_FALSE(error.empty()) << c.url;
    } else {
      ASSERT_TRUE(settings) << c.url << ": " << error;
      EXPECT_EQ(settings->host, c.host);
      EXPECT_EQ(settings->port, c.port);
    }
  }
}

TEST(DirectoryUrl, ServerConfigWithABadDirectoryOrExpiryIsRefused) {
  net::ServerConfig config;
  EXPECT_TRUE(net::Validate(config).empty());  // no directory: a server alone
  config.directory = "redis://127.0.0.1:6379";
  EXPECT_TRUE(net::Validate(config).empty());
  config.directory = "127.0.0.1:6379";
  config.directoryTtlSeconds = 0.1;
  const auto errors = net::Validate(config);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].option, "--directory-ttl");
  EXPECT_EQ(errors[1].option, "--directory");
}

}  // namespace
