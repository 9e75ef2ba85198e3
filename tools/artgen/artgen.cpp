// Draws the game's pictures from shapes: a side view of every weapon (one
// silhouette a kind, so an SMG never reads as a shotgun, with its own
// markings a model), the reward icons (cash, gold, metal, grenades, med
// kits, keys, three crates shut and open), interface pieces (buttons,
// panels, bars), the six regions of the world map and a few effect sprites. Writes PNG files under
// <content>/Art/<atlas>/<sprite>.png and, per atlas, the sprite list
// <content>/UI/Atlases/<atlas>.json in the sprite-atlas format:
//
//   artgen [content folder]      (default: content)
//
// Shapes are filled at four times the size and averaged down, so edges are
// smooth. The same run makes the same files.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSuper = 4;  // samples a pixel, each way
constexpr double kPi = 3.14159265358979323846;

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color Hex(unsigned rgb, double a = 1.0) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}
Color Mix(Color x, Color y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}
Color Shade(Color c, double k) {  // k < 1 darker, > 1 lighter
  if (k < 1.0) return {c.r * k, c.g * k, c.b * k, c.a};
  const double t = std::min(1.0, k - 1.0);
  return Mix(c, {1, 1, 1, c.a}, t);
}

struct P {
  double x = 0, y = 0;
};

// A picture drawn in its own units (pixels of the final image, y down) onto
// a canvas kSuper times larger.
class Canvas {
 public:
  Canvas(int w, int h)
      : w_(w), h_(h), px_(static_cast<size_t>(w * kSuper) * h * kSuper, Color{0, 0, 0, 0}) {}
  int width() const { return w_; }
  int height() const { return h_; }

  using Paint = std::function<Color(double x, double y)>;

  // Fills a polygon (non-zero winding), painting each covered sample, or
  // clearing it when `erase`.
  void Fill(const std::vector<P>& poly, const Paint& paint, bool erase = false) {
    if (poly.size() < 3) return;
    double minY = 1e9, maxY = -1e9;
    for (const P& p : poly) {
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY * kSuper)));
    const int y1 = std::min(h_ * kSuper - 1, static_cast<int>(std::ceil(maxY * kSuper)));
    std::vector<std::pair<double, int>> xs;
    for (int sy = y0; sy <= y1; ++sy) {
      const double y = (sy + 0.5) / kSuper;
      xs.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const P& a = poly[i];
        const P& b = poly[(i + 1) % poly.size()];
        if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
          const double t = (y - a.y) / (b.y - a.y);
          xs.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
        }
      }
      std::sort(xs.begin(), xs.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        winding += xs[i].second;
        if (winding == 0) continue;
        const int sx0 = std::max(0, static_cast<int>(std::ceil(xs[i].first * kSuper - 0.5)));
        const int sx1 =
            std::min(w_ * kSuper - 1, static_cast<int>(std::floor(xs[i + 1].first * kSuper - 0.5)));
        for (int sx = sx0; sx <= sx1; ++sx) {
          if (erase)
            px_[static_cast<size_t>(sy * w_ * kSuper + sx)] = Color{0, 0, 0, 0};
          else
            Blend(sx, sy, paint((sx + 0.5) / kSuper, y));
        }
      }
    }
  }
  void Fill(const std::vector<P>& poly, Color c) {
    Fill(poly, [c](double, double) { return c; });
  }
  void Erase(const std::vector<P>& poly) {
    Fill(
        poly, [](double, double) { return Color{}; }, true);
  }

  // An 8-bit coverage mask (a glyph) placed at (x, y), painted.
  void Mask(const unsigned char* mask, int mw, int mh, double x, double y, const Paint& paint) {
    for (int j = 0; j < mh; ++j)
      for (int i = 0; i < mw; ++i) {
        const double cover = mask[j * mw + i] / 255.0;
        if (cover <= 0) continue;
        const int sx = static_cast<int>(x * kSuper) + i;
        const int sy = static_cast<int>(y * kSuper) + j;
        if (sx < 0 || sy < 0 || sx >= w_ * kSuper || sy >= h_ * kSuper) continue;
        Color c = paint((sx + 0.5) / kSuper, (sy + 0.5) / kSuper);
        c.a *= cover;
        Blend(sx, sy, c);
      }
  }

  // Averaged down to the final size, 8-bit RGBA, straight alpha.
  std::vector<unsigned char> Pixels() const {
    std::vector<unsigned char> out(static_cast<size_t>(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        Color sum{0, 0, 0, 0};
        for (int j = 0; j < kSuper; ++j)
          for (int i = 0; i < kSuper; ++i) {
            const Color& c =
                px_[static_cast<size_t>((y * kSuper + j) * w_ * kSuper + x * kSuper + i)];
            sum.r += c.r;  // premultiplied
            sum.g += c.g;
            sum.b += c.b;
            sum.a += c.a;
          }
        const double n = kSuper * kSuper;
        const double a = sum.a / n;
        auto byte = [](double v) {
          return static_cast<unsigned char>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
        };
        const size_t o = (static_cast<size_t>(y) * w_ + x) * 4;
        out[o] = byte(a > 0 ? sum.r / n / a : 0);
        out[o + 1] = byte(a > 0 ? sum.g / n / a : 0);
        out[o + 2] = byte(a > 0 ? sum.b / n / a : 0);
        out[o + 3] = byte(a);
      }
    return out;
  }

 private:
  void Blend(int sx, int sy, Color c) {
    Color& d = px_[static_cast<size_t>(sy * w_ * kSuper + sx)];
    const double a = std::clamp(c.a, 0.0, 1.0);
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
  }
  int w_, h_;
  std::vector<Color> px_;  // premultiplied
};

// ---- shapes ------------------------------------------------------------------

std::vector<P> Rect(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

std::vector<P> RoundRect(double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  std::vector<P> p;
  const P centres[4] = {
      {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= 8; ++i) {
      const double a = (-90.0 + 90.0 * c + 90.0 * i / 8.0) * kPi / 180.0;
      p.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  return p;
}

std::vector<P> Ellipse(double cx, double cy, double rx, double ry, int n = 64) {
  std::vector<P> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}

// A thick line from a to b.
std::vector<P> Bar(P a, P b, double width) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::max(1e-9, std::hypot(dx, dy));
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

std::vector<P> Star(double cx, double cy, double outer, double inner, int points,
                    double turn = -90) {
  std::vector<P> p;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 ? inner : outer;
    const double a = (turn + 180.0 * i / points) * kPi / 180.0;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

// Lit from above: lighter at the top of [y0, y1], darker at the bottom.
Canvas::Paint Lit(Color c, double y0, double y1, double top = 1.25, double bottom = 0.7) {
  return [=](double, double y) {
    const double t = std::clamp((y - y0) / std::max(1e-6, y1 - y0), 0.0, 1.0);
    return Shade(c, top + (bottom - top) * t);
  };
}

// The shape, an outline around it first (the shape grown by `outline`
// drawn dark), then the shape itself lit from above.
void Part(Canvas& cv, const std::vector<P>& poly, Color c, double outline = 2.0) {
  double minY = 1e9, maxY = -1e9;
  P centre{0, 0};
  for (const P& p : poly) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    centre.x += p.x / poly.size();
    centre.y += p.y / poly.size();
  }
  if (outline > 0) {
    // Grown by pushing every corner out from the centre and by the outline's
    // width along both axes: enough for the convex-ish parts guns are made of.
    std::vector<P> grown;
    for (const P& p : poly) {
      const double dx = p.x - centre.x, dy = p.y - centre.y;
      const double len = std::max(1e-9, std::hypot(dx, dy));
      grown.push_back({p.x + dx / len * outline, p.y + dy / len * outline});
    }
    cv.Fill(grown, Hex(0x15171A, 0.95));
  }
  cv.Fill(poly, Lit(c, minY, maxY));
}

// ---- text --------------------------------------------------------------------

class Typeface {
 public:
  bool Load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return stbtt_InitFont(&font_, data_.data(), 0) != 0;
  }
  // Writes `text` centred on (cx, cy), `size` pixels per em.
  void Write(Canvas& cv, const std::string& text, double cx, double cy, double size,
             const Canvas::Paint& paint) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_, static_cast<float>(size * kSuper));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    double width = 0;
    for (char c : text) {
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&font_, c, &adv, &lsb);
      width += adv * scale;
    }
    double pen = cx * kSuper - width / 2;
    const double baseline = cy * kSuper + (ascent + descent) * scale / 2;
    for (char c : text) {
      int w = 0, h = 0, xo = 0, yo = 0;
      unsigned char* bitmap = stbtt_GetCodepointBitmap(&font_, scale, scale, c, &w, &h, &xo, &yo);
      if (bitmap) {
        cv.Mask(bitmap, w, h, (pen + xo) / kSuper, (baseline + yo) / kSuper, paint);
        stbtt_FreeBitmap(bitmap, nullptr);
      }
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&font_, c, &adv, &lsb);
      pen += adv * scale;
    }
  }
  bool loaded() const { return !data_.empty(); }

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo font_{};
};

Typeface gBold;

// ---- weapons -----------------------------------------------------------------
// Side views facing right on a 256 x 128 picture. Steel, wood and a marking
// colour that tells the models of a kind apart.

const Color kSteel = Hex(0x4A5058);
const Color kDark = Hex(0x2C3036);
const Color kWood = Hex(0x8A5A2E);
const Color kWoodLight = Hex(0xA8743F);
const Color kOlive = Hex(0x5B6B3A);

struct Variant {
  Color mark;  // painted band
  Color furniture;
  int detail;  // 0..4: small differences of build
};

void Band(Canvas& cv, double x, double y, double w, double h, Color c) {
  cv.Fill(Rect(x, y, w, h), Lit(c, y, y + h, 1.3, 0.8));
}

void DrawSmg(Canvas& cv, const Variant& v) {
  const double shift = v.detail * 2.0;
  // Folding wire stock or a wooden one.
  if (v.detail % 2 == 0) {
    Part(cv, Bar({22, 58}, {92, 56}, 7), kDark, 1.5);
    Part(cv, Bar({22, 80}, {92, 66}, 7), kDark, 1.5);
    Part(cv, Bar({20, 54}, {22, 84}, 8), kDark, 1.5);
  } else {
    Part(cv, {{18, 56}, {94, 54}, {96, 68}, {30, 88}, {16, 86}}, v.furniture);
  }
  // Receiver and barrel shroud with cooling holes.
  Part(cv, RoundRect(88, 44, 96, 24, 5), kSteel);
  Part(cv, RoundRect(182, 48, 40 + shift, 14, 4), kDark);
  for (int i = 0; i < 4; ++i)
    cv.Fill(Ellipse(190 + i * 8.5 + shift * 0.4, 55, 2.6, 2.6, 16), Hex(0x111315));
  Part(cv, Rect(220 + shift, 52, 14, 6), kDark, 1.0);  // muzzle
  Part(cv, Rect(100, 38, 8, 8), kDark, 1.0);           // rear sight
  Part(cv, Rect(210, 42, 5, 7), kDark, 1.0);           // front sight
  // Long straight magazine ahead of the grip: the SMG's mark.
  const double lean = v.detail >= 3 ? 8.0 : 0.0;
  Part(cv, {{140, 66}, {156, 66}, {158 + lean, 120}, {142 + lean, 120}}, kDark);
  // Pistol grip and trigger guard.
  Part(cv, {{104, 66}, {124, 66}, {118, 104}, {98, 104}}, v.furniture);
  Part(cv, Bar({122, 68}, {136, 84}, 4), kDark, 1.0);
  Band(cv, 150, 44, 18, 24, v.mark);
}

void DrawShotgun(Canvas& cv, const Variant& v) {
  // Full wooden stock.
  Part(cv, {{8, 52}, {72, 50}, {78, 66}, {24, 92}, {6, 90}}, v.furniture);
  Part(cv, Rect(6, 50, 6, 42), kDark, 1.0);  // butt plate
  // Receiver, one long barrel over the tube magazine.
  Part(cv, RoundRect(70, 46, 44, 22, 4), kSteel);
  Part(cv, Rect(112, 48, 136, 9), kDark, 1.5);
  Part(cv, Rect(112, 59, 112, 7), kSteel, 1.5);
  // The pump, ridged: the shotgun's mark.
  Part(cv, RoundRect(140 + v.detail * 3.0, 56, 54, 16, 5), v.furniture);
  for (int i = 0; i < 6; ++i)
    cv.Fill(Rect(145 + v.detail * 3.0 + i * 8, 58, 2.5, 12), Shade(v.furniture, 0.6));
  Part(cv, Bar({86, 68}, {80, 90}, 6), kDark, 1.0);  // trigger guard
  Part(cv, Ellipse(244, 52, 3, 3, 12), kDark, 1.0);  // bead sight
  Band(cv, 40, 60, 14, 18, v.mark);
}

void DrawSniper(Canvas& cv, const Variant& v) {
  // Long wooden stock running under the barrel.
  Part(cv,
       {{4, 60}, {60, 58}, {64, 66}, {150, 64}, {176, 66}, {176, 74}, {60, 76}, {20, 90}, {4, 88}},
       v.furniture);
  Part(cv, Rect(60, 56, 250, 6), kDark, 1.5);  // barrel (runs past the edge: cut below)
  Part(cv, RoundRect(62, 52, 44, 14, 3), kSteel);
  // Bolt handle.
  Part(cv, Bar({92, 62}, {100, 78}, 4), kSteel, 1.0);
  Part(cv, Ellipse(101, 80, 4.5, 4.5, 16), kSteel, 1.0);
  // The scope: the sniper's mark, big and on top.
  const double len = 70 + v.detail * 4.0;
  Part(cv, RoundRect(70, 30, len, 14, 6), kDark);
  Part(cv, RoundRect(62, 27, 16, 20, 4), kDark);
  Part(cv, RoundRect(64 + len, 25, 18, 24, 4), kDark);
  cv.Fill(Ellipse(72 + len + 8, 37, 5, 8, 20), Hex(0x7FB5E6, 0.85));  // lens glint
  Part(cv, Rect(84, 42, 6, 10), kDark, 1.0);
  Part(cv, Rect(110, 42, 6, 10), kDark, 1.0);
  Part(cv, Bar({70, 76}, {66, 92}, 5), kDark, 1.0);  // trigger guard
  Band(cv, 26, 64, 12, 20, v.mark);
}

void DrawMachineGun(Canvas& cv, const Variant& v) {
  // Stock, heavy receiver, perforated barrel jacket, bipod and a drum: the
  // machine gun's marks are its legs and its bulk.
  Part(cv, {{6, 50}, {62, 48}, {66, 70}, {16, 84}, {4, 82}}, v.furniture);
  Part(cv, RoundRect(60, 40, 82, 32, 5), kSteel);
  Part(cv, RoundRect(140, 44, 84, 20, 6), kDark);
  for (int i = 0; i < 6; ++i) cv.Fill(Ellipse(150 + i * 12, 54, 3.4, 3.4, 16), Hex(0x101214));
  Part(cv, Rect(222, 50, 28, 8), kDark, 1.0);
  Part(cv, {{246, 47}, {252, 47}, {252, 61}, {246, 61}}, kSteel, 1.0);  // flash hider
  // Bipod folded down.
  Part(cv, Bar({210, 62}, {196, 112}, 5), kDark, 1.0);
  Part(cv, Bar({214, 62}, {232, 112}, 5), kDark, 1.0);
  // Carry handle.
  Part(cv, {{100, 40}, {104, 28}, {132, 28}, {136, 40}, {130, 40}, {128, 33}, {108, 33}, {106, 40}},
       kDark, 1.0);
  // Drum or box magazine under the receiver.
  if (v.detail % 2 == 0)
    Part(cv, Ellipse(104, 84, 18, 18, 40), kDark);
  else
    Part(cv, RoundRect(86, 70, 34, 30, 4), kOlive);
  Part(cv, {{64, 70}, {80, 70}, {76, 100}, {60, 100}}, v.furniture);  // grip
  Band(cv, 118, 42, 16, 28, v.mark);
}

void DrawRocket(Canvas& cv, const Variant& v) {
  // A long tube with a flared mouth, a shoulder rest, two grips and a sight.
  Part(cv, RoundRect(14, 44, 220, 26, 10), kOlive);
  Part(cv, {{226, 40}, {250, 34}, {250, 80}, {226, 74}}, kDark);
  Part(cv, {{8, 46}, {20, 44}, {20, 70}, {8, 68}}, kDark);
  Part(cv, RoundRect(70, 68, 40, 10, 3), v.furniture);
  Part(cv, {{120, 70}, {136, 70}, {132, 100}, {116, 100}}, v.furniture);
  Part(cv, {{164, 70}, {178, 70}, {176, 94}, {162, 94}}, v.furniture);
  Part(cv, Rect(150, 30, 8, 16), kDark, 1.0);
  Part(cv, Rect(146, 28, 16, 5), kDark, 1.0);
  Band(cv, 190, 44, 14, 26, v.mark);
  Band(cv, 40, 44, 8, 26, Hex(0xE8D9A8));
}

// ---- rewards -----------------------------------------------------------------

void Glow(Canvas& cv, double cx, double cy, double r, Color c) {
  cv.Fill(Ellipse(cx, cy, r, r), [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy) / r;
    Color k = c;
    k.a = c.a * std::pow(std::max(0.0, 1 - d), 2.0);
    return k;
  });
}

void DrawCash(Canvas& cv) {
  for (int i = 0; i < 3; ++i) {
    const double y = 78 - i * 14.0, x = 14 + i * 6.0;
    Part(cv, RoundRect(x, y, 92, 38, 5), Hex(0x4E9A4A));
    cv.Fill(RoundRect(x + 6, y + 5, 80, 28, 4), Hex(0x3C7A39));
    cv.Fill(Ellipse(x + 46, y + 19, 11, 11, 32), Hex(0x6FBF62));
  }
  if (gBold.loaded())
    gBold.Write(cv, "$", 58, 69, 34, [](double, double) { return Hex(0x1E4A1C); });
}

void DrawGold(Canvas& cv) {
  Glow(cv, 64, 64, 60, Hex(0xFFD75A, 0.35));
  // Three bars in a pyramid.
  auto bar = [&](double x, double y) {
    Part(cv, {{x + 8, y}, {x + 44, y}, {x + 52, y + 22}, {x, y + 22}}, Hex(0xE6B422));
    cv.Fill({{x + 12, y + 3}, {x + 40, y + 3}, {x + 43, y + 9}, {x + 9, y + 9}},
            Hex(0xFFF0A0, 0.8));
  };
  bar(12, 82);
  bar(64, 82);
  bar(38, 58);
}

void DrawMetal(Canvas& cv) {
  auto plate = [&](double x, double y) {
    Part(cv, {{x + 10, y}, {x + 62, y}, {x + 72, y + 20}, {x, y + 20}}, Hex(0x8E9AA6));
    for (int i = 0; i < 3; ++i)
      cv.Fill(Ellipse(x + 16 + i * 20, y + 10, 2.6, 2.6, 12), Hex(0x4A525C));
  };
  plate(14, 86);
  plate(42, 86);
  plate(28, 62);
  // A gear over them: the metal of the base.
  Part(cv, Star(86, 40, 26, 20, 10, 0), Hex(0x7D8894));
  cv.Fill(Ellipse(86, 40, 9, 9, 32), Hex(0x3A4048));
}

void DrawGrenade(Canvas& cv) {
  // A segmented body, the lever and the ring.
  Part(cv, Ellipse(62, 78, 34, 40, 64), Hex(0x5D6B36));
  for (int i = -1; i <= 1; ++i) cv.Fill(Rect(28, 72 + i * 16, 68, 3), Hex(0x3C4622));
  for (int i = -1; i <= 1; ++i) cv.Fill(Rect(58 + i * 18, 40, 3, 76), Hex(0x3C4622, 0.9));
  Part(cv, RoundRect(50, 28, 26, 16, 3), kDark);
  Part(cv, {{72, 30}, {100, 40}, {104, 60}, {98, 62}, {94, 46}, {72, 38}}, kSteel, 1.5);
  cv.Fill(Ellipse(44, 30, 13, 13, 40), Hex(0xC9CED4));  // the ring (its hole is punched later)
}

void DrawMedKit(Canvas& cv) {
  Part(cv, RoundRect(48, 18, 32, 16, 5), Hex(0xB8BEC4));  // handle
  Part(cv, RoundRect(14, 30, 100, 80, 12), Hex(0xF2F2EE));
  cv.Fill(Rect(52, 44, 24, 54), Hex(0xD8342C));
  cv.Fill(Rect(37, 59, 54, 24), Hex(0xD8342C));
}

void DrawKey(Canvas& cv) {
  Glow(cv, 64, 64, 58, Hex(0xFFD75A, 0.3));
  Part(cv, Ellipse(40, 44, 26, 26, 48), Hex(0xE2B23A));
  Part(cv, Bar({56, 60}, {108, 112}, 14), Hex(0xE2B23A), 1.5);
  Part(cv, Bar({92, 96}, {104, 84}, 10), Hex(0xE2B23A), 1.0);
  Part(cv, Bar({80, 84}, {90, 74}, 10), Hex(0xE2B23A), 1.0);
}

// Knocks a hole through whatever was drawn (the grenade's ring, the key's bow).
void Punch(Canvas& cv, double cx, double cy, double r) {
  cv.Erase(Ellipse(cx, cy, r, r, 32));
}

void DrawCrate(Canvas& cv, int size, bool open) {
  // Small, medium and large: bronze, silver and gold fittings, and bigger boxes.
  const Color bands[3] = {Hex(0xB07340), Hex(0xB9C2CC), Hex(0xE8B830)};
  const Color band = bands[size];
  const double w = 70 + size * 14.0, h = 46 + size * 8.0;
  const double x = 64 - w / 2, y = 112 - h;
  if (open) Glow(cv, 64, y, 56 + size * 4.0, Hex(0xFFE58A, 0.7));
  Part(cv, RoundRect(x, y, w, h, 4), kWood);
  for (int i = 1; i < 3; ++i) cv.Fill(Rect(x + 3, y + h * i / 3.0, w - 6, 2), Shade(kWood, 0.65));
  Part(cv, Rect(x + w * 0.15, y, 8, h), band, 1.0);
  Part(cv, Rect(x + w * 0.85 - 8, y, 8, h), band, 1.0);
  const double lidH = 14 + size * 2.0;
  if (open) {
    // The lid thrown back, light spilling out.
    Part(cv,
         {{x + 4, y - 4}, {x + w - 4, y - 4}, {x + w - 14, y - lidH - 30}, {x + 14, y - lidH - 30}},
         kWoodLight);
    cv.Fill(Rect(x + 4, y - 2, w - 8, 6), Hex(0xFFF4C0));
    for (int i = 0; i < 3; ++i)
      Part(cv, Star(40.0 + i * 24, y - 18 - (i % 2) * 12, 7, 2.5, 4), Hex(0xFFF6C8), 0);
  } else {
    Part(cv, RoundRect(x - 3, y - lidH, w + 6, lidH + 2, 4), kWoodLight);
    Part(cv, Rect(x + w * 0.15, y - lidH, 8, lidH), band, 1.0);
    Part(cv, Rect(x + w * 0.85 - 8, y - lidH, 8, lidH), band, 1.0);
    Part(cv, RoundRect(60, y - 6, 8, 12, 2), band, 1.0);  // the lock
  }
}

void DrawWeaponReward(Canvas& cv) {
  // Two rifles crossed: "a weapon".
  Glow(cv, 64, 64, 56, Hex(0xFFD75A, 0.3));
  Part(cv, Bar({18, 104}, {110, 22}, 10), kWood, 1.5);
  Part(cv, Bar({18, 22}, {110, 104}, 10), kWood, 1.5);
  Part(cv, Bar({58, 62}, {112, 14}, 5), kDark, 1.0);
  Part(cv, Bar({58, 66}, {112, 114}, 5), kDark, 1.0);
}

// ---- interface pieces and effects -----------------------------------------------

void DrawButton(Canvas& cv, Color c) {
  const double w = cv.width(), h = cv.height();
  cv.Fill(RoundRect(0, 4, w, h - 4, 22), Shade(c, 0.55));  // its edge underneath
  cv.Fill(RoundRect(0, 0, w, h - 6, 22), Lit(c, 0, h - 6, 1.2, 0.9));
  cv.Fill(RoundRect(8, 5, w - 16, (h - 6) * 0.4, 16), Hex(0xFFFFFF, 0.14));
}

void DrawPanel(Canvas& cv) {
  const double w = cv.width(), h = cv.height();
  cv.Fill(RoundRect(0, 0, w, h, 28), Hex(0x161C12));
  cv.Fill(RoundRect(4, 4, w - 8, h - 8, 24), Lit(Hex(0x2B3524), 0, h, 1.1, 0.9));
}

void DrawBar(Canvas& cv, Color c) {
  const double w = cv.width(), h = cv.height();
  cv.Fill(RoundRect(0, 0, w, h, h / 2), Lit(c, 0, h, 1.3, 0.8));
}

void DrawSoftGlow(Canvas& cv) {
  Glow(cv, cv.width() / 2.0, cv.height() / 2.0, cv.width() / 2.0, Hex(0xFFFFFF, 1.0));
}

void DrawMuzzleFlash(Canvas& cv) {
  const double c = cv.width() / 2.0;
  Glow(cv, c, c, c, Hex(0xFFB347, 0.8));
  cv.Fill(Star(c, c, c * 0.95, c * 0.3, 6, -90), Hex(0xFFD27A, 0.9));
  cv.Fill(Star(c, c, c * 0.6, c * 0.22, 6, -60), Hex(0xFFF6D8));
}

void DrawSpark(Canvas& cv) {
  const double c = cv.width() / 2.0;
  Glow(cv, c, c, c, Hex(0xFFD27A, 0.6));
  cv.Fill(Star(c, c, c * 0.9, c * 0.12, 4), Hex(0xFFF6D8));
}

void DrawSmoke(Canvas& cv) {
  const double c = cv.width() / 2.0;
  const std::array<std::array<double, 3>, 5> puffs = {
      {{0, 0, 0.5}, {-0.3, 0.1, 0.35}, {0.3, 0.12, 0.33}, {0.05, -0.28, 0.3}, {-0.12, 0.3, 0.3}}};
  for (const auto& p : puffs)
    Glow(cv, c + p[0] * c, c + p[1] * c, p[2] * c * 1.8, Hex(0xB8B8B0, 0.55));
}

// A tank track's run of steel shoes, one picture high; the tank slides it
// along its length to make the track roll.
void DrawTrack(Canvas& cv) {
  const double w = cv.width();
  const double h = cv.height();
  cv.Fill(Rect(0, 0, w, h), Hex(0x2A2B26));
  constexpr int kShoes = 4;
  for (int i = 0; i < kShoes; ++i) {
    const double y = h * i / kShoes;
    cv.Fill(Rect(w * 0.04, y + h * 0.03, w * 0.92, h / kShoes * 0.7), Hex(0x55574D));
    cv.Fill(Rect(w * 0.42, y + h * 0.06, w * 0.16, h / kShoes * 0.5), Hex(0x7A7B70));
  }
}

// ---- output ------------------------------------------------------------------

// ---- world map regions: six landscapes seen from above ---------------------

// A fixed scatter of points in [0, 1) for trees, rubble and craters, so that
// the same run draws the same map.
struct Scatter {
  unsigned state;
  double Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
  }
};

void Fields(Canvas& cv, Scatter& rnd, const Color* tones, int count, double cell) {
  const double w = cv.width(), h = cv.height();
  for (double y = 0; y < h; y += cell)
    for (double x = 0; x < w; x += cell * 1.4) {
      const Color c = tones[static_cast<int>(rnd.Next() * count) % count];
      cv.Fill(Rect(x, y, cell * 1.4, cell), Shade(c, 0.9 + rnd.Next() * 0.2));
    }
}

void DrawRegionBeach(Canvas& cv) {
  const double w = cv.width(), h = cv.height();
  cv.Fill(Rect(0, 0, w, h), Lit(Hex(0x2F5F7F), 0, h, 1.2, 0.8));           // the sea
  cv.Fill({{w * 0.42, 0}, {w, 0}, {w, h}, {w * 0.30, h}}, Hex(0xD8C48A));  // sand
  cv.Fill({{w * 0.62, 0}, {w, 0}, {w, h}, {w * 0.52, h}}, Hex(0x8C9A58));  // dunes, grass
  cv.Fill(Bar({w * 0.42, 0}, {w * 0.30, h}, 6), Hex(0xFFFFFF, 0.55));      // surf
  for (int i = 0; i < 4; ++i) {                                            // landing craft
    const double x = w * 0.08 + i * w * 0.07, y = h * (0.2 + 0.18 * i);
    Part(cv, RoundRect(x, y, 34, 14, 4), Hex(0x5A6068), 1.5);
  }
  for (int i = 0; i < 3; ++i)  // bunkers on the dunes
    Part(cv, Rect(w * 0.68 + i * 48, h * (0.3 + 0.2 * i), 26, 18), Hex(0x7A7A70), 1.5);
}

void DrawRegionBocage(Canvas& cv) {
  const double w = cv.width(), h = cv.height();
  Scatter rnd{7};
  const Color tones[] = {Hex(0x6F9A45), Hex(0x8DAA4E), Hex(0x5E8440), Hex(0xB3A95A)};
  Fields(cv, rnd, tones, 4, 50);
  for (double x = 0; x <= w; x += 70) cv.Fill(Rect(x - 3, 0, 6, h), Hex(0x2F4A22));  // hedgerows
  for (double y = 0; y <= h; y += 50) cv.Fill(Rect(0, y - 3, w, 6), Hex(0x2F4A22));
  cv.Fill(Bar({0, h * 0.7}, {w, h * 0.35}, 10), Hex(0x9A7A50));  // the sunken lane
  for (int i = 0; i < 3; ++i)                                    // farmsteads
    Part(cv, Rect(w * (0.2 + 0.28 * i), h * (0.15 + 0.1 * i), 30, 22), Hex(0xA8503A), 1.5);
}

void DrawRegionTown(Canvas& cv) {
  const double w = cv.width(), h = cv.height();
  Scatter rnd{11};
  cv.Fill(Rect(0, 0, w, h), Hex(0x8A867A));
  for (double y = 8; y < h; y += 48)
    for (double x = 8; x < w; x += 64) {
      if (rnd.Next() < 0.25) continue;  // a gap where a house stood
      const Color roof = rnd.Next() < 0.5 ? Hex(0x6E6A62) : Hex(0x8E5A40);
      Part(cv, Rect(x, y, 48, 34), roof, 1.5);
      if (rnd.Next() < 0.5) cv.Fill(Rect(x + 14, y + 10, 18, 12), Hex(0x2A2824));  // burnt out
    }
  for (int i = 0; i < 60; ++i)  // rubble
    cv.Fill(Ellipse(rnd.Next() * w, rnd.Next() * h, 3, 2, 8), Hex(0x5A564E));
  cv.Fill(Rect(w * 0.45, h * 0.3, 12, 60), Hex(0xD8D0BC));  // the church's cross
  cv.Fill(Rect(w * 0.45 - 18, h * 0.3 + 14, 48, 12), Hex(0xD8D0BC));
}

void DrawRegionRiver(Canvas& cv) {
  const double w = cv.width(), h = cv.height();
  Scatter rnd{5};
  const Color tones[] = {Hex(0x6C9048), Hex(0x7FA052), Hex(0x5F8242)};
  Fields(cv, rnd, tones, 3, 40);
  std::vector<P> river;
  for (int i = 0; i <= 32; ++i)
    river.push_back({w * i / 32.0, h * (0.42 + 0.1 * std::sin(i / 5.0))});
  for (int i = 32; i >= 0; --i)
    river.push_back({w * i / 32.0, h * (0.62 + 0.1 * std::sin(i / 5.0))});
  cv.Fill(river, Lit(Hex(0x3A6E94), h * 0.3, h * 0.8, 1.2, 0.85));
  Part(cv, Rect(w * 0.55, h * 0.25, 26, h * 0.5), Hex(0x8A6A44), 2.0);  // the bridge
  for (int i = 0; i < 2; ++i)                                           // mills
    Part(cv, Rect(w * (0.18 + 0.55 * i), h * 0.12, 30, 24), Hex(0xB07050), 1.5);
}

void DrawRegionForest(Canvas& cv) {
  const double w = cv.width(), h = cv.height();
  Scatter rnd{3};
  cv.Fill(Rect(0, 0, w, h), Lit(Hex(0xE6ECF0), 0, h, 1.05, 0.9));  // snow
  for (int i = 0; i < 140; ++i) {
    const double x = rnd.Next() * w, y = rnd.Next() * h;
    if (std::abs(y - (h * 0.5 + (x - w / 2) * 0.2)) < 14) continue;  // the forest road
    cv.Fill(Star(x, y, 9 + rnd.Next() * 5, 4, 6, 0.0), Hex(0x24442E));
  }
  cv.Fill(Bar({0, h * 0.5 - w * 0.1}, {w, h * 0.5 + w * 0.1}, 8), Hex(0xB8B4A8));
  for (int i = 0; i < 3; ++i)  // log bunkers
    Part(cv, RoundRect(w * (0.2 + 0.3 * i), h * (0.7 - 0.15 * i), 30, 16, 4), Hex(0x6A4A2A), 1.5);
}

void DrawRegionCrossroads(Canvas& cv) {
  const double w = cv.width(), h = cv.height();
  Scatter rnd{13};
  const Color tones[] = {Hex(0x8A8A52), Hex(0x9A9058), Hex(0x7A7C4C)};
  Fields(cv, rnd, tones, 3, 45);
  cv.Fill(Rect(0, h * 0.45, w, 22), Hex(0xC2AE84));  // the two roads
  cv.Fill(Rect(w * 0.48, 0, 22, h), Hex(0xC2AE84));
  for (int i = 0; i < 8; ++i) {  // the town at the crossing
    const double a = i * kPi / 4.0;
    Part(cv, Rect(w * 0.5 + std::cos(a) * 60 - 14, h * 0.5 + std::sin(a) * 52 - 10, 28, 20),
         Hex(0x7E5A44), 1.5);
  }
  for (int i = 0; i < 18; ++i)  // shell craters
    cv.Fill(Ellipse(rnd.Next() * w, rnd.Next() * h, 6 + rnd.Next() * 5, 5, 16), Hex(0x3E3A2E));
}

struct Entry {
  std::string name;
  int w, h;
  int border = 0;
};

class Atlas {
 public:
  Atlas(std::filesystem::path content, std::string name)
      : content_(std::move(content)), name_(std::move(name)) {}

  bool Add(const std::string& sprite, Canvas& cv, int border = 0) {
    const auto folder = content_ / "Art" / name_;
    std::filesystem::create_directories(folder);
    const auto file = folder / (sprite + ".png");
    const auto px = cv.Pixels();
    if (!stbi_write_png(file.c_str(), cv.width(), cv.height(), 4, px.data(), cv.width() * 4)) {
      std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
      return false;
    }
    entries_.push_back({sprite, cv.width(), cv.height(), border});
    return true;
  }
  bool Save() const {
    const auto folder = content_ / "UI" / "Atlases";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / (name_ + ".json"));
    out << "{\n  \"sprites\": [\n";
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      out << "    { \"name\": \"" << e.name << "\", \"size\": [" << e.w << ", " << e.h << "]";
      if (e.border > 0)
        out << ", \"border\": [" << e.border << ", " << e.border << ", " << e.border << ", "
            << e.border << "]";
      out << " }" << (i + 1 < entries_.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return static_cast<bool>(out);
  }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  std::filesystem::path content_;
  std::string name_;
  std::vector<Entry> entries_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path content = argc > 1 ? argv[1] : "content";
  if (!gBold.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
    std::fprintf(stderr,
                 "artgen: DejaVu Sans Bold not found; pictures are drawn without lettering\n");
  bool ok = true;

  // Weapons: the models of the data tables, five a kind, in a fixed order of
  // markings, plus a picture of each kind for the interface's weapon buttons.
  Atlas weapons(content, "Weapon_Icon");
  const Variant variants[5] = {{Hex(0x6E8B3D), kWood, 0},
                               {Hex(0xC9A44C), Hex(0x6B4A2A), 1},
                               {Hex(0x4F7FA8), kWoodLight, 2},
                               {Hex(0xA8432F), Hex(0x5A3A22), 3},
                               {Hex(0xE0E0D0), Hex(0x3A3A3A), 4}};
  struct Kind {
    const char* prefix;
    const char* whole;
    void (*draw)(Canvas&, const Variant&);
    std::array<const char*, 5> models;
  };
  const Kind kinds[] = {
      {"SMG", "Icon_SMG", DrawSmg, {"Brenner", "Falconet", "Harrier", "Kestrel", "Wolfhound"}},
      {"SG",
       "Icon_ShotGun",
       DrawShotgun,
       {"Bulldog", "Hedgerow", "Ironside", "Thunderer", "Trench"}},
      {"SR", "Icon_Sniper", DrawSniper, {"Eagle", "Farsight", "Ghillie", "Longshot", "Marksman"}},
      {"MG",
       "Icon_MachineGun",
       DrawMachineGun,
       {"Anvil", "Grinder", "Hammer", "Rattler", "Stormwall"}},
  };
  for (const Kind& k : kinds) {
    for (int i = 0; i < 5; ++i) {
      Canvas cv(256, 128);
      k.draw(cv, variants[i]);
      ok &=
          weapons.Add(std::string("Icon_") + k.prefix + "_" + k.models[static_cast<size_t>(i)], cv);
    }
    Canvas cv(256, 128);
    k.draw(cv, variants[0]);
    ok &= weapons.Add(k.whole, cv);
  }
  {
    Canvas cv(256, 128);
    DrawRocket(cv, variants[0]);
    ok &= weapons.Add("Icon_Rocket", cv);
  }
  ok &= weapons.Save();

  // Rewards, each key's picture; the crates shut and open.
  Atlas rewards(content, "Reward_Icon");
  const std::pair<const char*, void (*)(Canvas&)> simple[] = {
      {"Icon_Cash", DrawCash},          {"Icon_Gold", DrawGold},     {"Icon_Metal", DrawMetal},
      {"Icon_Grenade", DrawGrenade},    {"Icon_MedKit", DrawMedKit}, {"Icon_Key", DrawKey},
      {"Icon_Weapon", DrawWeaponReward}};
  for (const auto& [name, draw] : simple) {
    Canvas cv(128, 128);
    draw(cv);
    if (std::string(name) == "Icon_Grenade") Punch(cv, 44, 30, 8.5);
    if (std::string(name) == "Icon_Key") Punch(cv, 40, 44, 10.5);
    ok &= rewards.Add(name, cv);
  }
  const char* crates[3] = {"SmallCrate", "MediumCrate", "LargeCrate"};
  for (int s = 0; s < 3; ++s)
    for (int open = 0; open < 2; ++open) {
      Canvas cv(128, 128);
      DrawCrate(cv, s, open != 0);
      ok &= rewards.Add(std::string("Icon_") + crates[s] + (open ? "_Open" : ""), cv);
    }
  ok &= rewards.Save();

  // Interface pieces, sliced by their borders.
  Atlas ui(content, "UI_Common");
  const std::pair<const char*, Color> buttons[] = {{"Button_Green", Hex(0x4C9E40)},
                                                   {"Button_Orange", Hex(0xD08A1E)},
                                                   {"Button_Red", Hex(0xB23A2A)},
                                                   {"Button_Grey", Hex(0x6A7262)}};
  for (const auto& [name, c] : buttons) {
    Canvas cv(96, 96);
    DrawButton(cv, c);
    ok &= ui.Add(name, cv, 32);
  }
  {
    Canvas cv(128, 128);
    DrawPanel(cv);
    ok &= ui.Add("Panel", cv, 40);
  }
  const std::pair<const char*, Color> bars[] = {
      {"Bar_Back", Hex(0x121810)}, {"Bar_Health", Hex(0xD9433A)}, {"Bar_Progress", Hex(0xF2A83A)}};
  for (const auto& [name, c] : bars) {
    Canvas cv(64, 32);
    DrawBar(cv, c);
    ok &= ui.Add(name, cv, 15);
  }
  ok &= ui.Save();

  Atlas fx(content, "Fx");
  const std::pair<const char*, void (*)(Canvas&)> effects[] = {{"SoftGlow", DrawSoftGlow},
                                                               {"MuzzleFlash", DrawMuzzleFlash},
                                                               {"Spark", DrawSpark},
                                                               {"Smoke", DrawSmoke}};
  for (const auto& [name, draw] : effects) {
    Canvas cv(64, 64);
    draw(cv);
    ok &= fx.Add(name, cv);
  }
  ok &= fx.Save();

  // The world map's regions, in campaign order.
  Atlas map(content, "World_Map");
  const std::pair<const char*, void (*)(Canvas&)> regions[] = {
      {"Region_1", DrawRegionBeach},  {"Region_2", DrawRegionBocage},
      {"Region_3", DrawRegionTown},   {"Region_4", DrawRegionRiver},
      {"Region_5", DrawRegionForest}, {"Region_6", DrawRegionCrossroads}};
  for (const auto& [name, draw] : regions) {
    Canvas cv(480, 200);
    draw(cv);
    ok &= map.Add(name, cv);
  }
  ok &= map.Save();

  // Pictures drawn on the scene's shapes rather than in the interface: no atlas.
  Atlas vehicle(content, "Vehicle");
  {
    Canvas cv(64, 64);
    DrawTrack(cv);
    ok &= vehicle.Add("Track", cv);
  }

  std::printf(
      "artgen: %d pictures written under %s\n",
      weapons.count() + rewards.count() + ui.count() + fx.count() + map.count() + vehicle.count(),
      (content / "Art").c_str());
  return ok ? 0 : 1;
}
