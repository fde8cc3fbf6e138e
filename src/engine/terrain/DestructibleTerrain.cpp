/*
 * Turns an image or given pixels into a TerrainPiece and ties that piece to the physics world.
 * Attach registers the component and calls Build when there is no piece yet; Detach only disables
 * the body, so the cut terrain survives being switched off and on. Cuts go to the piece, or into
 * `early_` until Build hands them over in arrival order. The static functions reach every terrain
 * through the current world's list and do nothing without a world.
 */
#include "engine/terrain/DestructibleTerrain.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// A single slot shared by all terrains: reading another image while `keep` is set overwrites it.
struct DecodedImage {
  bool keep = false;
  std::string image;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

DecodedImage& LastDecoded() {
  static DecodedImage last;
  return last;
}

}  // namespace

void DestructibleTerrain::KeepLastDecodedImage(bool keep) {
  DecodedImage& last = LastDecoded();
  last.keep = keep;
  if (keep) return;
  last.image.clear();
  last.rgba = {};
}

// The piece, the early cuts and the remembered read failure are left out, so the copy builds its
// own piece. `pixels_` is empty here if the original was already built from an image, and the copy
// then has to get the pixels again.
DestructibleTerrain::DestructibleTerrain(const DestructibleTerrain& other)
    : Cloneable<DestructibleTerrain, Collider2D>(other),
      image(other.image),
      pixelsPerUnit(other.pixelsPerUnit),
      chunkSize(other.chunkSize),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_) {}

// Without a current world the body went with it, so the piece must let go of it before `piece_` is
// destroyed.
DestructibleTerrain::~DestructibleTerrain() {
  if (!PhysicsWorld::HasCurrent()) {
    if (piece_) piece_->ReleaseBody();
    return;
  }
  PhysicsWorld::Current().Unregister(static_cast<DestructibleTerrain*>(this));
}

void DestructibleTerrain::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
}

// Pixels come from the first source that has them: `pixels_`, the kept image, then the file. On
// false `piece_` stays null, so a later Attach tries again.
bool DestructibleTerrain::Build() {
  DecodedImage& last = LastDecoded();
  if (pixels_.empty() && !image.empty() && last.keep && last.image == image) {
    width_ = last.width;
    height_ = last.height;
    pixels_ = last.rgba;
  }
  if (pixels_.empty() && !image.empty()) {
    // The failure is remembered by name, so assigning a different image allows a new attempt.
    if (image == failedImage_) return false;
    SDL_Surface* loaded = IMG_Load(Resources::PathOf(image).string().c_str());
    if (!loaded) {
      failedImage_ = image;
      Log::Error("Terrain", "cannot read terrain image '{}': {}", image, IMG_GetError());
      return false;
    }
    // RGBA32 fixes the byte order as R, G, B, A on every platform, so alpha is each pixel's fourth
    // byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
      // Copied row by row because a surface's pitch may be larger than width * 4.
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      std::copy(row, row + width_ * 4, pixels_.data() + static_cast<std::size_t>(y) * width_ * 4);
    }
    SDL_FreeSurface(rgba);
    if (last.keep) {
      last.image = image;
      last.width = width_;
      last.height = height_;
      last.rgba = pixels_;
    }
  }
  if (pixels_.empty() || width_ <= 0 || height_ <= 0) {
    Log::Error("Terrain", "terrain piece '{}' has no pixels", gameObject().name);
    return false;
  }
  TerrainPieceSettings settings;
  settings.topLeft = transform().position().xy();
  settings.pixelsPerUnit = pixelsPerUnit;
  settings.chunkSize = chunkSize;
  settings.friction = friction;
  settings.filter = Filter();
  // Whoever turns this number back into a pointer must cast it to Collider2D*, the type it was
  // made from; another type could mean another address.
  settings.userData = reinterpret_cast<std::uintptr_t>(static_cast<Collider2D*>(this));
  // The piece keeps the colours; a copy of this component reads the image again, so ours can go (a map's
  // pixels run to tens of megabytes). Pixels given directly stay, as nothing else could bring them back.
  std::vector<std::uint8_t> colours;
  // This tests `image`, not where the pixels came from: if both were set, the given pixels are
  // used for this build and then dropped.
  if (image.empty()) {
    colours = pixels_;
  } else {
    colours = std::move(pixels_);
    pixels_.clear();
  }
  piece_ = std::make_unique<TerrainPiece>(PhysicsWorld::Current().world(), width_, height_, std::move(colours), settings);
  for (const TerrainCut& cut : early_) piece_->QueueCut(cut);
  early_.clear();
  return true;
}

void DestructibleTerrain::Attach() {
  if (attached_) return;
  PhysicsWorld& world = PhysicsWorld::Current();
  // The id survives Detach and is renewed only after OnDestroy has reset it to 0.
  if (id_ == 0) id_ = world.NextColliderId();
  world.Register(static_cast<Collider2D*>(this));
  // Registered before Build, so a terrain whose build fails is still in the list that CutAll walks
  // and collects its cuts in `early_`.
  world.Register(this);
  if (!piece_ && !Build()) return;
  piece_->body()->SetEnabled(true);
  builtFrom_ = Signature();
  attached_ = true;
}

void DestructibleTerrain::Detach() {
  if (!attached_) return;
  attached_ = false;
  if (piece_ && piece_->body()) piece_->body()->SetEnabled(false);
  PhysicsWorld::Current().EndContactsOf(this);
}

void DestructibleTerrain::OnEnable() {
  Collider2D::OnEnable();
  // Known to CutAll from now on, even before its first physics step builds it: cuts replayed right after the
  // map is made must not be lost.
  PhysicsWorld::Current().Register(this);
}

void DestructibleTerrain::OnDestroy() {
  Detach();
  if (PhysicsWorld::HasCurrent()) {
    PhysicsWorld::Current().Unregister(static_cast<Collider2D*>(this));
    PhysicsWorld::Current().Unregister(this);
  }
  piece_.reset();
  id_ = 0;
}

// The body is released before the piece is destroyed, since the world disposes of it. A later
// Attach builds a new piece from the source pixels, without the earlier cuts.
void DestructibleTerrain::ForgetWorld() {
  if (piece_) piece_->ReleaseBody();
  piece_.reset();
  attached_ = false;
}

void DestructibleTerrain::QueueCut(const TerrainCut& cut) {
  if (piece_) {
    piece_->QueueCut(cut);
  } else {
    early_.push_back(cut);
  }
}

void DestructibleTerrain::ApplyQueuedCuts() {
  if (!piece_ || piece_->queuedCuts() == 0) return;
  piece_->ApplyQueuedCuts();
  fixtures_.clear();
}

void DestructibleTerrain::CutAll(Vec2 center, Vec2 size, const TerrainStamp& stamp) {
  // The cut takes the stamp's address, not a copy, so the stamp must live until the queued cuts
  // have been applied.
  for (DestructibleTerrain* terrain : All()) terrain->QueueCut({center, size, &stamp});
}

void DestructibleTerrain::ApplyAllQueuedCuts() {
  for (DestructibleTerrain* terrain : All()) terrain->ApplyQueuedCuts();
}

std::vector<DestructibleTerrain*> DestructibleTerrain::All() {
  if (!PhysicsWorld::HasCurrent()) return {};
  return PhysicsWorld::Current().terrains();
}

DestructibleTerrain* DestructibleTerrain::FromCollider(const Collider2D* collider) {
  if (!collider) return nullptr;
  if (auto* terrain = dynamic_cast<DestructibleTerrain*>(const_cast<Collider2D*>(collider))) return terrain;
  return collider->gameObject().GetComponentInParent<DestructibleTerrain>();
}

bool DestructibleTerrain::IsSolidAt(Vec2 world) const { return piece_ && piece_->IsSolidAt(world); }

std::uint64_t DestructibleTerrain::MaskHash() const { return piece_ ? piece_->MaskHash() : 0; }

}  // namespace engine
