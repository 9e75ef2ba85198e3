/*
 * Holds the GPU side of drawing as vertex and fragment pairs whose in and out names must match.
 * The shadow pair lays down the depth that the shape fragment shader later compares against; the
 * screen triangle feeds both the sky and the vignette; effects and interface have a pair each. The
 * shape and shadow vertex shaders share attribute locations and the same capsule formula, and a
 * change to one must be made in the other or shadows part from their shapes. With radius 0.5 and
 * half length 0.5, a capsule's top pole lands at 1 * 0.5 + 1 * 0.5 = 1.
 */
#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace engine::render::shaders {

// Shapes: instanced unit meshes, lit by the sun and the ambient light.
inline constexpr const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 iUvTransform;
layout(location = 13) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
out vec2 vUv;
flat out vec2 vFlags;
void main() {
  vec3 local = aPosition;
  if (iParams.x > 0.0) local = aPosition * iParams.x + vec3(0.0, aCap * iParams.y, 0.0);
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(local, 1.0);
  vNormal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
  vColor = iColor;
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vFlags = iParams.zw;
  // Pushed out along the normal by about a shadow texel: no acne on lit faces.
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// An unlit shape returns its colour before any lighting. Otherwise the shadow scales the sun's
// part alone, so ambient light survives in full shade, and faces turned from the sun skip the
// lookup because their sun term is 0 anyway. Lit() answers 1 outside the shadow map, so whatever
// the map does not cover stays lit. Soft mode averages 3 x 3 comparisons: with 3 of 9 lit and a
// strength of 0.6, the sun keeps 0.4 + 0.6 * 0.333 = 0.6 of its light.
inline constexpr const char* kShapeFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
in vec2 vUv;
flat in vec2 vFlags;
uniform sampler2D uPicture;  // white for a shape without one
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform int uShadowMode;  // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowTexel;  // in shadow-map coordinates
uniform sampler2DShadow uShadowMap;
uniform int uTrilight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uAmbientFlat;
out vec4 fragColor;

float Lit() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  if (uShadowMode == 1) return texture(uShadowMap, p);
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
  return sum / 9.0;
}

void main() {
  vec4 color = vColor * texture(uPicture, vUv);
  if (vFlags.x > 0.5) {
    fragColor = color;
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 ambient = uAmbientFlat;
  if (uTrilight == 1)
    ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                         : mix(uAmbientEquator, uAmbientGround, -n.y);
  float facing = max(dot(n, uTowardsLight), 0.0);
  float lit = 1.0;
  if (uShadowMode > 0 && vFlags.y > 0.5 && facing > 0.0) lit = mix(1.0, Lit(), uShadowStrength);
  vec3 light = ambient + uLightColor * facing * lit;
  fragColor = vec4(color.rgb * light, color.a);
}
)";

// Shadow map: depth only.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in float aCap;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProjection;
void main() {
  vec3 local = aPosition;
  if (iParams.x > 0.0) local = aPosition * iParams.x + vec3(0.0, aCap * iParams.y, 0.0);
  gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(local, 1.0));
}
)";

// Empty on purpose: the rasteriser writes the depth itself, and there is no colour to output.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole screen, at the far plane: the sky and the
// vignette draw through it.
inline constexpr const char* kScreenTriangleVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray comes from unprojecting the pixel at the near and far planes; each point needs its
// own divide by w before the subtraction. The power of 0.6 brings the top colour in early: at
// dir.y = 0.25 the mix is already about 0.44. Below the horizon the colour darkens to 80%, reached
// at dir.y = -0.25. The sun is a tight disc (power 600) plus a wide glow (power 16), and
// uTowardsLight must have unit length or these powers blow up.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uTowardsLight;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  vec3 c;
  if (dir.y >= 0.0)
    c = mix(uHorizon, uTop, pow(dir.y, 0.6));
  else
    c = mix(uHorizon, uHorizon * 0.8, clamp(-dir.y * 4.0, 0.0, 1.0));
  float s = max(dot(dir, uTowardsLight), 0.0);
  c += uSunColor * (pow(s, 600.0) * 0.8 + pow(s, 16.0) * 0.12);
  fragColor = vec4(c, 1.0);
}
)";

// The vignette: the colour laid on by how far a pixel is from the centre (1
// at a corner), blended over the picture.
inline constexpr const char* kVignetteFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uColor;
uniform float uStrength;
uniform float uInner;
uniform float uOuter;
out vec4 fragColor;
void main() {
  float r = length(vNdc) / sqrt(2.0);
  float a = uStrength * smoothstep(uInner, uOuter, r);
  fragColor = vec4(uColor, a);
}
)";

// Lines, trails and particles: camera-facing quads.
inline constexpr const char* kFxVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLook;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vLook;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLook = int(aLook + 0.5);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The numbers tested are FxLook's values; 2 (Square) matches no branch and keeps full alpha. A
// soft dot fades as (1 - r * r) squared, 0.5625 halfway out. A disc fades over about one pixel,
// measured by fwidth, so its rim looks alike at any size. A ribbon fades towards its two long
// sides: uv.y = 0.25 gives 1 - 0.5 * 0.5 = 0.75. Nearly invisible pixels are dropped before
// blending.
inline constexpr const char* kFxFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vLook;
out vec4 fragColor;
void main() {
  float a = 1.0;
  if (vLook == 0) {
    float r = length(vUv * 2.0 - 1.0);
    a = clamp(1.0 - r * r, 0.0, 1.0);
    a *= a;
  } else if (vLook == 1) {
    float r = length(vUv * 2.0 - 1.0);
    a = clamp((1.0 - r) / max(fwidth(r), 1e-4), 0.0, 1.0);
  } else if (vLook == 3) {
    float across = abs(vUv.y * 2.0 - 1.0);
    a = clamp(1.0 - across * across, 0.0, 1.0);
  }
  a *= vColor.a;
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// The interface: shapes, pictures and glyphs in one program, so that a
// whole canvas draws in few batches.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec4 aShape;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  vShape = aShape;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// The clip test is in framebuffer pixels, lower edges included and upper ones not, so abutting
// clips share no pixel. vShape.x picks the fill. For a shape, vUv is the offset from its centre: a
// negative radius means an ellipse, 0 a plain rectangle, and a positive one a rounded box whose
// signed distance d gives half coverage at d = 0. With half size (50, 20) and radius 10, the
// corner has q = (10, 10) and d = 4.1, outside. For a glyph, a larger vShape.z lowers the edge
// threshold and thickens the stroke.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
flat in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec2 p = gl_FragCoord.xy;
  if (p.x < vClip.x || p.y < vClip.y || p.x >= vClip.z || p.y >= vClip.w) discard;
  int fill = int(vShape.x + 0.5);
  vec4 c = vColor;
  if (fill == 0) {
    vec2 halfSize = vShape.yz;
    float r = vShape.w;
    if (r < 0.0) {
      float d = length(vUv / max(halfSize, vec2(1e-4))) - 1.0;
      c.a *= clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    } else if (r > 0.0) {
      vec2 q = abs(vUv) - halfSize + vec2(r);
      float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
      c.a *= clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    }
  } else if (fill == 1) {
    c *= texture(uTexture, vUv);
  } else {
    float dist = texture(uTexture, vUv).r;
    float w = max(fwidth(dist) * 0.7, 1e-3);
    float edge = 0.5 - vShape.z;
    c.a *= smoothstep(edge - w, edge + w, dist);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace engine::render::shaders
