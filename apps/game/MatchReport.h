#pragma once
// --match-report: one line on standard output for every match this client leaves, for harnesses that
// compare the clients of one room (bench/soak, scripts/netfaults):
//   match-report: room NAME start T actor A rank R trophies N played M rankings 3,1,2 cuts C terrain H
//                 ping MS seconds S
// `start` is the room's countdown end ("gameStartsIn", the same value on every client of that match), so room
// and start name one match. `rank` is this client's finishing rank (-1 when it left undecided), `trophies`
// and `played` the profile's counts as saved at that rank, `rankings` the master's published order of
// player ids ("-" when none reached this client). `cuts` is how many terrain cuts this client's masks held
// when its rank was decided or later (cuts still queued for the next physics step not counted), and
// `terrain` the hash of every terrain mask at that count: cuts only clear pixels, so two clients that
// applied the same cuts, in any order, print the same hash. `ping` is the room client's smoothed round trip
// in ms and `seconds` the match clock, both as last seen in the match. Frame thread only; one for the whole
// run, kept across scene loads.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace bb {

class GameManager;

class MatchReport : public engine::Component {
 public:
  // Makes the run's reporter (kept across scene loads).
  static void Install();

  void Update() override;
  void OnDestroy() override;

 private:
  void Observe(GameManager& match);
  void Print();

  engine::Ref<GameManager> match_;
  bool observing_ = false;
  std::string room_;
  double start_ = 0;
  int actor_ = 0;
  int rank_ = -1;
  int trophies_ = 0;
  int played_ = 0;
  std::string rankings_;  // empty: none published yet
  int cuts_ = -1;
  std::uint64_t terrain_ = 0;
  int ping_ = -1;
  double seconds_ = 0;
};

}  // namespace bb
