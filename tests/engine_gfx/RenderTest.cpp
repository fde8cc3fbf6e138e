/*
 * Tests the drawing side of the engine at two levels. The RenderTest cases build game objects and
 * advance cameras, animators and particles by calling Step with chosen times, so state can be
 * checked without drawing. The Canvas2D cases draw through a software renderer into memory and
 * inspect pixels, or use that renderer to load sprite sheets. The last test joins both: it sets up
 * named pictures with no renderer, then creates a canvas and resolves them on it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "GfxFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

class RenderTest : public GfxTest {
 protected:
  // The size is half the visible height in world units, so 5 shows 10 units. The depth of -10
  // matters to the follow test, which checks that the camera keeps it.
  Camera& MakeCamera(Vec2 at, float size) {
    GameObject& object = GameObject::Create("Camera");
    object.transform().localPosition = {at.x, at.y, -10};
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = size;
    return camera;
  }
};

// Draws into a 200 x 100 surface through SDL's software renderer and reads pixels back.
class Canvas2D {
 public:
  // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any platform, which At
  // relies on. Clearing to opaque black makes the colour channels of untouched pixels read 0.
  Canvas2D() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  // The order matters: cached text and textures go first because SDL textures must not outlive
  // their renderer, and the surface goes last because the renderer draws into it.
  ~Canvas2D() {
    TextRenderer::Shutdown();
    Textures::Clear();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // SDL may queue draw commands, so they are flushed before the pixels are read. Rows are pitch
  // bytes apart and a pixel takes 4 bytes. There is no bounds check: x must be 0 to 199 and y 0 to
  // 99.
  SDL_Color At(int x, int y) const {
    SDL_RenderFlush(renderer);
    auto* pixels = static_cast<const Uint8*>(surface->pixels);
    const Uint8* p = pixels + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Counts the matching pixels in the area, right and bottom edges excluded. The area must lie
  // inside the surface, and the test is a plain function pointer, so only lambdas without captures
  // fit.
  int CountWhere(SDL_Rect area, bool (*test)(SDL_Color)) const {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x)
        if (test(At(x, y))) ++n;
    return n;
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

TEST_F(RenderTest, CameraMapsWorldToScreenAndBackWithYUp) {
  Camera& camera = MakeCamera({10, 5}, 5);  // 10 world units tall on 1080 pixels
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 108);
  EXPECT_EQ(camera.WorldToScreen({10, 5}), (Vec2{960, 540}));
  // One unit right and one unit up is 108 pixels right and 108 pixels up, and up means a smaller
  // screen y.
  EXPECT_EQ(camera.WorldToScreen({11, 6}), (Vec2{960 + 108, 540 - 108}));
  for (Vec2 p : {Vec2{0, 0}, Vec2{-3.5f, 12.25f}, Vec2{100, -40}}) {
    Vec2 back = camera.ScreenToWorld(camera.WorldToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The scale follows the height alone: 1920 pixels / 10 units = 192, although the screen is now
  // narrower.
  Screen::SetSize(1080, 1920);
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 192);
}

TEST_F(RenderTest, CameraFollowsItsTargetAndAShakeDiesOut) {
  Camera& camera = MakeCamera({0, 0}, 5);
  GameObject& hero = GameObject::Create("Hero");
  hero.transform().localPosition = {4, 2, 0};
  camera.followTarget = hero;
  camera.followOffset = {0, 1};
  // The target at 4, 2 plus the offset 0, 1 gives 4, 3.
  camera.Step(1.0f / 60);
  EXPECT_EQ(camera.transform().position(), (Vec3{4, 3, -10}));  // snaps without sharpness, keeps its depth

  camera.followSharpness = 5;
  hero.transform().localPosition = {14, 2, 0};
  // With a sharpness set, one step covers only part of the way from 4 to 14, so the test checks
  // the range and not an exact easing value.
  camera.Step(0.1f);
  float x = camera.transform().position().x;
  EXPECT_GT(x, 4);
  EXPECT_LT(x, 14);

  // Following is switched off first, so that the shake is the only thing that can move the view
  // away from its resting point.
  camera.followTarget = nullptr;
  camera.Shake(0.5f, 0.3f);
  Vec2 rest = camera.transform().position().xy();
  bool moved = false;
  // 20 frames at 1/60 s make 0.33 s, just past the shake's 0.3 s, so by the end the view must be
  // exactly back at rest.
  for (int i = 0; i < 20; ++i) {
    camera.Step(1.0f / 60);
    Vec2 offset = camera.ViewCenter() - rest;
    EXPECT_LE(std::fabs(offset.x), 0.5f);
    moved = moved || offset.SqrLength() > 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(camera.IsShaking());
  EXPECT_EQ(camera.ViewCenter(), rest);
}

TEST_F(RenderTest, RenderersSortByLayerThenOrderThenDepth) {
  auto make = [](const char* name, int layer, int order, float z) {
    GameObject& o = GameObject::Create(name);
    o.transform().localPosition = {0, 0, z};
    auto& r = o.AddComponent<ShapeRenderer>();
    r.sortingLayer = layer;
    r.sortingOrder = order;
    return &r;
  };
  auto* front = make("front", 1, 0, 0);
  auto* farther = make("far", 0, 0, 5);
  auto* nearer = make("near", 0, 0, -5);
  auto* above = make("above", 0, 3, 9);
  auto* hidden = make("hidden", 9, 9, 0);
  hidden->gameObject().SetActive(false);
  // Expected from back to front. Layer 1 puts front last despite its order of 0; order 3 puts
  // above after the other two of layer 0 despite its depth of 9; between those two the larger z is
  // drawn first. The hidden one has the highest layer and is left out because its object is
  // inactive.
  std::vector<Renderer*> expected{farther, nearer, above, front};
  EXPECT_EQ(Renderer::Sorted(), expected);
}

TEST_F(RenderTest, AnimatorFollowsFlagsAndTriggersAndRestartsWhenShownAgain) {
  GameObject& hero = GameObject::Create("Hero");
  auto& sprite = hero.AddComponent<SpriteRenderer>();
  auto& animator = hero.AddComponent<Animator>();
  auto clip = [](const char* name, int frames, bool loop) {
    AnimationClip c;
    c.name = name;
    c.loop = loop;
    c.framesPerSecond = 10;
    for (int i = 0; i < frames; ++i) {
      Sprite s;
      s.name = std::string(name) + std::to_string(i);
      c.frames.push_back(s);
    }
    return c;
  };
  animator.AddState(clip("Idle", 2, true));
  animator.AddState(clip("Run", 4, true));
  animator.AddState(clip("Melee", 3, false));
  animator.AddState(clip("Dead", 1, false));
  // The fields are source state, target state, required flags, trigger, and whether to wait for
  // the clip's end. An empty source matches whichever state is current, so Melee can be entered
  // from Run and Dead from Idle.
  animator.AddTransition({"", "Dead", {{"Dead", true}}, "", false});
  animator.AddTransition({"Idle", "Run", {{"Moving", true}}, "", false});
  animator.AddTransition({"Run", "Idle", {{"Moving", false}}, "", false});
  animator.AddTransition({"", "Melee", {}, "MeleeAttack", false});
  animator.AddTransition({"Melee", "Idle", {}, "", true});

  EXPECT_EQ(animator.CurrentState(), "Idle");
  animator.SetBool("Moving", true);
  // The switch to Run happens before the step's time is counted, so the whole 0.25 s goes to Run:
  // at 10 frames per second that is 2.5 frames, which shows index 2.
  animator.Step(0.25f);
  EXPECT_EQ(animator.CurrentState(), "Run");
  EXPECT_EQ(sprite.sprite.name, "Run2");
  animator.speed = 2;
  // 0.25 s + 2 * 0.1 s = 0.45 s, or 4.5 frames, and the four-frame loop wraps index 4 to 0.
  animator.Step(0.1f);  // 0.45 s of the clip at double speed
  EXPECT_EQ(sprite.sprite.name, "Run0");

  animator.SetTrigger("MeleeAttack");
  animator.Step(0.01f);
  EXPECT_EQ(animator.CurrentState(), "Melee");
  EXPECT_FALSE(animator.IsTriggerSet("MeleeAttack"));  // consumed
  animator.SetBool("Moving", false);
  // At double speed this adds 0.4 s and passes the end of the 0.3 s clip. Transitions are looked
  // at before time advances, so Melee is left only on the next step. Moving was cleared so that
  // Idle does not lead straight back to Run.
  animator.Step(0.2f);
  EXPECT_EQ(animator.CurrentState(), "Melee");
  animator.Step(0.01f);  // played through: back to idle
  EXPECT_EQ(animator.CurrentState(), "Idle");

  animator.SetBool("Dead", true);
  animator.Step(0.01f);
  EXPECT_EQ(animator.CurrentState(), "Dead");
  // The trigger is left pending while the object is hidden. Showing it again must return to the
  // first state, drop the trigger and put up the first Idle frame, with no Step in between.
  animator.SetTrigger("MeleeAttack");
  hero.SetActive(false);
  animator.SetBool("Dead", false);
  hero.SetActive(true);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  EXPECT_FALSE(animator.IsTriggerSet("MeleeAttack"));
  EXPECT_EQ(sprite.sprite.name, "Idle0");
}

TEST_F(RenderTest, ParticleBurstLivesItsLifetimeThenSwitchesItsObjectOff) {
  GameObject& effect = GameObject::Create("Hit");
  auto& particles = effect.AddComponent<ParticleEffect>();
  particles.settings = ParticleEffect::PresetSettings(ParticleEffect::Preset::Hit);
  particles.stopAction = ParticleEffect::StopAction::Disable;
  // Play emits the whole burst at once: the 12 particles exist before the first step.
  particles.Play();
  EXPECT_EQ(particles.ParticleCount(), 12u);
  particles.Step(0.1f);
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_TRUE(effect.activeSelf());
  particles.Step(0.3f);  // past the longest lifetime
  EXPECT_FALSE(particles.IsPlaying());
  EXPECT_FALSE(effect.activeSelf());
  // Activating the object is enough to start the burst again, with no call to Play, so a
  // switched-off effect can be reused.
  effect.SetActive(true);  // shown again: a new burst
  EXPECT_EQ(particles.ParticleCount(), 12u);
}

TEST(DrawTest, ShapesAndFillsLandOnTheRightPixels) {
  Canvas2D canvas;
  Draw::FillRect(canvas.renderer, {10, 10, 40, 20}, Color::Red());
  Draw::FillCircle(canvas.renderer, {150, 50}, 30, Color::FromBytes(0, 255, 0));
  Draw::FillPie(canvas.renderer, {100, 50}, 20, 0, 90, Color::FromBytes(0, 0, 255));  // the top-right quarter
  Draw::OutlineRect(canvas.renderer, {60, 70, 30, 20}, 2, Color::White());
  SDL_Color inRect = canvas.At(30, 20);
  EXPECT_EQ(inRect.r, 255);
  EXPECT_EQ(inRect.g, 0);
  // The rectangle covers x from 10 to 49, so 55 lies just outside it.
  EXPECT_EQ(canvas.At(55, 20).r, 0);
  EXPECT_EQ(canvas.At(150, 50).g, 255);
  // 35 pixels below the centre of a circle with a radius of 30.
  EXPECT_EQ(canvas.At(150, 85).g, 0);
  // The point is 8 right and 8 up, about 11.3 from the centre and so within the radius of 20. Its
  // mirror image on the left shows that the angles 0 to 90 cover one quarter only.
  EXPECT_EQ(canvas.At(108, 42).b, 255);  // up and right of the pie's centre
  EXPECT_EQ(canvas.At(92, 42).b, 0);     // up and left: not covered
  EXPECT_EQ(canvas.At(60, 80).r, 255);   // the outline's left edge
  EXPECT_EQ(canvas.At(75, 80).r, 0);     // its inside stays empty
}

TEST(DrawTest, TextIsDrawnInItsColourWithAnOutlineAndCached) {
  Canvas2D canvas;
  TextStyle style;
  style.size = 40;
  style.bold = true;
  style.color = Color::FromBytes(255, 220, 0);
  style.outline = 3;
  style.outlineColor = Color::FromBytes(0, 0, 255);
  style.align = TextAlign::Center;
  style.verticalAlign = TextVerticalAlign::Middle;
  TextRenderer::Draw(canvas.renderer, "HIT", {0, 0, 200, 100}, style);
  // The thresholds count clearly yellow and clearly blue pixels and leave out most blended edge
  // pixels. The minimum counts below are loose because the exact glyph shapes are not what is
  // tested.
  int yellow = canvas.CountWhere({0, 0, 200, 100}, [](SDL_Color c) { return c.r > 200 && c.g > 180 && c.b < 60; });
  int blue = canvas.CountWhere({0, 0, 200, 100}, [](SDL_Color c) { return c.b > 200 && c.r < 60; });
  EXPECT_GT(yellow, 200);
  EXPECT_GT(blue, 100);
  // Centred: nothing drawn near the left and right edges.
  EXPECT_EQ(canvas.CountWhere({0, 0, 30, 100}, [](SDL_Color c) { return c.r + c.g + c.b > 0; }), 0);
  EXPECT_EQ(canvas.CountWhere({170, 0, 30, 100}, [](SDL_Color c) { return c.r + c.g + c.b > 0; }), 0);
  std::size_t cached = TextRenderer::CachedCount();
  style.color = Color::White();  // colour is applied when drawing: the same texture serves
  TextRenderer::Draw(canvas.renderer, "HIT", {0, 0, 200, 100}, style);
  EXPECT_EQ(TextRenderer::CachedCount(), cached);
  Vec2 wide = TextRenderer::Measure("a long line of words", 20);
  // Wrapping at half the single-line width must give a narrower but taller block.
  Vec2 wrapped = TextRenderer::Measure("a long line of words", 20, false, static_cast<int>(wide.x / 2));
  EXPECT_LT(wrapped.x, wide.x);
  EXPECT_GT(wrapped.y, wide.y);
}

}  // namespace

#include "engine/render/SpriteSheets.h"

namespace {

TEST(SpriteSheetTest, ManifestSheetsCutIntoNamedFramesWithPivotsAndBorders) {
  Canvas2D canvas;
  auto crate = SpriteSheets::Frames(canvas.renderer, "Crate");
  ASSERT_EQ(crate.size(), 3u);
  EXPECT_EQ(crate[1].region.x, 96);
  EXPECT_EQ(crate[1].region.w, 96);
  EXPECT_EQ(crate[2].name, "Broken");
  EXPECT_FLOAT_EQ(crate[0].pivot.x, 0.5f);
  // Turning the row count around gives 1 - 49 / 96 = 47 / 96, about 0.49 measured from the bottom.
  EXPECT_FLOAT_EQ(crate[0].pivot.y, 1.0f - 49.0f / 96.0f);  // the manifest counts from the top
  EXPECT_FLOAT_EQ(crate[0].pixelsPerUnit, 64);
  EXPECT_EQ(SpriteSheets::Frame(canvas.renderer, "Crate", "Damaged").region.x, 96);

  Sprite button = SpriteSheets::Frame(canvas.renderer, "ButtonGreen");
  ASSERT_TRUE(button.valid());
  EXPECT_EQ(button.border[0], 40);
  EXPECT_EQ(button.border[1], 36);
  EXPECT_EQ(button.border[3], 40);

  AnimationClip explosion = SpriteSheets::Clip(canvas.renderer, "Explosion");
  EXPECT_EQ(explosion.frames.size(), 8u);
  EXPECT_FLOAT_EQ(explosion.framesPerSecond, 16);
  EXPECT_FALSE(explosion.loop);
  // Bad requests fail softly: an unknown sheet gives an empty list, and index 7 of a three-frame
  // sheet gives an invalid sprite.
  EXPECT_TRUE(SpriteSheets::Frames(canvas.renderer, "NoSuchSheet").empty());
  EXPECT_FALSE(SpriteSheets::Frame(canvas.renderer, "Crate", 7).valid());
}

TEST(DrawTest, SlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
  Canvas2D canvas;
  // A 6 x 6 texture: a 2-pixel red border around a green middle.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      bool edge = x < 2 || y < 2 || x >= 4 || y >= 4;
      Uint32 colour = edge ? SDL_MapRGBA(source->format, 255, 0, 0, 255) : SDL_MapRGBA(source->format, 0, 255, 0, 255);
      // Indexing by y * 6 + x needs rows without padding, which holds here as 6 pixels of 4 bytes
      // make a 24-byte row.
      static_cast<Uint32*>(source->pixels)[y * 6 + x] = colour;
    }
  // SDL copies the pixels into the texture, so the surface can be freed right after. The texture
  // is declared after the canvas and is therefore released before the renderer is destroyed.
  auto texture = std::make_shared<Texture>(SDL_CreateTextureFromSurface(canvas.renderer, source), 6, 6);
  SDL_FreeSurface(source);
  Sprite sprite = Sprite::Whole(texture);
  sprite.border[0] = sprite.border[1] = sprite.border[2] = sprite.border[3] = 2;
  // The target covers x 10 to 109 and y 10 to 49. At scale 1 the borders stay 2 pixels thick, so
  // red fills rows 10 and 11 and columns 108 and 109, while 60, 13 and 106, 30 fall in the
  // stretched green middle.
  Draw::SpriteSliced(canvas.renderer, sprite, {10, 10, 100, 40}, 1.0f, Color::White());
  EXPECT_EQ(canvas.At(11, 11).r, 255);   // corner
  EXPECT_EQ(canvas.At(60, 11).r, 255);   // top edge stays 2 pixels thick
  EXPECT_EQ(canvas.At(60, 13).g, 255);   // the middle just below it
  EXPECT_EQ(canvas.At(108, 30).r, 255);  // right edge
  EXPECT_EQ(canvas.At(106, 30).g, 255);
}

}  // namespace

namespace {

// A named picture is resolved by the renderer that draws it: built without one, drawn with one.
TEST_F(RenderTest, NamedSpritesAndClipsResolveWhenDrawnAndNotBefore) {
  GameObject& crate = GameObject::Create("Crate");
  auto& sprite = crate.AddComponent<SpriteRenderer>();
  // Only the sheet and frame names are recorded here; the picture itself waits for Resolve to be
  // given a renderer.
  sprite.SetSprite("Crate", "Damaged");
  EXPECT_FALSE(sprite.sprite.valid()) << "nothing to resolve on before a renderer draws";
  EXPECT_FALSE(sprite.Resolve(nullptr));

  // A named clip steps through frame indices with no renderer at all.
  GameObject& blast = GameObject::Create("Blast");
  auto& blastSprite = blast.AddComponent<SpriteRenderer>();
  auto& animator = blast.AddComponent<Animator>();
  AnimationClip explosion = SpriteSheets::NamedClip("Explosion", "Play");
  // A named clip carries no sprites, but it knows its frame count, so the animator can still
  // advance and wrap.
  EXPECT_TRUE(explosion.frames.empty());
  EXPECT_EQ(explosion.FrameCount(), 8);
  EXPECT_FALSE(explosion.loop);
  animator.AddState(explosion);
  // 3.5 frames at 16 per second: the half frame keeps the expected index 3 clear of a rounding
  // boundary.
  animator.Step(3.5f / 16);
  EXPECT_EQ(blastSprite.sheet(), "Explosion");
  EXPECT_EQ(blastSprite.frame(), 3);
  EXPECT_EQ(SpriteSheets::NamedClip("NoSuchSheet").FrameCount(), 0);

  // Created only now, so that the checks above run with no renderer in place.
  Canvas2D canvas;
  ASSERT_TRUE(sprite.Resolve(canvas.renderer));
  EXPECT_EQ(sprite.sprite.region.x, SpriteSheets::Frame(canvas.renderer, "Crate", "Damaged").region.x);
  ASSERT_TRUE(blastSprite.Resolve(canvas.renderer));
  EXPECT_EQ(blastSprite.sprite.region.x, SpriteSheets::Frame(canvas.renderer, "Explosion", 3).region.x);
  // Setting a new name must replace the picture already resolved, also on the same renderer.
  sprite.SetSprite("Crate", 2);
  ASSERT_TRUE(sprite.Resolve(canvas.renderer));
  EXPECT_EQ(sprite.sprite.name, "Broken");
  sprite.SetSprite("NoSuchSheet");
  EXPECT_FALSE(sprite.Resolve(canvas.renderer));
  EXPECT_FALSE(sprite.sprite.valid()) << "a bad name must not keep showing the last picture";
}

}  // namespace
