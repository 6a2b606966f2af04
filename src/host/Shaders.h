#pragma once

#include <string>

// The renderer's shaders. Colours arrive in sRGB; light is added up in linear values and turned back at the end.
namespace Host::Shaders {

// The vertex stage of lit meshes; `MeshSource` and `LitSource` put each together with the version line and the same
// defines: TEXTURED for a textured mesh, so that untextured meshes, the most, take no look into a texture and carry
// no texture coordinates, and ON_PROCESSOR for a renderer that runs on the processor. There each vertex brings its
// colour, tint included, into linear values, which is the same for every pixel of a face of one colour since the
// power is a product's power of its factors, and saves each pixel the curve one way.
inline constexpr const char* MeshBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURED
layout(location = 3) in vec2 aUv;
out vec2 vUv;
#endif
#ifdef ON_PROCESSOR
uniform vec4 uTint;
#endif
void main() {
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#ifdef ON_PROCESSOR
    vColor = vec4(pow(max(aColor.rgb * uTint.rgb, vec3(0.0)), vec3(2.2)), aColor.a * uTint.a);
#else
    vColor = aColor;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lit meshes, with the defines of `MeshBody`. On the processor the way back from linear values takes two square
// roots instead of a power, within half a step of 8 bits of the 2.2 power over the whole range.
inline constexpr const char* LitBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifndef ON_PROCESSOR
uniform vec4 uTint;
#endif
uniform int uUnlit;
uniform vec3 uCamera;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uHorizonLinear;
uniform int uShadows;
uniform mat4 uLightMatrix;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uNormalOffset;
uniform float uFogStart;
uniform float uFogRange;
out vec4 outColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
#ifdef ON_PROCESSOR
vec3 ToSrgb(vec3 c) {
    c = max(c, vec3(0.0));
    vec3 root = sqrt(c);
    return 1.00818741 * root + 0.069727907 * sqrt(root) - 0.079836388 * c;
}
#else
vec3 ToSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
#endif

float Shadow(vec3 normal) {
    if (uShadows == 0) {
        return 1.0;
    }
    vec4 projected = uLightMatrix * vec4(vWorld + normal * uNormalOffset, 1.0);
    vec3 coord = projected.xyz / projected.w * 0.5 + 0.5;
    if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) {
        return 1.0;
    }
    // Four filtered looks, each of which weighs the four texels around it: a soft edge over three texels.
    float lit = 0.0;
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            lit += texture(uShadowMap, vec3(coord.xy + (vec2(x, y) - 0.5) * uShadowTexel * 1.5, coord.z));
        }
    }
    lit /= 4.0;
    // Shadows fade out towards the edge of the part of the world that the map covers.
    vec2 edge = abs(coord.xy - 0.5) * 2.0;
    return mix(lit, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
}

void main() {
#ifdef ON_PROCESSOR
    vec4 base = vColor;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    base *= vec4(ToLinear(texel.rgb), texel.a);
#endif
    if (uUnlit != 0) {
        outColor = vec4(ToSrgb(base.rgb), base.a);
        return;
    }
    vec3 albedo = base.rgb;
#else
    vec4 base = vColor * uTint;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    if (uUnlit != 0) {
        outColor = base;
        return;
    }
    vec3 albedo = ToLinear(base.rgb);
#endif
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    vec3 toLight = -uLightDirection;
    float facing = dot(normal, toLight);
    float diffuse = clamp((facing + 0.2) / 1.2, 0.0, 1.0);
    float shadow = facing > -0.05 ? Shadow(normal) : 0.0;
    vec3 ambient = uAmbient * mix(0.6, 1.05, normal.y * 0.5 + 0.5);
    vec3 eye = uCamera - vWorld;
    float distance = length(eye);
    float rim = 1.0 - clamp(dot(normal, eye / distance), 0.0, 1.0);
    rim *= rim;
    rim *= rim * 0.3;
    vec3 color = albedo * (ambient + uLightColor * diffuse * shadow) + uHorizonLinear * rim * (0.4 + 0.6 * shadow);
    float fog = clamp((distance - uFogStart) / uFogRange, 0.0, 0.55);
    color = mix(color, uHorizonLinear, fog);
    outColor = vec4(ToSrgb(color), base.a);
}
)";

inline std::string Defines(bool textured, bool onProcessor) {
    return std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") +
           (onProcessor ? "#define ON_PROCESSOR\n" : "");
}

inline std::string MeshSource(bool textured, bool onProcessor) {
    return Defines(textured, onProcessor) + MeshBody;
}

inline std::string LitSource(bool textured, bool onProcessor) {
    return Defines(textured, onProcessor) + LitBody;
}

inline constexpr const char* Depth = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uToMap; ///< From the mesh's own space into the shadow map's.
void main() {
    gl_Position = uToMap * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* Empty = R"(#version 300 es
precision mediump float;
void main() {}
)";

inline constexpr const char* FullScreen = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

inline constexpr const char* Sky = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 outColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCamera);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.55)) : mix(uHorizon, uHorizon * 0.82, min(-up * 4.0, 1.0));
    float sun = max(dot(direction, -uLightDirection), 0.0);
    color += uLightColor * (pow(sun, 400.0) * 0.6 + pow(sun, 12.0) * 0.12);
    outColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// Smooths the edges of a picture drawn with one sample a pixel. Where the pixel and its four neighbours differ enough
// in brightness, it takes the mean of two looks a little way along the edge that they show, a longer way for a
// shallow edge, unless that mean falls outside their brightness. Branches cost as much as both ways on a renderer
// that runs on the processor, so all is worked out for every pixel.
inline constexpr const char* SmoothEdges = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 outColor;

float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 centre = texelFetch(uScene, pixel, 0).rgb;
    float up = Brightness(texelFetch(uScene, min(pixel + ivec2(0, 1), last), 0).rgb);
    float down = Brightness(texelFetch(uScene, max(pixel - ivec2(0, 1), ivec2(0)), 0).rgb);
    float right = Brightness(texelFetch(uScene, min(pixel + ivec2(1, 0), last), 0).rgb);
    float left = Brightness(texelFetch(uScene, max(pixel - ivec2(1, 0), ivec2(0)), 0).rgb);
    float middle = Brightness(centre);
    float darkest = min(middle, min(min(up, down), min(left, right)));
    float brightest = max(middle, max(max(up, down), max(left, right)));
    vec2 gradient = vec2(right - left, up - down);
    vec2 along = vec2(-gradient.y, gradient.x);
    float damping = max((up + down + left + right) * 0.03, 0.008);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damping), -4.0, 4.0) * uTexel;
    vec3 near = 0.5 * (texture(uScene, uv - along * 0.3).rgb + texture(uScene, uv + along * 0.3).rgb);
    float reach = Brightness(near);
    bool edge = brightest - darkest >= max(0.025, brightest * 0.07) && reach >= darkest && reach <= brightest;
    outColor = vec4(edge ? near : centre, 1.0);
}
)";

inline constexpr const char* Quad = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(aUv.x, 1.0 - aUv.y); // quads count v from the bottom row; textures are uploaded top row first
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* QuadColor = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    if (uMode == 1) {
        outColor = vColor * texture(uTexture, vUv);
    } else if (uMode == 2) {
        outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    } else {
        outColor = vColor;
    }
}
)";

} // namespace Host::Shaders
