// Image-pattern fills: the fill cut into tile pieces whose uvs stay in
// their tile, and the picture repeated, turned and shifted on screen.
#include "engine/display/paint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "rig.h"

namespace engine {
namespace {

using testing::Pixels;
using testing::shoot;

const std::string kQuads = ZENDRA_FIXTURES_DIR "/compositing/quads.png";

double meshArea(const Mesh& m) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Point a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos, c = m.vertices[m.indices[i + 2]].pos;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(PatternMeshTest, PiecesCoverTheShapeOnceWithUvsInsideTheirTile) {
  struct Case {
    const char* what;
    ImagePattern pattern;
    std::size_t minTiles;
  };
  const Case cases[] = {
      {"one tile", {kQuads}, 1},
      {"halved: four tiles", {kQuads, 0.5, 0.5}, 4},
      {"quartered and turned", {kQuads, 0.25, 0.25, 45}, 16},
      {"shifted by a third", {kQuads, 1, 1, 0, 1.0 / 3, 0.25}, 4},
      {"mirrored", {kQuads, -0.5, 0.5}, 4},
  };
  const std::vector<Point> square{{-40, -20}, {-40, 20}, {40, 20}, {40, -20}};
  const std::vector<int> fan{0, 1, 2, 0, 2, 3};
  Bounds box = Bounds::of(-40, -20, 80, 40);
  for (const auto& c : cases) {
    Mesh m = patternMesh(square, fan, box, c.pattern, {1, 0, 0, 1});
    EXPECT_NEAR(meshArea(m), 80 * 40, 1e-6) << c.what;
    EXPECT_GE(m.indices.size() / 6, c.minTiles) << c.what;
    Matrix toTile = patternToLocal(c.pattern, box).inverse();
    // Each piece lies in one tile: its uvs are its tile-space position
    // less the same whole numbers at every corner.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Point cell[3];
      for (int k = 0; k < 3; ++k) {
        const Vertex& v = m.vertices[m.indices[i + k]];
        ASSERT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << c.what;
        EXPECT_TRUE(box.contains({std::round(v.pos.x * 1e6) / 1e6, std::round(v.pos.y * 1e6) / 1e6})) << c.what;
        Point q = toTile.apply(v.pos);
        cell[k] = {q.x - v.uv.x, q.y - v.uv.y};
        EXPECT_NEAR(cell[k].x, std::round(cell[k].x), 1e-6) << c.what;
      }
      EXPECT_NEAR(cell[0].x, cell[1].x, 1e-6) << c.what;
      EXPECT_NEAR(cell[0].y, cell[2].y, 1e-6) << c.what;
    }
  }
}

TEST(PatternMeshTest, APatternTooFineForItsShapeIsNotDrawn) {
  LogCapture log;
  const std::vector<Point> square{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  Mesh m = patternMesh(square, {0, 1, 2, 0, 2, 3}, Bounds::of(0, 0, 100, 100), {kQuads, 0.001, 0.001}, {}, 1000);
  EXPECT_TRUE(m.empty());
  EXPECT_TRUE(log.contains("[Pattern]")) << log.text();
  // A tile of no size shows nothing, quietly.
  EXPECT_TRUE(patternMesh(square, {0, 1, 2}, Bounds::of(0, 0, 100, 100), {kQuads, 0, 1}, {}).empty());
}

TEST(PatternPropertyTest, PatternPlacementIsAnimatableByName) {
  Rect r(0, 0, 10, 10);
  double v = 0;
  EXPECT_FALSE(r.setProperty("fill.scaleX", 2));  // no pattern yet
  r.setFillPattern(ImagePattern{kQuads});
  for (const char* name : {"fill.scaleX", "fill.scaleY", "fill.rotation", "fill.x", "fill.y"}) {
    ASSERT_TRUE(r.setProperty(name, 0.25)) << name;
    ASSERT_TRUE(r.getProperty(name, v)) << name;
    EXPECT_EQ(v, 0.25) << name;
  }
  ASSERT_TRUE(r.getProperty("fill.r", v));  // the tint is still the fill colour
  EXPECT_EQ(v, 1);
}

class PatternDrawTest : public testing::CompositingRender {
 protected:
  // Letters of the 4 x 4 grid of 20-pixel cells over an 80 x 80 square
  // centred on (160, 120): R, G, B, Y for the tile's quarters, '?' else.
  std::string grid(const ImagePattern& pattern, const char* name) {
    auto s = stage();
    auto square = make<Rect>(s.get(), 160, 120, 80, 80);
    square->setFillPattern(pattern);
    Pixels px = shoot(renderer(), *s, name);
    if (!px.ok()) return "no picture";
    std::string out;
    for (int row = 0; row < 4; ++row) {
      if (row) out += '/';
      for (int col = 0; col < 4; ++col) {
        auto p = px.at(130 + col * 20, 90 + row * 20);
        out += p.near(255, 0, 0, 40) ? 'R' : p.near(0, 255, 0, 40) ? 'G' : p.near(0, 0, 255, 40) ? 'B'
             : p.near(255, 255, 0, 40) ? 'Y' : '?';
      }
    }
    return out;
  }
};

TEST_F(PatternDrawTest, ThePictureRepeatsTurnsAndShifts) {
  struct Case {
    const char* what;
    ImagePattern pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"stretched once", {kQuads}, "RRGG/RRGG/BBYY/BBYY"},
      // Halved, the tile is centred on the square: quarters repeat
      // every 40 pixels, the first tile from -20 to 20.
      {"halved", {kQuads, 0.5, 0.5}, "YBYB/GRGR/YBYB/GRGR"},
      {"halved, shifted half a tile", {kQuads, 0.5, 0.5, 0, 0.5, 0.5}, "RGRG/BYBY/RGRG/BYBY"},
      {"turned clockwise", {kQuads, 1, 1, 90}, "BBRR/BBRR/YYGG/YYGG"},
  };
  for (const auto& c : cases) EXPECT_EQ(grid(c.pattern, c.what), c.expected) << c.what;
}

TEST_F(PatternDrawTest, TilesMeetWithoutGapsAndOnlyInsideTheShape) {
  auto s = stage();
  box(s.get(), 0, 0, 320, 240, {0, 0, 0, 1});
  auto tri = make<Polygon>(s.get(), 160, 120, std::vector<double>{0, 0, 120, 0, 0, 120});
  tri->setFillPattern(ImagePattern{kQuads, 0.1, 0.1, 17});
  Pixels px = shoot(renderer(), *s, "patterngaps");
  ASSERT_TRUE(px.ok());
  // The triangle's box runs from (100, 60) to (220, 180); its right angle
  // at the upper left.
  int holes = 0;
  for (int y = 62; y < 178; ++y) {
    for (int x = 102; x < 218 - (y - 60); ++x) {
      auto p = px.at(x, y);
      if (p.r + p.g + p.b < 60) ++holes;
    }
  }
  EXPECT_EQ(holes, 0);
  EXPECT_TRUE(px.at(210, 170).near(0, 0, 0)) << px.at(210, 170);  // beyond the hypotenuse
}

}  // namespace
}  // namespace engine
