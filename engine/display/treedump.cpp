/*
 * Walks the tree depth first and writes one line an object, parents before their children and
 * siblings in the order of children(), indented two spaces a level.
 */
#include "engine/display/treedump.h"

#include <cmath>
#include <cstdio>

#include "engine/display/group.h"

namespace engine {
namespace {

// Rounds before printing: -0.004 becomes -0, which the comparison then turns into 0.
std::string number(double v) {
  double r = std::round(v * 100) / 100;
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", r);
  return buf;
}

void dumpOne(const DisplayObject& o, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += o.typeName();
  if (!o.name.empty()) out += " \"" + o.name + "\"";
  out += " x=" + number(o.x) + " y=" + number(o.y);
  out += " w=" + number(o.width()) + " h=" + number(o.height());
  // Rotation and scale appear only when they differ from 0 and 1, so an unturned, unscaled object
  // has a shorter line.
  if (o.rotation != 0) out += " rot=" + number(o.rotation);
  if (o.xScale != 1 || o.yScale != 1) out += " scale=" + number(o.xScale) + "," + number(o.yScale);
  out += " alpha=" + number(o.alpha);
  out += o.isVisible ? " visible" : " hidden";
  out += '\n';
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    for (const auto& c : g->children()) dumpOne(*c, depth + 1, out);
  }
}

}  // namespace

std::string dumpTree(const DisplayObject& root) {
  std::string out;
  dumpOne(root, 0, out);
  return out;
}

}  // namespace engine
