// Configuration values: typed reads in invariant notation, the array cache, and the config-bound fields.
#include <gtest/gtest.h>

#include <clocale>

#include "data/ProtoData.h"
#include "engine/log/Log.h"

namespace bb {
namespace {

// Checks how ProtoData turns text configuration items into typed values. WithConfig builds data in
// memory, and the tests read it back through GetConfig, GetConfigArray and FillObjectFromConfig.
// The two Expect functions hold the scalar checks, so that the same checks run both in the default
// locale and under CommaLocale. ZoneTuning is the target of the field-filling tests and ZoneSource
// an object to copy from. Fields that find no value show up as warnings in the shared log, which
// the tests pick out by sequence number.
ProtoData WithConfig(std::vector<std::pair<std::string, std::optional<std::string>>> items) {
  ProtoData data;
  // The table has to exist even for an empty list: with it a missing id gives the default, without
  // it a read throws DataMissingTableError.
  data.ConfigItems.emplace();
  for (auto& [id, value] : items) data.ConfigItems->push_back({id, value});
  return data;
}

// Puts a comma-decimal locale in place where the machine has one (scripts/install-deps makes de_DE.UTF-8),
// so the invariant reads are really tested against a locale that would read "12,5".
class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
      // setlocale returns null for a locale the machine lacks and then changes nothing, so the
      // loop can go on to the next name. The decimal point is checked as well, because the name
      // alone does not prove a comma.
      if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
        active_ = true;
        break;
      }
    }
  }
  // The locale belongs to the whole process, so it must not outlast the test. This also runs when
  // the test skips itself, since the skip returns from the test body.
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

void ExpectTypedReadsAndDefaults() {
  ProtoData data = WithConfig({{"MatchMakingTrophyTreshold", "150"},
                               {"MatchMakingTime", "12.5"},
                               {"MatchMakingTime", "99"},
                               {"Flag", "TRUE"},
                               {"Big", "-9000000000"},
                               {"Name", "Burrow"},
                               {"matchmakingtime", "1"}});
  EXPECT_EQ(data.GetConfig<std::int32_t>("MatchMakingTrophyTreshold", 0), 150);
  EXPECT_EQ(data.GetConfig<float>("MatchMakingTime", 0.0f), 12.5f);  // first item of that id
  EXPECT_EQ(data.GetConfig<double>("MatchMakingTime", 0.0), 12.5);
  EXPECT_TRUE(data.GetConfig<bool>("Flag", false));
  // Below the 32-bit minimum of -2147483648, so the read has to be 64 bits wide all the way.
  EXPECT_EQ(data.GetConfig<std::int64_t>("Big", 0), -9000000000);
  EXPECT_EQ(data.GetConfig<std::string>("Name", ""), "Burrow");
  EXPECT_EQ(data.GetConfig<std::int32_t>("Missing", 7), 7);
  EXPECT_EQ(data.GetConfig<float>("MATCHMAKINGTIME", 3.0f), 3.0f);  // ids are compared exactly

  ProtoData none = WithConfig({});
  EXPECT_EQ(none.GetConfig<std::int32_t>("MatchMakingTrophyTreshold", 0), 0);
  EXPECT_THROW(ProtoData().GetConfig<std::int32_t>("Any", 0), DataMissingTableError);
}

// A default stands in only for a missing id. An item that is present but does not convert throws,
// even though each call here passes a default; that includes an item whose value is nullopt.
void ExpectTextsThatDoNotConvertFail() {
  ProtoData data = WithConfig({{"Comma", "12,5"}, {"Word", "abc"}, {"Overflow", "3000000000"}, {"Half", "1.5"},
                               {"Yes", "yes"}, {"None", std::nullopt}});
  EXPECT_THROW(data.GetConfig<float>("Comma", 0.0f), DataFormatError);
  EXPECT_THROW(data.GetConfig<std::int32_t>("Word", 0), DataFormatError);
  // The largest int32 is 2147483647; the read reports the overflow and does not wrap or clamp.
  EXPECT_THROW(data.GetConfig<std::int32_t>("Overflow", 0), DataFormatError);
  // A plain integer read does not round, unlike the filling of an integer field with an accuracy
  // further down.
  EXPECT_THROW(data.GetConfig<std::int32_t>("Half", 0), DataFormatError);
  EXPECT_THROW(data.GetConfig<bool>("Yes", false), DataFormatError);
  EXPECT_THROW(data.GetConfig<std::int32_t>("None", 0), DataFormatError);
  // The message has to quote the text that failed. The EXPECT_THROW on the same id above already
  // proves that this call throws, so the try block needs no failure of its own.
  try {
    data.GetConfig<std::int32_t>("Word", 0);
  } catch (const DataFormatError& error) {
    EXPECT_NE(std::string(error.what()).find("'abc'"), std::string::npos) << error.what();
  }
}

TEST(ProtoDataConfig, TypedReadsAndDefaults) { ExpectTypedReadsAndDefaults(); }

TEST(ProtoDataConfig, TextsThatDoNotConvertFail) { ExpectTextsThatDoNotConvertFail(); }

// The same reads where the process locale writes numbers with a decimal comma.
TEST(ProtoDataConfig, ReadsIgnoreACommaDecimalLocale) {
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale on this machine (scripts/install-deps makes de_DE.UTF-8)";
  ExpectTypedReadsAndDefaults();
  ExpectTextsThatDoNotConvertFail();
  // Array elements are converted one by one and must ignore the locale too.
  EXPECT_EQ(WithConfig({{"Steps", "0.5;2.25"}}).GetConfigArray<float>("Steps"), (std::vector<float>{0.5f, 2.25f}));
}

TEST(ProtoDataConfig, ArraysAreSplitAtSemicolonsAndCachedById) {
  ProtoData data = WithConfig({{"Steps", "0.5;1;2.25"}, {"Words", "a;;b"}});
  // The configured item wins over the default "9". In the next read the empty piece between two
  // semicolons is kept as an empty string.
  EXPECT_EQ(data.GetConfigArray<float>("Steps", "9"), (std::vector<float>{0.5f, 1.0f, 2.25f}));
  EXPECT_EQ(data.GetConfigArray<std::string>("Words"), (std::vector<std::string>{"a", "", "b"}));

  // No item has this id, so the default text is split and the result cached under the id. From
  // then on the cache answers, whatever default is passed: "9" still gives 1, 2, 3.
  EXPECT_EQ(data.GetConfigArray<std::int32_t>("Counts", "1;2;3"), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(data.GetConfigArray<std::int32_t>("Counts", "9"), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(data.GetConfigArray<std::int32_t>("Counts", std::nullopt), (std::vector<std::int32_t>{1, 2, 3}));
  // The cached array keeps its element type. Asking for float is refused, not converted, and the
  // default "1" is not tried.
  EXPECT_THROW(data.GetConfigArray<float>("Counts", "1"), DataTypeMismatchError);

  EXPECT_EQ(data.GetConfigArray<std::int32_t>("Absent", ""), std::nullopt);
  EXPECT_EQ(data.GetConfigArray<std::int32_t>("Absent", std::nullopt), std::nullopt);
  // Absent results are not cached: a later default is taken.
  EXPECT_EQ(data.GetConfigArray<std::int32_t>("Absent", "4"), (std::vector<std::int32_t>{4}));
}

TEST(ProtoDataConfig, AFailedArrayReadCachesNothing) {
  ProtoData data = WithConfig({{"Gaps", "1;;2"}});
  EXPECT_THROW(data.GetConfigArray<std::int32_t>("Gaps"), DataFormatError);
  // The empty middle piece is no int32. The second read must fail in the same way, and the string
  // read after it must succeed: an int32 array left in the cache would raise DataTypeMismatchError
  // there.
  EXPECT_THROW(data.GetConfigArray<std::int32_t>("Gaps"), DataFormatError);
  EXPECT_EQ(data.GetConfigArray<std::string>("Gaps"), (std::vector<std::string>{"1", "", "2"}));
}

// A class with configuration-bound fields, as a game component would declare them.
class ZoneTuning {
 public:
  // Binds each name to a member, optionally with an id prefix and an accuracy that divides the
  // configured number. The lookup capitalises the first letter, so shrinkTime with prefix "Zone."
  // reads "Zone.ShrinkTime". The table is built on the first call and shared afterwards.
  static const ConfigFieldTable<ZoneTuning>& ConfigFields() {
    static const auto table = ConfigFieldTable<ZoneTuning>()
                                  .Field("shrinkTime", &ZoneTuning::shrinkTime, FromConfigAttribute("Zone."))
                                  .Field("damage", &ZoneTuning::damage, FromConfigAttribute("Zone.", 100))
                                  .Field("steps", &ZoneTuning::steps, FromConfigAttribute("Zone.", 10))
                                  .Field("enabled", &ZoneTuning::enabled)
                                  .Field("label", &ZoneTuning::label);
    return table;
  }
  // The -1 values show whether a fill touched a field, since no test configures -1.
  float shrinkTime = -1;
  float damage = -1;
  std::int32_t steps = -1;
  bool enabled = false;
  std::optional<std::string> label;
};

struct ZoneSource {
  float ShrinkTime = 4.5f;
  float Damage = 3;
  bool Enabled = true;
};

}  // namespace

// A specialization may not be declared inside the unnamed namespace, so that namespace is closed
// here and opened again below.
template <>
struct Reflect<ZoneSource> {
  static const TypeDescription& Type() {
    static const TypeDescription type = TypeBuilder<ZoneSource>("ZoneSource")
                                            .Property("ShrinkTime", &ZoneSource::ShrinkTime)
                                            .Property("Damage", &ZoneSource::Damage)
                                            .Property("Enabled", &ZoneSource::Enabled)
                                            .Build();
    return type;
  }
};

namespace {

std::vector<std::string> WarningsSince(std::uint64_t sequence) {
  std::vector<std::string> texts;
  for (const auto& entry : engine::Log::Since(sequence)) {
    if (entry.level == engine::LogLevel::Warning) texts.push_back(entry.text);
  }
  return texts;
}

// Taken just before a fill, this marks where its warnings begin; an empty log gives 0.
std::uint64_t LastSequence() {
  auto entries = engine::Log::Snapshot();
  return entries.empty() ? 0 : entries.back().sequence;
}

TEST(ProtoDataConfig, FillObjectFromConfigByPrefixAndAccuracy) {
  ProtoData data = WithConfig({{"Zone.ShrinkTime", "7.5"}, {"Zone.Damage", "1250"}, {"Zone.Steps", "25"},
                               {"Enabled", "true"}, {"Boss.ShrinkTime", "2"}, {"Boss.Steps", "35"}});
  ZoneTuning tuning;
  std::uint64_t before = LastSequence();
  data.FillObjectFromConfig(tuning);
  EXPECT_EQ(tuning.shrinkTime, 7.5f);
  // 1250 divided by the accuracy 100.
  EXPECT_EQ(tuning.damage, 12.5f);
  EXPECT_EQ(tuning.steps, 2);  // 2.5 rounds half to even
  // This field has no descriptor, so its id is the bare "Enabled".
  EXPECT_TRUE(tuning.enabled);
  EXPECT_FALSE(tuning.label);
  EXPECT_EQ(WarningsSince(before), (std::vector<std::string>{"No config value found for Label"}));

  ZoneTuning boss;
  before = LastSequence();
  // The prefix argument replaces the descriptors' prefixes and also applies to fields without one:
  // "Boss.Enabled" is looked up and the plain "Enabled" item is not used. Missing ids leave the
  // member as it was and log a warning.
  data.FillObjectFromConfig<ZoneTuning>(boss, "Boss.");
  EXPECT_EQ(boss.shrinkTime, 2.0f);
  EXPECT_EQ(boss.steps, 4);  // 3.5 rounds half to even, with the descriptor's accuracy
  EXPECT_EQ(boss.damage, -1.0f);
  EXPECT_EQ(WarningsSince(before),
            (std::vector<std::string>{"No config value found for Boss.Damage", "No config value found for Boss.Enabled",
                                      "No config value found for Boss.Label"}));
}

TEST(ProtoDataConfig, FillFromObjectCopiesSameNamedProperties) {
  ZoneTuning tuning;
  std::uint64_t before = LastSequence();
  ProtoData::FillFromObject(tuning, ZoneSource{});
  EXPECT_EQ(tuning.shrinkTime, 4.5f);
  // Copied as it is: the accuracy 100 applies to configuration text, not to object properties.
  EXPECT_EQ(tuning.damage, 3.0f);
  EXPECT_TRUE(tuning.enabled);
  EXPECT_EQ(tuning.steps, -1);
  EXPECT_EQ(WarningsSince(before), (std::vector<std::string>{"No property 'Steps' in type 'ZoneSource'",
                                                             "No property 'Label' in type 'ZoneSource'"}));
}

}  // namespace
}  // namespace bb
