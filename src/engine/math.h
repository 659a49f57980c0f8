/*
 * Plain value types for geometry and colour, with no shared state; nearly every operation returns
 * a new value, and only the compound assignments of Vector2 change one in place. Equality compares
 * fields exactly, with no tolerance for rounding. Interpolation does not clamp its factor, so
 * callers that need to stay between the ends clamp it first. Colour arithmetic runs in floats that
 * may leave 0..1, and the clamp comes on the way to stored bytes.
 */
#pragma once
// Small value types shared by the engine and the game.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  // Multiplies axis by axis, as when two scales are combined: (2, 3) * (4, 5) is (8, 15). It is
  // not a dot product.
  constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // A factor outside 0..1 extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector2Int {
  int x = 0, y = 0;
  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
  constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  // With z defaulting to 0, a flat position can be written with two numbers.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr bool operator==(const Vector3&) const = default;
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

// RGBA, each channel 0..1. Straight (not premultiplied) alpha: the colour of a
// fully transparent pixel carries meaning in level pictures.
struct Color {
  // The default is opaque black, unlike Color32 below, whose default is fully transparent.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB or 0xRRGGBBAA style bytes.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    // Bits above the low 24 are masked off, so alpha comes only from the second argument. 0xFF8000
    // gives r = 1, g = 128 / 255 (about 0.502) and b = 0.
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
  }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha along with the colour; WithAlpha is the one that changes opacity alone.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // There is no subtraction operator, so y - x is written as y + x * -1. The intermediate channels
  // may be negative, which is harmless because nothing here clamps.
  static constexpr Color Lerp(Color x, Color y, float t) { return x + (y + x * -1.f) * t; }
};

// One stored pixel: RGBA bytes, straight alpha, in memory order r, g, b, a.
// Pictures hold these (a quarter of the floats' size); a channel converts to
// and from Color as byte / 255, so a byte value survives the round trip.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static constexpr uint8_t Channel(float f) {
    if (!(f > 0.f)) return 0;  // also NaN
    if (f >= 1.f) return 255;
    // Both ends were handled above, so the product stays within a byte. Adding 0.5 turns the
    // truncating cast into rounding: 0.5 becomes 127.5 + 0.5 = 128, and 128 / 255 comes back as
    // 128.
    return static_cast<uint8_t>(f * 255.f + 0.5f);
  }
  static constexpr Color32 From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
  constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

// Axis-aligned rectangle; origin bottom left, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  // The left and bottom edges are inside, the right and top edges are not, so a point on the
  // border of two adjoining rectangles belongs to one of them. With x = 0 and width = 10, 0 is
  // inside and 10 is outside.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
  Rect Intersect(const Rect& o) const {
    float nx = std::max(x, o.x), ny = std::max(y, o.y);
    float mx = std::min(xMax(), o.xMax()), my = std::min(yMax(), o.yMax());
    // Rectangles that do not overlap give a size of zero instead of a negative one. For x ranges
    // 0..10 and 20..30, nx is 20 and mx is 10, so the width is 0 and HasArea is false.
    return {nx, ny, std::max(0.f, mx - nx), std::max(0.f, my - ny)};
  }
  constexpr bool HasArea() const { return width > 0 && height > 0; }
  // The smallest rectangle holding both (an empty one holds nothing).
  Rect Union(const Rect& o) const {
    // An empty rectangle must not stretch the result towards its own position, so a union can be
    // built up starting from a default Rect. When both are empty the result is o.
    if (!HasArea()) return o;
    if (!o.HasArea()) return *this;
    float nx = std::min(x, o.x), ny = std::min(y, o.y);
    return {nx, ny, std::max(xMax(), o.xMax()) - nx, std::max(yMax(), o.yMax()) - ny};
  }
};

namespace math {
constexpr float PI = 3.14159265358979f;
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. The result is not clamped: v = 25 between 10
// and 20 gives 1.5.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : (v - a) / (b - a); }
// Moves current toward target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself avoids overshoot and rounding drift, so a caller may test for arrival
  // with ==. From 3 towards 10 by 5, the first call gives 8 and the second exactly 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace math

}  // namespace engine
