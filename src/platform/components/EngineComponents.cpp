/*
 * Fills the one shared type registry with the engine's component classes, a call for each,
 * spanning rendering, interface, audio and physics.
 */
#include "platform/components/EngineComponents.h"

#include "platform/components/AudioSource.h"
#include "platform/components/Badge.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterEngineComponents() {
    auto& r = TypeRegistry::Instance();
    r.Register<MeshRenderer>();
    r.Register<SpriteRenderer>();
    r.Register<Camera>();
    r.Register<RectTransform>();
    r.Register<Canvas>();
    r.Register<Image>();
    r.Register<Outline>();
    r.Register<Text>();
    r.Register<WorldLabel>();
    r.Register<Badge>();
    r.Register<Button>();
    r.Register<AudioSource>();
    r.Register<Rigidbody>();
    // The shapes are registered one by one, without their base Collider, which has no Describe of
    // its own and only lends them DescribeCommon.
    r.Register<SphereCollider>();
    r.Register<BoxCollider>();
    r.Register<CapsuleCollider>();
    r.Register<CylinderCollider>();
    r.Register<MeshCollider>();
}

}  // namespace engine
