#pragma once
// The named sounds the sandbox plays (jump, landing, digging, the gun, pickups, steps).
namespace shooter {

// Registers each sound not registered yet; nothing when audio is closed.
void RegisterSandboxSounds();

}  // namespace shooter
