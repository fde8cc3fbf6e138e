#pragma once
// A destructible terrain piece as a collider: an image whose alpha is the solid mask, placed with its
// top-left corner at the object's position, `pixelsPerUnit` pixels to a metre. Cuts queue up and are
// applied in arrival order, in one batch before the next physics step (or on ApplyQueuedCuts), each a pure
// function of mask and cut, so every client that applies the same cuts ends with the same terrain
// (compare MaskHash()). Give the object the tag "Dest" so that game code recognises it in contacts and
// queries; FromCollider tells a terrain piece from any other collider.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/terrain/TerrainPiece.h"

namespace engine {

class DestructibleTerrain : public Cloneable<DestructibleTerrain, Collider2D> {
 public:
  DestructibleTerrain() = default;
  // A copy starts again from the image (or pixels) of the original, without its cuts.
  DestructibleTerrain(const DestructibleTerrain& other);
  ~DestructibleTerrain() override;

  std::string image;  // resource name of the picture, read on first enable unless SetPixels gave pixels
  float pixelsPerUnit = 32;
  int chunkSize = 64;

  // Pixels instead of an image: width x height RGBA, rows top to bottom. Before the first enable.
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

  void QueueCut(const TerrainCut& cut);
  void ApplyQueuedCuts();
  // Queues the same cut on every terrain piece of the world (all layers).
  static void CutAll(Vec2 center, Vec2 size, const TerrainStamp& stamp = TerrainStamp::Round());
  static void ApplyAllQueuedCuts();
  static std::vector<DestructibleTerrain*> All();
  // Programs that build the same map again and again (bot matches, one after another) keep the pixels of
  // the last image read, so the next build of that image skips decoding it. Off by default: a player's
  // game would hold tens of megabytes it does not need between matches. Turning it off drops them.
  static void KeepLastDecodedImage(bool keep);
  // The terrain piece a collider is or belongs to (on its object or a parent), else nullptr.
  static DestructibleTerrain* FromCollider(const Collider2D* collider);

  // nullptr until the piece is built (first enable).
  TerrainPiece* piece() const { return piece_.get(); }
  bool IsSolidAt(Vec2 world) const;
  bool OverlapPoint(Vec2 point) const override { return IsSolidAt(point); }
  // The mask's hash; 0 before the piece is built.
  std::uint64_t MaskHash() const;

  void OnEnable() override;
  void OnDestroy() override;
  // The physics world is going away with the piece's body.
  void ForgetWorld();

 protected:
  void CreateShapes(b2Body&, const b2Transform&, Vec2) override {}
  void Attach() override;
  void Detach() override;

 private:
  bool Build();

  std::unique_ptr<TerrainPiece> piece_;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::string failedImage_;        // the image that could not be read: not tried (nor reported) again each step
  std::vector<TerrainCut> early_;  // cuts queued before the piece exists
};

}  // namespace engine
