/*
 * Turns the authored JSON text into checked music names and effect entries, then plays them
 * through named music players and one effects source. Content flows one way: the text is parsed
 * and validated in full, Apply copies it into the manager and loads the sounds, and the play calls
 * only read the result. The live manager sits in one static reference that Awake claims and
 * OnDestroy releases, so a duplicate can tell that it is not the owner. AudioManager's switches
 * are asked at the moment of playing instead of being copied here.
 */
#include "meta/MetaAudioManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "services/AudioManager.h"

namespace bb {
namespace {

engine::Ref<MetaAudioManager>& Remembered() {
  static engine::Ref<MetaAudioManager> ref;
  return ref;
}

// The switches live with the audio settings, which the start-up creates; a manager used before it (a test,
// a scene started on its own) makes them.
AudioManager& Settings() { return AudioManager::EnsureExists(); }

// Music players are named after their loop's resource and hold that one track; a player released since
// (tests, shutdown) gets its track again.
engine::MusicPlayer& PlayerFor(const std::string& music) {
  engine::MusicPlayer& player = engine::MusicPlayer::Get(music);
  // Without an open audio device the player stays empty; a later request for the same loop comes
  // through here again and adds the track then.
  if (player.TrackCount() == 0 && engine::Audio::IsOpen()) player.AddTrack(engine::Resources::PathOf(music));
  return player;
}

}  // namespace

MetaAudioContent MetaAudioContent::Parse(std::string_view text, std::string_view source) {
  // The `false` turns parse exceptions off: broken text comes back as a discarded value, which the
  // next line reports as AudioDataError with the source's name.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw AudioDataError(fmt::format("{}: needs a JSON object", source));
  MetaAudioContent content;
  // Both names are optional: a missing key leaves the string empty, which PlayMusic takes as a
  // request for silence.
  for (auto [key, field] : {std::pair{"metaMusic", &content.metaMusic}, std::pair{"coreMusic", &content.coreMusic}}) {
    if (!root.contains(key)) continue;
    if (!root[key].is_string()) throw AudioDataError(fmt::format("{}: \"{}\" must be a string", source, key));
    *field = root[key].get<std::string>();
  }
  if (!root.contains("clips") || !root["clips"].is_array()) {
    throw AudioDataError(fmt::format("{}: needs a \"clips\" array", source));
  }
  for (std::size_t i = 0; i < root["clips"].size(); ++i) {
    // Reading a missing key through a const json reference is undefined, so each field below is
    // tested with contains() before it is indexed.
    const auto& entry = root["clips"][i];
    if (!entry.is_object()) throw AudioDataError(fmt::format("{}: clip {} must be an object", source, i));
    Clip clip;
    auto type = entry.contains("audioClipType") && entry["audioClipType"].is_string()
                    ? AudioClipTypeFromName(entry["audioClipType"].get<std::string>())
                    : std::nullopt;
    if (!type) throw AudioDataError(fmt::format("{}: clip {} needs a known \"audioClipType\"", source, i));
    clip.audioClipType = *type;
    if (!entry.contains("clip") || !entry["clip"].is_string() || entry["clip"].get<std::string>().empty()) {
      throw AudioDataError(fmt::format("{}: clip {} needs a \"clip\" file", source, i));
    }
    clip.clip = entry["clip"].get<std::string>();
    if (entry.contains("volume")) {
      if (!entry["volume"].is_number())
        throw AudioDataError(fmt::format("{}: clip {}: volume must be a number", source, i));
      clip.volume = entry["volume"].get<float>();
      // Both bounds are allowed: 0.7 passes, 1.2 raises the error. The negated form would turn
      // away NaN too, as any comparison with it is false. An entry without a volume keeps 1.0.
      if (!(clip.volume >= 0 && clip.volume <= 1)) {
        throw AudioDataError(fmt::format("{}: clip {}: volume {} is outside 0..1", source, i, clip.volume));
      }
    }
    content.clips.push_back(std::move(clip));
  }
  return content;
}

MetaAudioManager* MetaAudioManager::instance() {
  MetaAudioManager* known = Remembered().get();
  return known && !known->destroyed() ? known : nullptr;
}

MetaAudioManager& MetaAudioManager::EnsureExists() {
  if (MetaAudioManager* live = instance()) return *live;
  auto text = engine::Resources::LoadText("MetaAudio");
  if (!text) throw AudioDataError("MetaAudio: resource not found");
  // Parsing comes before the object is made, so malformed content raises without leaving an empty
  // manager behind.
  MetaAudioContent content = MetaAudioContent::Parse(*text);
  auto& manager = engine::GameObject::Create("MetaAudioManager").AddComponent<MetaAudioManager>();
  manager.Apply(content);
  return manager;
}

void MetaAudioManager::Apply(const MetaAudioContent& content) {
  metaMusic = content.metaMusic;
  coreMusic = content.coreMusic;
  clips.clear();
  for (const MetaAudioContent::Clip& entry : content.clips) {
    MetaAudioClip clip{entry.audioClipType, nullptr, entry.volume};
    // The entry is added even when its sound stays null, so `clips` matches the content one to
    // one.
    if (engine::Audio::IsOpen()) clip.clip = engine::AudioClip::Load(engine::Resources::PathOf(entry.clip), entry.clip);
    clips.push_back(std::move(clip));
  }
}

void MetaAudioManager::Awake() {
  if (instance() && instance() != this) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  Remembered() = engine::Ref<MetaAudioManager>(this);
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void MetaAudioManager::Update() {
  // Switching sound off stops the audio facade's effects; the effect of this player stops here.
  if (sfxSource_.IsPlaying() && !Settings().SfxOn()) sfxSource_.Stop();
}

void MetaAudioManager::OnDestroy() {
  // A duplicate that Awake turned away was not remembered; it must leave here, or its end would
  // silence the music of the live manager.
  if (Remembered().Unchecked() != this) return;
  StopSFX();
  StopMusic();
  Remembered().Reset();
}

void MetaAudioManager::PlaySFX(AudioClipType type) {
  for (const MetaAudioClip& entry : clips) {
    if (entry.audioClipType != type) continue;
    // The first entry of the type decides: if it has no sound, a later entry of the same type is
    // not tried. With sound off, the effect before is not cut off here; Update stops it.
    if (!entry.clip || !Settings().SfxOn()) return;
    sfxSource_.Stop();
    sfxSource_.clip = entry.clip;
    sfxSource_.volume = entry.volume;
    sfxSource_.loop = false;
    sfxSource_.Play();
    return;
  }
}

void MetaAudioManager::PlayMetaMusic() { PlayMusic(metaMusic); }
void MetaAudioManager::PlayCoreMusic() { PlayMusic(coreMusic); }

void MetaAudioManager::PlayMusic(const std::string& music) {
  if (music.empty()) {
    StopMusic();
    return;
  }
  if (music == musicClip_ && IsMusicPlaying()) return;
  // Stop before the name changes: StopMusic finds the player through musicClip_, so in the other
  // order the old loop would play on under the new one.
  StopMusic();
  musicClip_ = music;
  PlayerFor(music);
  // The settings play it only while music is on; otherwise the choice waits for the next request.
  Settings().PlayMusic(music);
}

void MetaAudioManager::StopMusic() {
  // The name is kept after stopping. Asking for the same loop again still restarts it, because
  // PlayMusic also checks that it is being heard.
  if (!musicClip_.empty()) engine::MusicPlayer::Get(musicClip_).Stop();
}

void MetaAudioManager::StopSFX() { sfxSource_.Stop(); }

bool MetaAudioManager::IsMusicPlaying() const {
  return !musicClip_.empty() && engine::MusicPlayer::Get(musicClip_).IsPlaying();
}

}  // namespace bb
