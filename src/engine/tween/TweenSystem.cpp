/*
 * Passes both the scaled and the unscaled frame time to Tweener.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweener.h"

namespace engine {

void TweenSystem::OnTweens() { Tweener::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

}  // namespace engine
