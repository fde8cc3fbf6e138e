#pragma once
// The audio device through SDL2_mixer: opened once (44.1 kHz, 16-bit stereo) with enough mixing channels for
// the effects of a full match. Headless runs use SDL's dummy driver, so the mixer really mixes there too.
// Frame thread only, like every other audio call.
namespace engine {

class Audio {
 public:
  static constexpr int Frequency = 44100;
  static constexpr int Channels = 2;
  static constexpr int MixingChannels = 64;

  // Opens the device (again a no-op once open); false, with a logged error, when there is no audio.
  static bool Open();
  static void Close();
  static bool IsOpen();
  // The rate and channel count the device was opened with (the format clips are converted to).
  static int DeviceFrequency();
  static int DeviceChannels();
  // Volume over all effects and music, 0..1.
  static void SetMasterVolume(float volume);
  static float MasterVolume();
};

}  // namespace engine
