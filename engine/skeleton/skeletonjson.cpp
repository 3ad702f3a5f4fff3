/*
 * Builds a SkeletonData from skeleton JSON and a texture atlas, turning bone, slot and event names
 * into indices. Reader::read goes through the document in order of dependency (header, pages,
 * bones, slots, skins, events, animations), since later parts look up what earlier ones stored.
 * Small helpers fetch typed values, treat a missing key and a JSON null alike, and call fail on a
 * wrong type. A failure ends the whole parse: parseSkeletonJson logs it and returns nullptr, so a
 * caller gets complete data or none.
 */
#include "engine/skeleton/skeletonjson.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/io/jsonfile.h"
#include "engine/core/numbers.h"
#include "engine/io/imagesize.h"
#include "engine/skeleton/textfile.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* kTag = "Skeleton";

// Derives from std::runtime_error so that the one handler in parseSkeletonJson takes it together
// with errors thrown by the JSON library.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message) { throw FormatError(message); }

// find on a value that is not an object returns end(), so a stray list or number in place of an
// object also yields the fallback.
double num(const json& j, const char* key, double fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_number()) fail(std::string("'") + key + "' is not a number");
  return it->get<double>();
}

std::string str(const json& j, const char* key, const std::string& fallback = "") {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_string()) fail(std::string("'") + key + "' is not text");
  return it->get<std::string>();
}

Color color(const json& j, const char* key, Color fallback = {}) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_string()) fail(std::string("'") + key + "' is not a colour");
  std::string text = it->get<std::string>();
  // A sentinel with negative channels lets failed text be told from a real colour.
  const Color bad{-1, -1, -1, -1};
  Color c = Color::fromHex(text, bad);
  if (c == bad) fail("bad colour " + text);
  return c;
}

// Gives a missing key as a shared static null, so callers can hold the result by reference and
// test it with is_null. Otherwise the reference points into j, which must outlive it.
const json& member(const json& j, const char* key) {
  static const json none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// Members of an object, or nothing for a missing one.
template <class Fn>
void eachMember(const json& j, const char* what, Fn&& fn) {
  if (j.is_null()) return;
  if (!j.is_object()) fail(std::string(what) + " is not an object");
  // nlohmann::json keeps object members sorted by key, so the calls come in name order, not file
  // order. Animations and events are therefore stored sorted by name.
  for (auto it = j.begin(); it != j.end(); ++it) fn(it.key(), it.value());
}

// List counterpart of eachMember: null counts as an empty list, another type ends the parse.
template <class Fn>
void eachItem(const json& j, const char* what, Fn&& fn) {
  if (j.is_null()) return;
  if (!j.is_array()) fail(std::string(what) + " is not a list");
  for (const json& item : j) fn(item);
}

std::vector<double> numbers(const json& j, const char* what) {
  std::vector<double> out;
  eachItem(j, what, [&](const json& v) {
    if (!v.is_number()) fail(std::string(what) + " holds a value that is not a number");
    out.push_back(v.get<double>());
  });
  return out;
}

// An unknown mode is warned about and read as normal, so the skeleton still loads.
BoneInherit inheritFromName(const std::string& name) {
  if (name.empty() || name == "normal") return BoneInherit::Normal;
  if (name == "onlyTranslation") return BoneInherit::OnlyTranslation;
  if (name == "noRotationOrReflection") return BoneInherit::NoRotationOrReflection;
  if (name == "noScale") return BoneInherit::NoScale;
  if (name == "noScaleOrReflection") return BoneInherit::NoScaleOrReflection;
  log::warning(kTag, "unknown transform mode " + name + ", using normal");
  return BoneInherit::Normal;
}

// Unlike inheritFromName, an unknown name becomes Normal without a warning.
SlotBlend blendFromName(const std::string& name) {
  if (name == "additive") return SlotBlend::Additive;
  if (name == "multiply") return SlotBlend::Multiply;
  if (name == "screen") return SlotBlend::Screen;
  return SlotBlend::Normal;
}

// Pulls a key's values out of its JSON.
using ValueReader = std::function<void(const json& key, double* out)>;

// A linked mesh noted by readAttachment and completed by resolveLink. It holds the skin's index
// because data_->skins may reallocate as skins are added, which would leave a pointer dangling.
struct PendingLink {
  std::size_t skin;
  int slot;
  std::string name, parent, parentSkin;
};

// Holds the state of one parse. Use one Reader per document, since read does not empty links_. The
// atlas is kept by reference and must outlive read; the result has its own copy of the pages.
class Reader {
 public:
  Reader(const Atlas& atlas, std::string imagesPath) : atlas_(atlas), imagesPath_(std::move(imagesPath)) {}

  std::shared_ptr<SkeletonData> read(const json& root) {
    if (!root.is_object()) fail("the file is not a JSON object");
    data_ = std::make_shared<SkeletonData>();
    // The header comes first because v4_ decides how readKeys and readCurve take their numbers.
    // Pages must be complete before skins, as setRegion returns references into data_->pages.
    readHeader(member(root, "skeleton"), root);
    readPages();
    readBones(member(root, "bones"));
    readSlots(member(root, "slots"));
    readSkins(member(root, "skins"));
    readEvents(member(root, "events"));
    eachMember(member(root, "animations"), "animations",
               [&](const std::string& name, const json& a) { readAnimation(name, a); });
    return data_;
  }

 private:
  void readHeader(const json& s, const json& root) {
    if (s.is_object()) {
      data_->version = str(s, "spine");
      data_->x = num(s, "x", 0);
      data_->y = num(s, "y", 0);
      data_->width = num(s, "width", 0);
      data_->height = num(s, "height", 0);
      data_->images = str(s, "images");
    }
    // 4.x writes absolute Bezier handles and skins as a list.
    if (!data_->version.empty()) {
      // atoi stops at the first dot, so "3.8.99" gives 3 and "4.1.20" gives 4. Text that does not
      // start with a number gives 0 and is read as 3.x.
      v4_ = std::atoi(data_->version.c_str()) >= 4;
    } else {
      v4_ = member(root, "skins").is_array();
    }
  }

  void readPages() {
    // Each page is copied, so a size filled in from the image leaves the caller's atlas unchanged.
    // The order is kept, which lets a region's page index address data_->pages.
    for (AtlasPage page : atlas_.pages) {
      if (page.width <= 0 || page.height <= 0) {
        auto size = readImageSize(imagesPath_ + page.name);
        if (!size) fail("the atlas gives no size for page " + page.name + " and its image cannot be read");
        page.width = size->width;
        page.height = size->height;
      }
      data_->pages.push_back(page);
    }
  }

  void readBones(const json& bones) {
    if (!bones.is_array() || bones.empty()) fail("no bones");
    for (const json& b : bones) {
      BoneData bd;
      bd.name = str(b, "name");
      if (bd.name.empty()) fail("a bone without a name");
      std::string parent = str(b, "parent");
      if (!parent.empty()) {
        // Only bones already pushed can be found, so a parent must be listed before its children
        // and has a lower index. This also rules out cycles.
        bd.parent = data_->findBone(parent);
        if (bd.parent < 0) fail("bone " + bd.name + " names an unknown parent " + parent);
      }
      bd.length = num(b, "length", 0);
      bd.x = num(b, "x", 0);
      bd.y = num(b, "y", 0);
      bd.rotation = num(b, "rotation", 0);
      bd.scaleX = num(b, "scaleX", 1);
      bd.scaleY = num(b, "scaleY", 1);
      bd.shearX = num(b, "shearX", 0);
      bd.shearY = num(b, "shearY", 0);
      // "transform" wins over "inherit" when both are present. The inner call runs first, so an
      // "inherit" that is not text fails even beside a valid "transform".
      bd.inherit = inheritFromName(str(b, "transform", str(b, "inherit")));
      data_->bones.push_back(std::move(bd));
    }
  }

  void readSlots(const json& slots) {
    eachItem(slots, "slots", [&](const json& s) {
      SlotData sd;
      sd.name = str(s, "name");
      if (sd.name.empty()) fail("a slot without a name");
      std::string bone = str(s, "bone");
      // A missing "bone" gives an empty name, which matches nothing because readBones refuses
      // unnamed bones.
      sd.bone = data_->findBone(bone);
      if (sd.bone < 0) fail("slot " + sd.name + " names an unknown bone " + bone);
      sd.color = color(s, "color");
      sd.attachment = str(s, "attachment");
      sd.blend = blendFromName(str(s, "blend"));
      data_->slots.push_back(std::move(sd));
    });
  }

  int slotIndex(const std::string& name) const {
    int i = data_->findSlot(name);
    if (i < 0) fail("skin names an unknown slot " + name);
    return i;
  }

  void readSkins(const json& skins) {
    // The default skin takes index 0 before the file's skins are read, so it exists even if the
    // file has none, and an entry called "default" fills it instead of adding a second.
    data_->skins.push_back(Skin{"default", {}});
    auto skinNamed = [&](const std::string& name) -> std::size_t {
      if (name == "default") return 0;
      data_->skins.push_back(Skin{name, {}});
      return data_->skins.size() - 1;
    };
    // A list entry keeps its slots under "attachments"; in the object form the skin's value is
    // itself the map of slots.
    if (skins.is_array()) {
      for (const json& s : skins) readSkin(skinNamed(str(s, "name")), member(s, "attachments"));
    } else {
      eachMember(skins, "skins", [&](const std::string& name, const json& s) { readSkin(skinNamed(name), s); });
    }
    // Links wait until here because a parent may sit in a skin read after the mesh that links to
    // it.
    for (const PendingLink& link : links_) resolveLink(link);
  }

  void readSkin(std::size_t skin, const json& slots) {
    eachMember(slots, "skin", [&](const std::string& slotName, const json& atts) {
      int slot = slotIndex(slotName);
      eachMember(atts, "attachments", [&](const std::string& key, const json& a) { readAttachment(skin, slot, key, a); });
    });
  }

  const AtlasRegion& region(const std::string& path) const {
    const AtlasRegion* r = atlas_.findRegion(path);
    if (!r) fail("the atlas has no region " + path);
    return *r;
  }

  // The skin finds an attachment by its key; the name defaults to the key and the path to the
  // name. Key "head" with name "head-a" and no path looks for region "head-a" but is still stored
  // under "head".
  void readAttachment(std::size_t skin, int slot, const std::string& key, const json& a) {
    std::string type = str(a, "type", "region");
    Attachment att;
    att.name = str(a, "name", key);
    att.path = str(a, "path", att.name);
    att.color = color(a, "color");
    if (type == "region") {
      readRegion(att, a);
    } else if (type == "mesh") {
      readMesh(att, a);
    } else if (type == "linkedmesh") {
      // A placeholder with name, path, colour and page goes into the skin now, and resolveLink
      // adds the geometry. Its region is looked up at once, so a missing one fails here.
      links_.push_back({skin, slot, key, str(a, "parent"), str(a, "skin", "default")});
      setRegion(att, region(att.path));
    } else {
      return;  // bounding boxes, paths, points and clipping draw nothing here
    }
    data_->skins[skin].attachments[{slot, key}] = std::move(att);
  }

  // Returns the page from data_ and not from the atlas, because only that copy is sure to have its
  // size filled in.
  const AtlasPage& setRegion(Attachment& att, const AtlasRegion& r) const {
    att.page = r.page;
    return data_->pages[static_cast<std::size_t>(r.page)];
  }

  void readRegion(Attachment& att, const json& a) const {
    const AtlasRegion& r = region(att.path);
    const AtlasPage& page = setRegion(att, r);
    double w = num(a, "width", r.originalWidth), h = num(a, "height", r.originalHeight);
    double sx = num(a, "scaleX", 1), sy = num(a, "scaleY", 1);
    // The packed part inside the original image's box, centred on (x, y).
    double ux = r.originalWidth > 0 ? w / r.originalWidth * sx : 0;
    // A zero original size gives a factor of 0, so the quad collapses instead of dividing by zero.
    double uy = r.originalHeight > 0 ? h / r.originalHeight * sy : 0;
    // Example: an 80 by 40 packed part at offset (10, 5) in a 100 by 50 original, drawn 200 by 100
    // at scale 1. ux and uy are 2, so left is -100 + 20 = -80, bottom is -50 + 10 = -40, right is
    // 80 and top is 40.
    double left = -w / 2 * sx + r.offsetX * ux, bottom = -h / 2 * sy + r.offsetY * uy;
    double right = left + r.width * ux, top = bottom + r.height * uy;
    Matrix place = Matrix::translate(num(a, "x", 0), num(a, "y", 0)) * Matrix::rotateDegrees(num(a, "rotation", 0));
    // The corners go round the quad, and each must match the packed fraction of the same index. y
    // points up here while v counts down from the top, hence v = 1 for the bottom corners.
    const Point corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    const Point packed[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      att.corners[i] = place.apply(corners[i]);
      att.cornerUVs[i] = atlasPackedUV(r, page, packed[i].x, packed[i].y);
    }
  }

  // The uv list fixes the vertex count (8 numbers mean 4 vertices), so it is read before the
  // triangles and vertices that are checked against it. The uvs are stored already mapped to the
  // page, which is why resolveLink has to undo that mapping.
  void readMesh(Attachment& att, const json& a) const {
    att.type = AttachmentType::Mesh;
    const AtlasRegion& r = region(att.path);
    const AtlasPage& page = setRegion(att, r);
    std::vector<double> uvs = numbers(member(a, "uvs"), "uvs");
    if (uvs.empty() || uvs.size() % 2 != 0) fail("mesh " + att.name + " has no even list of uvs");
    std::size_t count = uvs.size() / 2;
    for (std::size_t i = 0; i < count; ++i) att.uvs.push_back(atlasUV(r, page, uvs[2 * i], uvs[2 * i + 1]));
    for (double t : numbers(member(a, "triangles"), "triangles")) {
      // Indices arrive as doubles, so range and wholeness are tested before the cast: 2.5 is
      // refused, and so is 4 in a mesh of 4 vertices.
      if (t < 0 || t >= static_cast<double>(count) || t != std::floor(t)) fail("mesh " + att.name + " has a bad triangle");
      att.triangles.push_back(static_cast<int>(t));
    }
    if (att.triangles.size() % 3 != 0) fail("mesh " + att.name + " has a partial triangle");
    att.hullLength = clampToInt(num(a, "hull", 0));
    readMeshVertices(att, numbers(member(a, "vertices"), "vertices"), count);
  }

  // Unweighted: x, y per vertex. Weighted: per vertex a bone count, then
  // bone index, x, y and weight for each bone.
  void readMeshVertices(Attachment& att, const std::vector<double>& v, std::size_t count) const {
    // Size alone tells the layouts apart. A weighted vertex takes at least 5 numbers (count, bone,
    // x, y, weight), so for 4 vertices 8 numbers are unweighted and a weighted list has 20 or
    // more.
    if (v.size() == 2 * count) {
      for (std::size_t i = 0; i < count; ++i) att.local.push_back({v[2 * i], v[2 * i + 1]});
      return;
    }
    std::size_t at = 0;
    for (std::size_t vertex = 0; vertex < count; ++vertex) {
      if (at >= v.size()) fail("mesh " + att.name + " has too few vertices");
      int bones = static_cast<int>(v[at++]);
      // at already stands past the bone count, so 4 numbers per bone must fit in what is left
      // before the loop below reads them.
      if (bones < 1 || at + 4 * static_cast<std::size_t>(bones) > v.size()) fail("mesh " + att.name + " has bad weights");
      // One start per vertex plus a closing entry after the loop: the weights of vertex i run from
      // weightStart[i] up to weightStart[i + 1]. Bone counts 1 and 2 give 0, 1, 3.
      att.weightStart.push_back(static_cast<int>(att.weights.size()));
      for (int b = 0; b < bones; ++b, at += 4) {
        int bone = static_cast<int>(v[at]);
        if (bone < 0 || bone >= static_cast<int>(data_->bones.size())) fail("mesh " + att.name + " weighs an unknown bone");
        att.weights.push_back({bone, v[at + 1], v[at + 2], v[at + 3]});
      }
    }
    if (at != v.size()) fail("mesh " + att.name + " has vertices that match neither layout");
    att.weightStart.push_back(static_cast<int>(att.weights.size()));
  }

  // A linked mesh shares its parent's geometry and has a region of its own.
  void resolveLink(const PendingLink& link) {
    const Skin* parentSkin = data_->findSkin(link.parentSkin);
    // The parent is sought in the link's own slot, in the skin it names or else the default one.
    // An unknown skin, a missing parent and a parent that is no mesh share one error.
    const Attachment* parent = parentSkin ? parentSkin->find(link.slot, link.parent) : nullptr;
    if (!parent || parent->type != AttachmentType::Mesh) fail("linked mesh " + link.name + " has no parent mesh " + link.parent);
    Attachment& att = data_->skins[link.skin].attachments[{link.slot, link.name}];
    // Copies the whole parent, then puts back the link's own name, path, colour and page. att is
    // replaced last because its path is still needed below.
    Attachment linked = *parent;
    linked.name = att.name;
    linked.path = att.path;
    linked.color = att.color;
    const AtlasRegion& own = region(att.path);
    const AtlasRegion& shared = region(parent->path);
    const AtlasPage& page = setRegion(linked, own);
    const AtlasPage& parentPage = data_->pages[static_cast<std::size_t>(shared.page)];
    // Map the parent's page coordinates back to fractions of its region,
    // then onto this region.
    for (Point& uv : linked.uvs) uv = remapUV(uv, shared, parentPage, own, page);
    att = std::move(linked);
  }

  static Point remapUV(Point uv, const AtlasRegion& from, const AtlasPage& fromPage, const AtlasRegion& to,
                       const AtlasPage& toPage) {
    // Solve atlasUV(from, s, t) = uv by its affine form.
    Point o = atlasUV(from, fromPage, 0, 0), ex = atlasUV(from, fromPage, 1, 0), ey = atlasUV(from, fromPage, 0, 1);
    // m takes (s, t) to page coordinates: its columns are the steps of s and t, its offset the
    // region's origin. With origin (0.5, 0) and a span of 0.25 by 0.5, uv (0.625, 0.25) goes back
    // to (0.5, 0.5).
    Matrix m{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
    Point st = m.inverse().apply(uv);
    return atlasUV(to, toPage, st.x, st.y);
  }

  // These values are defaults: readEventKeys falls back on them for what a key leaves out.
  void readEvents(const json& events) {
    eachMember(events, "events", [&](const std::string& name, const json& e) {
      EventData ed;
      ed.name = name;
      ed.intValue = clampToInt(num(e, "int", 0));
      ed.floatValue = num(e, "float", 0);
      ed.stringValue = str(e, "string");
      data_->events.push_back(std::move(ed));
    });
  }

  // Reads keys, then the curve of each key towards the next. 3.x handles
  // are fractions of the segment; 4.x handles are absolute.
  void readKeys(const json& keys, const std::string& what, KeyedValues& out, const ValueReader& values,
                bool unwrapAngles = false) const {
    if (!keys.is_array()) fail(what + " is not a list of keys");
    const int n = out.stride();
    std::vector<double> v(static_cast<std::size_t>(n));
    for (const json& k : keys) {
      double t = num(k, "time", 0);
      // Equal times pass; only a step back is refused. A key without a time counts as 0, so it
      // fails after a key with a positive time.
      if (!out.empty() && t < out.lastTime()) fail(what + " has keys out of time order");
      values(k, v.data());
      // Moves the angle by whole turns to within 180 degrees of the previous unwrapped key. After
      // 170, a key of -170 becomes 190, as remainder(-340, 360) is 20; left alone, the bone would
      // turn 340 degrees the other way.
      if (unwrapAngles && !out.empty()) {
        double prev = out.value(out.size() - 1, 0);
        v[0] = prev + std::remainder(v[0] - prev, 360.0);
      }
      out.addKey(t, v.data());
    }
    // Curves need a second pass because readCurve uses the next key's time and its unwrapped
    // value. The last key starts no segment, so its curve is ignored.
    for (int i = 0; i + 1 < out.size(); ++i) readCurve(keys[static_cast<std::size_t>(i)], i, out, what);
  }

  void readCurve(const json& key, int i, KeyedValues& out, const std::string& what) const {
    const json& c = member(key, "curve");
    if (c.is_null()) return;
    if (c.is_string()) {
      std::string s = c.get<std::string>();
      if (s == "stepped") out.setCurve(i, CurveKind::Stepped);
      else if (s != "linear") fail(what + " has an unknown curve " + s);
      return;
    }
    std::vector<double> raw;
    if (c.is_number()) {
      // A lone number is the first of four handle numbers; the others stand beside it in the key
      // as c2, c3 and c4.
      raw = {c.get<double>(), num(key, "c2", 0), num(key, "c3", 1), num(key, "c4", 1)};
    } else {
      raw = numbers(c, "curve");
    }
    const int n = out.stride();
    if (raw.size() < 4) fail(what + " has a curve with too few numbers");
    std::vector<double> handles(4 * static_cast<std::size_t>(n));
    // With two values and 8 numbers, the second value takes numbers 4 to 7; with only 4 numbers,
    // both take 0 to 3.
    for (int v = 0; v < n; ++v) {
      // One handle set per value; a shorter list repeats its first set.
      std::size_t src = raw.size() >= 4 * static_cast<std::size_t>(n) ? 4 * static_cast<std::size_t>(v) : 0;
      double* h = &handles[4 * static_cast<std::size_t>(v)];
      for (int j = 0; j < 4; ++j) h[j] = raw[src + static_cast<std::size_t>(j)];
      // Turns fractions into absolute times and values, so both layouts are stored alike. The lone
      // number form counts as fractions even in 4.x. For times 1 to 3 and values 10 to 20, handles
      // 0.25, 0, 0.75, 1 become 1.5, 10, 2.5, 20.
      if (!v4_ || c.is_number()) {
        double t0 = out.time(i), t1 = out.time(i + 1);
        double v0 = out.value(i, v), v1 = out.value(i + 1, v);
        h[0] = t0 + h[0] * (t1 - t0);
        h[1] = v0 + h[1] * (v1 - v0);
        h[2] = t0 + h[2] * (t1 - t0);
        h[3] = v0 + h[3] * (v1 - v0);
      }
    }
    out.setCurve(i, CurveKind::Bezier, handles.data());
  }

  // The type name picks the properties and the fallback, which is 1 for scales and 0 otherwise, as
  // in readBones. An unsupported type is dropped with a warning, so the rest of the animation
  // still loads.
  void readBoneTimeline(Animation& anim, int bone, const std::string& type, const json& keys) {
    BoneTimeline tl;
    tl.bone = bone;
    auto pair = [&](BoneProperty px, BoneProperty py, double fallback) {
      tl.properties = {px, py};
      tl.keys = KeyedValues(2);
      readKeys(keys, type, tl.keys, [&](const json& k, double* out) {
        out[0] = num(k, "x", fallback);
        out[1] = num(k, "y", fallback);
      });
    };
    auto single = [&](BoneProperty p, double fallback) {
      tl.properties = {p};
      tl.keys = KeyedValues(1);
      bool angle = p == BoneProperty::Rotate;
      // "value" wins over "angle". Only 3.x rotation is unwrapped; 4.x angles are kept as written.
      readKeys(
          keys, type, tl.keys,
          [&](const json& k, double* out) { out[0] = num(k, "value", num(k, "angle", fallback)); },
          angle && !v4_);
    };
    if (type == "rotate") single(BoneProperty::Rotate, 0);
    else if (type == "translate") pair(BoneProperty::X, BoneProperty::Y, 0);
    else if (type == "scale") pair(BoneProperty::ScaleX, BoneProperty::ScaleY, 1);
    else if (type == "shear") pair(BoneProperty::ShearX, BoneProperty::ShearY, 0);
    else if (type == "translatex") single(BoneProperty::X, 0);
    else if (type == "translatey") single(BoneProperty::Y, 0);
    else if (type == "scalex") single(BoneProperty::ScaleX, 1);
    else if (type == "scaley") single(BoneProperty::ScaleY, 1);
    else if (type == "shearx") single(BoneProperty::ShearX, 0);
    else if (type == "sheary") single(BoneProperty::ShearY, 0);
    else {
      log::warning(kTag, "animation " + anim.name + ": bone timeline " + type + " is not supported");
      return;
    }
    anim.bones.push_back(std::move(tl));
  }

  // channels says which of r, g, b, a (0 to 3) the keys drive, and the stride of the keys equals
  // its length. So "rgb" leaves alpha out, and "alpha" holds channel 3 alone.
  void readColorTimeline(Animation& anim, int slot, const std::string& type, const json& keys) {
    ColorTimeline tl;
    tl.slot = slot;
    if (type == "alpha") {
      tl.channels = {3};
      tl.keys = KeyedValues(1);
      readKeys(keys, type, tl.keys, [&](const json& k, double* out) { out[0] = num(k, "value", 1); });
    } else {
      tl.channels = type == "rgb" ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1, 2, 3};
      tl.keys = KeyedValues(static_cast<int>(tl.channels.size()));
      readKeys(keys, type, tl.keys, [&](const json& k, double* out) {
        Color c = color(k, "color");
        double all[4] = {c.r, c.g, c.b, c.a};
        // channels counts up from 0 in this branch, so position i and channel i agree.
        for (std::size_t i = 0; i < tl.channels.size(); ++i) out[i] = all[i];
      });
    }
    anim.colors.push_back(std::move(tl));
  }

  void readAttachmentTimeline(Animation& anim, int slot, const json& keys) {
    AttachmentTimeline tl;
    tl.slot = slot;
    eachItem(keys, "attachment keys", [&](const json& k) {
      double t = num(k, "time", 0);
      if (!tl.times.empty() && t < tl.times.back()) fail("attachment keys out of time order");
      tl.times.push_back(t);
      const json& name = member(k, "name");
      // A null or missing name becomes an empty optional, distinct from an empty string. It is
      // pushed all the same, to keep names and times in step.
      tl.names.push_back(name.is_string() ? std::optional<std::string>(name.get<std::string>()) : std::nullopt);
    });
    anim.attachments.push_back(std::move(tl));
  }

  void readSlotTimelines(Animation& anim, const json& slots) {
    eachMember(slots, "slot timelines", [&](const std::string& slotName, const json& timelines) {
      int slot = data_->findSlot(slotName);
      if (slot < 0) fail("animation " + anim.name + " names an unknown slot " + slotName);
      eachMember(timelines, "slot timelines", [&](const std::string& type, const json& keys) {
        if (type == "attachment") readAttachmentTimeline(anim, slot, keys);
        else if (type == "color" || type == "rgba" || type == "rgb" || type == "alpha") readColorTimeline(anim, slot, type, keys);
        // Dark colours (rgba2, rgb2) are not drawn here.
      });
    });
  }

  void readEventKeys(Animation& anim, const json& keys) {
    eachItem(keys, "event keys", [&](const json& k) {
      EventKey e;
      e.time = num(k, "time", 0);
      std::string name = str(k, "name");
      e.event = data_->findEvent(name);
      if (e.event < 0) fail("animation " + anim.name + " fires an unknown event " + name);
      const EventData& ed = data_->events[static_cast<std::size_t>(e.event)];
      e.intValue = clampToInt(num(k, "int", ed.intValue));
      e.floatValue = num(k, "float", ed.floatValue);
      e.stringValue = str(k, "string", ed.stringValue);
      anim.events.push_back(std::move(e));
    });
    // Event keys out of order are sorted, where the other timelines refuse them. The stable sort
    // keeps events at the same time in file order.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
  }

  // Offsets move the named slots; the others keep their order in the gaps.
  std::vector<int> drawOrderFromOffsets(const json& offsets) const {
    // Holds the slot index for each draw position. Null offsets return an empty list, while an
    // empty list of offsets gives the plain order 0, 1, 2 and so on.
    std::vector<int> order;
    if (offsets.is_null()) return order;
    const int count = static_cast<int>(data_->slots.size());
    order.assign(static_cast<std::size_t>(count), -1);
    std::vector<int> unchanged;
    int original = 0;
    eachItem(offsets, "draw order offsets", [&](const json& o) {
      int slot = data_->findSlot(str(o, "slot"));
      // An unknown slot is -1 and a repeated one lies below original, so one test catches both. It
      // also demands offsets in rising slot order.
      if (slot < original) fail("draw order offsets name an unknown or repeated slot");
      while (original < slot) unchanged.push_back(original++);
      // Clamped so that the sum cannot overflow; anything beyond the slots is refused below.
      int to = original + std::clamp(clampToInt(num(o, "offset", 0)), -count - 1, count + 1);
      if (to < 0 || to >= count || order[static_cast<std::size_t>(to)] != -1) fail("draw order offset out of range");
      order[static_cast<std::size_t>(to)] = original++;
    });
    while (original < count) unchanged.push_back(original++);
    // There are as many unchanged slots as free places, so back() has a value each time. With 4
    // slots and slot 1 moved by 2, order[3] is 1, unchanged is 0, 2, 3, and the result is 0, 2, 3,
    // 1.
    for (int i = count - 1; i >= 0; --i) {
      if (order[static_cast<std::size_t>(i)] == -1) {
        order[static_cast<std::size_t>(i)] = unchanged.back();
        unchanged.pop_back();
      }
    }
    return order;
  }

  void readDrawOrder(Animation& anim, const json& keys) {
    eachItem(keys, "draw order keys", [&](const json& k) {
      double t = num(k, "time", 0);
      if (!anim.drawOrder.empty() && t < anim.drawOrder.back().time) fail("draw order keys out of time order");
      anim.drawOrder.push_back({t, drawOrderFromOffsets(member(k, "offsets"))});
    });
  }

  void readAnimation(const std::string& name, const json& a) {
    if (!a.is_object()) fail("animation " + name + " is not an object");
    Animation anim;
    anim.name = name;
    eachMember(member(a, "bones"), "bone timelines", [&](const std::string& boneName, const json& timelines) {
      int bone = data_->findBone(boneName);
      if (bone < 0) fail("animation " + name + " names an unknown bone " + boneName);
      eachMember(timelines, "bone timelines",
                 [&](const std::string& type, const json& keys) { readBoneTimeline(anim, bone, type, keys); });
    });
    readSlotTimelines(anim, member(a, "slots"));
    readEventKeys(anim, member(a, "events"));
    // Accepts both spellings. The contains test is needed because operator[] on a const json
    // requires the key to exist.
    readDrawOrder(anim, a.contains("drawOrder") ? a["drawOrder"] : member(a, "draworder"));
    anim.finish();
    data_->animations.push_back(std::move(anim));
  }

  const Atlas& atlas_;
  std::string imagesPath_;
  std::shared_ptr<SkeletonData> data_;
  std::vector<PendingLink> links_;
  // Set by readHeader; when true, listed curve handles are absolute and rotation keys are not
  // unwrapped.
  bool v4_ = false;
};

}  // namespace

// On failure the partly built data is dropped with the Reader. source only names the skeleton in
// the log.
std::shared_ptr<const SkeletonData> parseSkeletonJson(const json& root, const Atlas& atlas,
                                                      const std::string& imagesPath, const std::string& source) {
  try {
    return Reader(atlas, imagesPath).read(root);
  } catch (const std::exception& e) {
    log::error(kTag, "malformed skeleton " + source + ": " + e.what());
  }
  return nullptr;
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& skeletonPath, const std::string& atlasPath,
                                                     const std::string& imagesPath) {
  auto atlas = loadAtlas(atlasPath);
  if (!atlas) return nullptr;
  auto text = skeletonio::readTextFile(skeletonPath);
  if (!text) {
    log::error(kTag, "cannot read skeleton " + skeletonPath);
    return nullptr;
  }
  // Text that fails the depth check is not parsed and counts as invalid JSON. With exceptions off,
  // parse returns a discarded value for bad input, so both cases meet in the test below.
  json root = jsonDepthWithin(*text) ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
  if (root.is_discarded()) {
    log::error(kTag, "malformed skeleton " + skeletonPath + ": not valid JSON");
    return nullptr;
  }
  return parseSkeletonJson(root, *atlas, imagesPath, skeletonPath);
}

}  // namespace engine
