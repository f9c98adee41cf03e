/*
 * Supplies the GLSL text for meshes, depth, shadow decals, sprites, the canvas and the final
 * present step. Some sources are complete constants; others are bodies that a small function
 * completes with the version line and defines, so variants are fixed when the program is compiled.
 * The mesh and decal shaders share one shadow lookup function, Taps. Attribute locations and
 * uniform names must match what the C++ side binds and sets, and a mismatch shows up at run time,
 * not when the C++ is compiled.
 */
#pragma once

#include <string>
#include <string_view>

// Shader sources. GLSL 3.30 kept to what GLSL ES 3.00 also has. Colours arrive in display (gamma)
// space; lighting runs in linear space and the result goes back to display space.

namespace engine::shaders {

// The model matrix arrives as four columns and the normal matrix as three more, so normals can be
// transformed differently from positions. Vertex alpha is not opacity but how far the instance
// colour tints the vertex: with vertex 0.8, instance 0.5 and alpha 0.5, the result is halfway
// between 0.8 and 0.4, so 0.6. Opacity comes from aColor.a alone.
inline constexpr std::string_view kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aVertexColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission;
layout(location = 12) in vec4 aMaterial;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec2 vMaterial;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = vec4(mix(aVertexColor.rgb, aVertexColor.rgb * aColor.rgb, aVertexColor.a), aColor.a);
    vEmission = aEmission.rgb;
    vMaterial = aMaterial.xy;
    gl_Position = uViewProjection * world;
}
)";

// Shadow map lookups: each compares 2x2 texels and blends them; SHADOW_TAPS lookups soften the
// edge further.
inline constexpr std::string_view kShadowTaps = R"(
float Taps(sampler2DShadow map, vec2 at, float z, float texel) {
#if SHADOW_TAPS >= 25
    float sum = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            sum += texture(map, vec3(at + vec2(x, y) * texel, z));
    return sum / 25.0;
#elif SHADOW_TAPS >= 4
    float sum = texture(map, vec3(at + vec2(-0.5, -0.5) * texel, z));
    sum += texture(map, vec3(at + vec2(0.5, -0.5) * texel, z));
    sum += texture(map, vec3(at + vec2(-0.5, 0.5) * texel, z));
    sum += texture(map, vec3(at + vec2(0.5, 0.5) * texel, z));
    return sum * 0.25;
#else
    return texture(map, vec3(at, z));
#endif
}
)";

// A fragment shader source: the version, the number of shadow taps, the lookups and `body`.
inline std::string WithShadowTaps(int taps, std::string_view body) {
    // The order is fixed: GLSL wants the version first, the preprocessor needs SHADOW_TAPS before
    // kShadowTaps tests it, and the body calls Taps, which must be declared above it. Counts
    // between the steps fall to the lower one: 9 gives four lookups and 2 gives one.
    return "#version 330 core\n#define SHADOW_TAPS " + std::to_string(taps) + "\n" +
           std::string(kShadowTaps) + std::string(body);
}

// Diffuse light wraps past the point where a surface turns away: a dot product of -0.4 gives 0, 0
// gives about 0.29 and 1 gives 1. The highlight is cut off at 0 instead. Lookup shifts the point
// along its normal and takes 0.0015 off its depth, without which surfaces would shadow themselves;
// outside the map it counts as lit. Lit takes the darker of the two maps, so overlapping shadows
// do not add up. Back faces flip their normal to be lit from the viewer's side.
inline constexpr std::string_view kMeshFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec2 vMaterial;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform float uShadowTexel;
uniform float uNormalBias;
uniform int uMovingShadows;
uniform sampler2DShadow uMovingShadowMap;
uniform mat4 uMovingLightViewProjection;
uniform float uMovingShadowTexel;
uniform float uMovingNormalBias;
uniform int uOpaque;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float Lookup(sampler2DShadow map, mat4 lightViewProjection, float texel, float bias, vec3 world,
             vec3 n) {
    vec4 p = lightViewProjection * vec4(world + n * bias, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.z >= 1.0 || s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0) return 1.0;
    return Taps(map, s.xy, s.z - 0.0015, texel);
}

float Lit(vec3 world, vec3 n) {
    float lit = 1.0;
    if (uShadows == 1)
        lit = Lookup(uShadowMap, uLightViewProjection, uShadowTexel, uNormalBias, world, n);
    if (uMovingShadows == 1)
        lit = min(lit, Lookup(uMovingShadowMap, uMovingLightViewProjection, uMovingShadowTexel,
                              uMovingNormalBias, world, n));
    return lit;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 albedo = ToLinear(vColor.rgb);
    float smoothness = vMaterial.x;
    float metallic = vMaterial.y;

    float ndl = dot(n, uToLight);
    float wrapped = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
    float lit = mix(1.0, Lit(vWorld, n), uShadowStrength);
    float up = n.y * 0.5 + 0.5;
    vec3 fill = mix(uGround, uSky, up) * (0.75 + 0.25 * up);
    vec3 diffuse = albedo * (1.0 - 0.85 * metallic) * (uLightColor * wrapped * lit + fill);

    vec3 h = normalize(uToLight + v);
    float power = exp2(1.5 + smoothness * 6.5);
    float highlight = pow(max(dot(n, h), 0.0), power) * smoothness * 1.1;
    vec3 tint = mix(vec3(1.0), albedo * 1.5 + 0.1, metallic);
    vec3 specular = tint * uLightColor * highlight * lit * step(0.0, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 r = reflect(-v, n);
    vec3 env = mix(uGround * 0.8, uSky * 1.25, smoothstep(-0.3, 0.7, r.y));
    vec3 reflection = env * tint * (mix(0.04, 0.5, metallic) + rim * 0.35) * smoothness;

    vec3 color = diffuse + specular + reflection + ToLinear(vEmission);
    fragColor = vec4(pow(color, vec3(1.0 / 2.2)), uOpaque == 1 ? 1.0 : vColor.a);
}
)";

/// The mesh fragment shader taking `taps` shadow map lookups per map (25, 4 or 1).
inline std::string MeshFragment(int taps) {
    // The tap count is compiled in and is not a uniform, so changing it takes a new program.
    return WithShadowTaps(taps, kMeshFragmentBody);
}

// Locations 0 and 3 to 6 match kMeshVertex, so a vertex array laid out for meshes can feed this
// shader too. The matrices are multiplied together before the point, unlike there, so depths from
// the two may differ in the last bits.
inline constexpr std::string_view kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Depth is written without the shader's help, so an empty main is enough and no colour output is
// needed.
inline constexpr std::string_view kDepthFragment = R"(#version 330 core
void main() {}
)";

// Builds a rectangle from six vertices without a corner buffer. Vertices 0, 1, 2 take corners
// (0,0), (1,0), (0,1) and 3, 4, 5 take (0,1), (1,0), (1,1). aRect holds two opposite corners
// already in clip space and must stay the same for all six, as a per-instance attribute does.
inline constexpr std::string_view kDecalVertex = R"(#version 330 core
layout(location = 0) in vec4 aRect;
void main() {
    int i = gl_VertexID;
    vec2 corner = vec2(i == 1 || i == 4 || i == 5 ? 1.0 : 0.0, i == 2 || i == 3 || i == 5 ? 1.0 : 0.0);
    gl_Position = vec4(mix(aRect.xy, aRect.zw, corner), 0.0, 1.0);
}
)";

// Darkens a still surface (its depth from the cache) by the moving shadow map, by the share of
// direct light a surface facing up loses in shadow; multiplied into the colour by blending.
inline constexpr std::string_view kDecalFragmentBody = R"(
uniform sampler2D uDepth;
uniform sampler2DShadow uMovingShadowMap;
uniform mat4 uScreenToLight;
uniform vec2 uViewport;
uniform vec2 uDepthSize;
uniform float uShadowTexel;
uniform vec3 uDirect;
uniform vec3 uFill;
uniform float uShadowStrength;
out vec4 fragColor;
void main() {
    float d = texture(uDepth, gl_FragCoord.xy / uDepthSize).r;
    if (d >= 1.0) discard;
    vec4 p = uScreenToLight * vec4(gl_FragCoord.xy / uViewport * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.z >= 1.0 || s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0) discard;
    float lit = Taps(uMovingShadowMap, s.xy, s.z - 0.0015, uShadowTexel);
    if (lit > 0.999) discard;
    vec3 kept = (uDirect * mix(1.0, lit, uShadowStrength) + uFill) / (uDirect + uFill);
    fragColor = vec4(pow(kept, vec3(1.0 / 2.2)), 1.0);
}
)";

/// The shadow decal fragment shader with `taps` lookups (4 or 1).
inline std::string DecalFragment(int taps) {
    // The body turns a pixel and its stored depth back into a point and looks that up in the
    // moving shadow map; background, points outside the map and lit points are discarded, leaving
    // the colour alone. With direct light 0.6, fill 0.4, strength 0.5 and full shadow, the share
    // kept is (0.3 + 0.4) / 1 = 0.7. It is written as 0.7 to the power 1/2.2, about 0.85, because
    // multiplying display-space colour by that equals multiplying linear colour by 0.7.
    return WithShadowTaps(taps, kDecalFragmentBody);
}

// Corners are expected at -0.5 and 0.5, which puts vUv between 0 and 1 and centres the sprite on
// the model's origin. The quad lies flat in the model's XZ plane, with the texture's second
// coordinate growing along Z.
inline constexpr std::string_view kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec2 uSize;
out vec2 vUv;
void main() {
    vUv = aCorner + 0.5;
    vec4 local = vec4(aCorner.x * uSize.x, 0.0, aCorner.y * uSize.y, 1.0);
    gl_Position = uViewProjection * uModel * local;
}
)";

// Texture colour is not multiplied by the texture's alpha here, so the output is premultiplied
// provided the texels are. uColor.a scales all four channels, which fades the sprite evenly under
// premultiplied blending.
inline constexpr std::string_view kSpriteFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(t.rgb * uColor.rgb, t.a) * uColor.a;
}
)";

// Positions are in screen units from the bottom left with y up: on a 1920x1080 screen, (960, 270)
// lands at (0, -0.5) in clip space. vLocal travels apart from vUv so that a fill follows the
// element's own area, wherever its image sits in the texture.
inline constexpr std::string_view kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A radial fill starts at the bottom for origin 0 and a quarter turn further counter-clockwise for
// each step of the origin; mod brings the swept angle into one turn. Origin 0, clockwise, amount
// 0.25 fills the quarter from bottom to left. Text reads a distance value whose letter edge is at
// 0.5, and w softens that edge to about a pixel; its floor of 0.004 keeps the two smoothstep
// limits apart where the value is flat. The outline is weighted by 1 - inside, so it shows just
// where the letter does not cover.
inline constexpr std::string_view kCanvasFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uText;
uniform int uFillMethod;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform vec4 uOutlineColor;
uniform float uOutlineEdge;
out vec4 fragColor;

bool Filled() {
    if (uFillAmount >= 1.0) return true;
    if (uFillAmount <= 0.0) return false;
    if (uFillMethod == 0) return uFillOrigin == 0 ? vLocal.x <= uFillAmount : vLocal.x >= 1.0 - uFillAmount;
    if (uFillMethod == 1) return uFillOrigin == 0 ? vLocal.y <= uFillAmount : vLocal.y >= 1.0 - uFillAmount;
    // Radial: the angle swept from the origin side, as a share of a full turn.
    vec2 d = vLocal - 0.5;
    float start = -1.5707963 + float(uFillOrigin) * 1.5707963;
    float a = atan(d.y, d.x) - start;
    if (uFillClockwise == 1) a = -a;
    a = mod(a, 6.2831853);
    return a <= uFillAmount * 6.2831853;
}

void main() {
    if (!Filled()) discard;
    if (uText == 0) {
        vec4 t = texture(uTexture, vUv);
        fragColor = vec4(t.rgb * vColor.rgb, t.a) * vColor.a;
        return;
    }
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    float inside = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
    vec4 letter = vec4(vColor.rgb, 1.0) * inside;
    if (uOutlineColor.a <= 0.0) {
        fragColor = letter;
        return;
    }
    float border = smoothstep(uOutlineEdge - w, uOutlineEdge + w, d) * uOutlineColor.a;
    fragColor = letter + vec4(uOutlineColor.rgb, 1.0) * border * (1.0 - inside);
}
)";

// Vertices 0, 1, 2 give corners (0,0), (2,0), (0,2), so clip positions (-1,-1), (3,-1), (-1,3).
// That single triangle covers the whole viewport without a diagonal seam, and vUv runs from 0 to 1
// over the visible part.
inline constexpr std::string_view kPresentVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The world scaled to the screen. uScale is the share of the texture the world was drawn into;
// with SMOOTH_EDGES a pixel on a contrasty edge is blended along the edge, which hides the steps
// that drawing without multisampling leaves.
inline constexpr std::string_view kPresentFragmentBody = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uScale;
uniform vec2 uTexel;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec2 uv = vUv * uScale;
    vec3 c = texture(uTexture, uv).rgb;
#ifdef SMOOTH_EDGES
    float n = Luma(texture(uTexture, uv + vec2(0.0, uTexel.y)).rgb);
    float s = Luma(texture(uTexture, uv - vec2(0.0, uTexel.y)).rgb);
    float e = Luma(texture(uTexture, uv + vec2(uTexel.x, 0.0)).rgb);
    float w = Luma(texture(uTexture, uv - vec2(uTexel.x, 0.0)).rgb);
    float m = Luma(c);
    float range = max(max(max(n, s), max(e, w)), m) - min(min(min(n, s), min(e, w)), m);
    if (range > 0.06) {
        // Across the gradient is across the edge; along it is where the steps lie.
        vec2 along = vec2(n - s, w - e);
        float size = max(abs(along.x), abs(along.y));
        along = along / max(size, 1e-4) * uTexel;
        vec3 a = texture(uTexture, uv + along * 0.5).rgb + texture(uTexture, uv - along * 0.5).rgb;
        vec3 b = texture(uTexture, uv + along * 1.5).rgb + texture(uTexture, uv - along * 1.5).rgb;
        c = mix(c, (a + b) * 0.25, clamp(range * 4.0, 0.0, 0.75));
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";

/// The present fragment shader, smoothing edges or not.
inline std::string PresentFragment(bool smoothEdges) {
    // The define must follow the version line and precede the body that tests it. When smoothing,
    // a vertical edge with w = 1, e = 0 and n = s gives the direction (0, 1), so samples are taken
    // up and down the edge, at 0.5 and 1.5 texels. The blend grows with contrast: a range of 0.1
    // mixes in 0.4, and from about 0.19 it stays at 0.75. Around a lone dot the differences
    // cancel; the 1e-4 floor then avoids dividing by zero and the samples fall on the pixel
    // itself.
    return std::string("#version 330 core\n") + (smoothEdges ? "#define SMOOTH_EDGES\n" : "") +
           std::string(kPresentFragmentBody);
}

}  // namespace engine::shaders
