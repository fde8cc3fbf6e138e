#pragma once
// What the platform tells the game about its installation: the installer's package name, how the app was
// installed, a device identifier, and the install-attribution service. On the desktop there is no store and
// no attribution service; a platform port fills these in.
#include <string>
#include <string_view>

namespace engine {

enum class InstallMode { Unknown, Store, DeveloperBuild, Adhoc, Enterprise, Editor };

std::string_view ToString(InstallMode mode);

class PlatformInfo {
 public:
  // The package name of the installer (a store); empty when the platform reports none, as on the desktop.
  static std::string InstallerName();
  // Editor when the run was marked as the editor's, DeveloperBuild when the game runs from its source tree,
  // else Unknown.
  static InstallMode GetInstallMode();
  // A random id made on the first call of an installation and kept in the store under DeviceIdKey: no
  // hardware id is read. 32 lower-case hexadecimal digits.
  static std::string DeviceUniqueIdentifier();
  // Starts the install-attribution service. There is none on the desktop: the call is logged and does nothing.
  static void InitializeAttribution();

  // Marks this run as the editor's (--editor).
  static void SetRunningInEditor(bool inEditor);
  static bool IsEditor();

  static constexpr std::string_view DeviceIdKey = "installId";
};

}  // namespace engine
