/*
 * Works out what a COLLADA text shows and says, so that two texts can be compared without the
 * library. An Evaluator indexes the elements by id, writes the channels' samples at one time into
 * its own copies of the numbers, then places nodes and lists cameras, lights and corners in world
 * space. Placing and showing read through those same copies, so the channels have to run first, as
 * the constructor sees to. ShowsTheSame compares such worlds at several times, while
 * HoldsEverythingOf compares line by line inventories of elements and attributes, leaving out what
 * may be rewritten. Both take the original as the measure.
 */
#include "tests/support/meaning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace support {
namespace {

using Numbers = std::vector<double>;
using Vector = std::array<double, 3>;
using Matrix = std::array<double, 16>;  // Row by row, as in a file.

// Turns for the scene's root, which bring the file's up axis to Y. kTurnZUp takes (x, y, z) to (x,
// z, -y), so (0, 0, 1) becomes (0, 1, 0). kTurnXUp takes it to (-y, x, z), so (1, 0, 0) becomes
// (0, 1, 0).
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr Matrix kTurnZUp = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
constexpr Matrix kTurnXUp = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
/// The time at which no animation applies.
constexpr double kAtRest = -1e9;

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

// An absent number reads as the fallback. Text that doesn't start with a number makes std::stoul
// throw, which ends the test rather than passing a wrong value on.
size_t ToSize(const std::string& text, size_t fallback = 0) {
  return text.empty() ? fallback : std::stoul(text);
}

// Entry i lies in row i / 4 and column i % 4: entry 6 sums a[4 + k] * b[k * 4 + 2]. Applied to a
// point, the product does b first and then a.
Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix product = {};
  for (int i = 0; i < 16; ++i) {
    for (int k = 0; k < 4; ++k) product[i] += a[i / 4 * 4 + k] * b[k * 4 + i % 4];
  }
  return product;
}

// Anything but sixteen numbers gives the identity, so an absent bind_shape_matrix leaves a skin's
// shape as it is.
Matrix ToMatrix(const Numbers& numbers) {
  Matrix matrix = kIdentity;
  if (numbers.size() == 16) std::ranges::copy(numbers, matrix.begin());
  return matrix;
}

/// `w` is 1 for a point and 0 for a direction. A vector of fewer than three numbers has zeros for
/// the rest, and one of more has its first three taken.
Numbers Apply(const Matrix& m, const Numbers& v, double w) {
  const auto at = [&](size_t i) { return i < v.size() ? v[i] : 0; };
  Numbers moved;
  for (int r = 0; r < 12; r += 4) {
    moved.push_back(m[r] * at(0) + m[r + 1] * at(1) + m[r + 2] * at(2) + m[r + 3] * w);
  }
  return moved;
}

void Append(Numbers& to, const Numbers& more) { to.insert(to.end(), more.begin(), more.end()); }

double Dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector Cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The floor under the length keeps a zero vector zero, where a division by zero would give NaN.
Vector Unit(const Vector& v) {
  const double length = std::max(std::sqrt(Dot(v, v)), 1e-30);
  return {v[0] / length, v[1] / length, v[2] / length};
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Takes an axis of any length and then an angle in degrees, so v needs four numbers. With 0 0 1
// 90, c is 0 and s and t are 1, which takes the X axis to the Y axis.
Matrix Rotation(const Numbers& v) {
  const auto [x, y, z] = Unit({v[0], v[1], v[2]});
  const double c = std::cos(Radians(v[3])), s = std::sin(Radians(v[3])), t = 1 - c;
  // clang-format off
  return {t * x * x + c,     t * x * y - s * z, t * x * z + s * y, 0,
          t * x * y + s * z, t * y * y + c,     t * y * z - s * x, 0,
          t * x * z - s * y, t * y * z + s * x, t * z * z + c,     0,
          0,                 0,                 0,                 1};
  // clang-format on
}

// Takes the eye, the point looked at and the up direction, nine numbers in all. The z axis points
// from the target back to the eye, so the node's own -Z, along which Show aims cameras and lights,
// meets the target. The up direction needn't be at a right angle to the aim, since y is worked out
// anew from z and x.
Matrix LookAt(const Numbers& v) {
  const Vector z = Unit({v[0] - v[3], v[1] - v[4], v[2] - v[5]});
  const Vector x = Unit(Cross({v[6], v[7], v[8]}, z));
  const Vector y = Cross(z, x);
  return {x[0], y[0], z[0], v[0], x[1], y[1], z[1], v[1], x[2], y[2], z[2], v[2], 0, 0, 0, 1};
}

/// For axes at a right angle: points slide along the second so that the first turns by the angle.
Matrix Skew(const Numbers& v) {
  const Vector turned = Unit({v[1], v[2], v[3]}), along = Unit({v[4], v[5], v[6]});
  Matrix matrix = kIdentity;
  for (int i = 0; i < 9; ++i) {
    // Maps entry i of a 3 by 3 matrix into the 4 by 4 one: entry 5, in row 1 and column 2, lands
    // at 6. With an angle of 45, a turned axis Y and a slide along X, 1 is added in row 0 and
    // column 1, and (0, 1, 0) becomes (1, 1, 0).
    matrix[i / 3 * 4 + i % 3] += std::tan(Radians(v[0])) * along[i / 3] * turned[i % 3];
  }
  return matrix;
}

// The numbers are read by position, so v must hold as many as its kind needs. A kind that isn't
// named here is taken for a plain matrix.
Matrix TransformMatrix(std::string_view kind, const Numbers& v) {
  if (kind == "translate") return {1, 0, 0, v[0], 0, 1, 0, v[1], 0, 0, 1, v[2], 0, 0, 0, 1};
  if (kind == "scale") return {v[0], 0, 0, 0, 0, v[1], 0, 0, 0, 0, v[2], 0, 0, 0, 0, 1};
  if (kind == "rotate") return Rotation(v);
  if (kind == "lookat") return LookAt(v);
  return kind == "skew" ? Skew(v) : ToMatrix(v);
}

bool IsTransform(std::string_view name) {
  return IsOneOf(name, {"translate", "scale", "rotate", "lookat", "skew", "matrix"});
}

bool IsPrimitive(std::string_view name) {
  return IsOneOf(
      name, {"triangles", "polylist", "polygons", "lines", "linestrips", "trifans", "tristrips"});
}

// Gives a where s is 0 and d where s is 1. Sample uses it twice, on the times to find s and then
// on the values.
double Bezier(double a, double b, double c, double d, double s) {
  const double r = 1 - s;
  return r * r * r * a + 3 * r * r * s * b + 3 * r * s * s * c + s * s * s * d;
}

/// Which value of an element "", ".X", ".ANGLE", "(3)" or "(3)(0)" picks, the column coming first;
/// none for a member that the element's kind doesn't have.
std::optional<size_t> MemberIndex(const Xml& element, const std::string& member) {
  static const std::map<std::string, size_t> kMembers = {
      {"", 0},   {".X", 0}, {".Y", 1}, {".Z", 2},    {".W", 3},    {".R", 0},
      {".G", 1}, {".B", 2}, {".A", 3}, {".S", 0},    {".T", 1},    {".P", 2},
      {".Q", 3}, {".U", 0}, {".V", 1}, {".TIME", 0}, {".ANGLE", 3}};
  // A skew begins with its angle, whereas the table's 3 fits a rotate, where the angle follows the
  // axis.
  if (member == ".ANGLE" && element.name == "skew") return 0;
  if (const auto found = kMembers.find(member); found != kMembers.end()) return found->second;
  static const std::regex kIndices(R"(\((\d+)\)(?:\(([0-3])\))?)");
  std::smatch match;
  if (!std::regex_match(member, match, kIndices)) return {};
  const size_t column = ToSize(match[1]);
  if (!match[2].matched) return column;
  // The pattern limits the row to 0 to 3, and the column is checked here. For "(3)(0)" the column
  // is 3 and the row 0, which picks 0 * 4 + 3 = 3, the X of a matrix's translation.
  return column <= 3 ? std::optional(ToSize(match[2]) * 4 + column) : std::nullopt;
}

/// One file at one time.
class Evaluator {
 public:
  // The index has to be full before the first channel is animated, since Resolve and Sample look
  // elements up in it. Of elements that share an id, the first stays. At rest the channels are
  // left alone, so the numbers are those in the file and animated_ stays empty.
  Evaluator(const Xml& file, double time) : file_(file) {
    for (const Xml* element : file.All()) {
      if (element->attributes.contains("id")) by_url_.emplace("#" + (*element)["id"], element);
    }
    if (time == kAtRest) return;
    for (const Xml* channel : file.All("channel")) Animate(*channel, time);
  }

  // Meant to be called once for an Evaluator: world_ isn't cleared, and a second call would add
  // the same entries again.
  World Evaluate() {
    const std::vector<std::string> up = file_.Child("asset").Child("up_axis").Words();
    const std::string axis = up.empty() ? "Y_UP" : up[0];
    const Matrix turn = axis == "Z_UP" ? kTurnZUp : axis == "X_UP" ? kTurnXUp : kIdentity;
    for (const Xml* scene : file_.All("visual_scene")) {
      // Blends and JointMatrix search placed_ for the current scene, so places from an earlier
      // scene must not stay in it. The whole scene is placed before anything in it is shown,
      // because a skin may stand ahead of its joints.
      placed_.clear();
      Place(*scene, turn);
      for (const auto& [node, matrix] : placed_) {
        for (const Xml& child : node->children) Show(*scene, child, matrix);
      }
    }
    // These elements belong to no scene, so they are added once, after the scenes, with their
    // numbers as animated.
    for (const auto& [path, element] : animated_) world_.emplace(path, Values(*element));
    return world_;
  }

 private:
  /// The values of a mesh's source, element by element.
  using Table = std::vector<Numbers>;

  // The keys begin with "#", so an url has to as well. An unknown one gives the result of a lookup
  // for a name that no element can have, which lets callers chain lookups without a check between
  // them.
  const Xml& Find(const std::string& url) const {
    const auto found = by_url_.find(url);
    return found == by_url_.end() ? file_.Child("") : *found->second;
  }

  // Goes from an input to the source that it names. Where several inputs share a semantic, the
  // first counts.
  const Xml& Input(const Xml& parent, std::string_view semantic) const {
    for (const Xml& input : parent.children) {
      if (input["semantic"] == semantic) return Find(input["source"]);
    }
    return file_.Child("");
  }

  const Xml& ArrayOf(const Xml& source) const { return Find(source.First("accessor")["source"]); }

  // Copies an element's numbers at the first request and hands out the same copy from then on.
  // Animate writes into it, so whoever reads the element through here sees the animated numbers,
  // while the file stays untouched. The map doesn't move its values when it grows, so the
  // references stay valid.
  Numbers& Values(const Xml& element) {
    const auto [at, is_new] = values_.try_emplace(&element);
    if (is_new) at->second = element.Numbers();
    return at->second;
  }

  /// A parameter without a name is skipped, unless none has a name. The keys of an animation are
  /// `whole`: exporters describe their parameters carelessly, so each takes all of its stride.
  /// There are as many values as the array holds, up to the accessor's count.
  Table Read(const Xml& source, bool whole = false) {
    const Xml& accessor = source.First("accessor");
    const Numbers& values = Values(ArrayOf(source));
    // Both lists hold columns within a row. Parameters of one number each, named X, nothing and Z,
    // give 0 1 2 for all and 0 2 for named, so the middle number is passed over but still takes
    // its place.
    std::vector<size_t> named, all;
    for (const Xml& param : accessor.children) {
      for (size_t i = SizeOfType(param["type"]); i > 0; --i) {
        if (!param["name"].empty()) named.push_back(all.size());
        all.push_back(all.size());
      }
    }
    const size_t offset = ToSize(accessor["offset"]);
    // An absent stride counts as 1, so the parameters widen it to what they describe, and a row is
    // at least one number long. Rows would overlap if a stride shorter than the parameters were
    // kept.
    const size_t stride = std::max({ToSize(accessor["stride"], 1), all.size(), size_t{1}});
    std::vector<size_t> columns = named.empty() ? all : named;
    if (columns.empty() || whole) {
      columns.resize(stride);
      std::iota(columns.begin(), columns.end(), 0);
    }
    Table table;
    for (size_t row = 0; row < ToSize(accessor["count"], values.size()); ++row) {
      const size_t at = offset + row * stride;
      // The columns ascend, so the last one tells whether the whole row fits. With 10 values and a
      // stride of 3, row 3 would start at 9 and need a value at 11, so the table ends after three
      // rows. This also ends the loop where the accessor has no count.
      if (at + columns.back() >= values.size()) break;
      Numbers& value = table.emplace_back();
      for (const size_t column : columns) value.push_back(values[at + column]);
    }
    return table;
  }

  /// Empty for a sampler without keys.
  Numbers Sample(const Xml& sampler, double time) {
    const Table times = Read(Input(sampler, "INPUT"), true);
    const Table values = Read(Input(sampler, "OUTPUT"), true);
    const size_t keys = std::min(times.size(), values.size());
    // Counts the keys at or before the time, so a key counts from its very moment. Before the
    // first key its value holds, and after the last key that one's.
    size_t next = 0;
    while (next < keys && times[next][0] <= time) ++next;
    if (next == 0) return keys ? values[0] : Numbers();
    const size_t key = next - 1;
    // A list of fewer names than keys goes on with its last.
    const std::vector<std::string> kinds = ArrayOf(Input(sampler, "INTERPOLATION")).Words();
    const std::string kind = kinds.empty() ? "LINEAR" : kinds[std::min(key, kinds.size() - 1)];
    Numbers result = values[key];
    // Past the last key there is no neighbour to blend with, so this has to come before
    // times[next] is read.
    if (next == keys || kind == "STEP") return result;

    // The search above leaves start <= time < end, so the division below has a divisor above zero.
    const double start = times[key][0], end = times[next][0];
    const Table out = Read(Input(sampler, "OUT_TANGENT"), true);
    const Table in = Read(Input(sampler, "IN_TANGENT"), true);
    for (size_t i = 0; i < result.size(); ++i) {
      if (kind != "BEZIER") {
        result[i] += (values[next][i] - result[i]) * (time - start) / (end - start);
        continue;
      }
      // A tangent is a time and a value for each number, or in an older form only the value, a
      // third of the way to the neighbouring key. Without one, the key is its own control point.
      const auto control = [&](const Table& tangents, size_t at, double toward) -> Vector {
        const double here = times[at][0], value = values[at][i];
        if (at >= tangents.size()) return {here, value};
        const Numbers& tangent = tangents[at];
        const auto number = [&](size_t k) { return k < tangent.size() ? tangent[k] : 0; };
        // As many numbers as the value has means the older form. Between keys at 0 and 3 the
        // control points then lie at times 1 and 2.
        if (tangent.size() == result.size()) return {here + (toward - here) / 3, number(i)};
        // For a value of three numbers, a tangent of six holds a pair for each, and number 2 takes
        // entries 4 and 5. A tangent of just two holds one pair, which the three share.
        const size_t first = tangent.size() > 2 ? 2 * i : 0;
        // A control point's time is kept between the two keys. The curve's time then can't run
        // backwards, and the search for s below relies on that.
        return {std::clamp(number(first), start, end), number(first + 1)};
      };
      const Vector leaving = control(out, key, end), arriving = control(in, next, start);
      double s = 0;
      // Finds s by halving: it tries 0.5, then adds a quarter, an eighth and so on wherever the
      // curve's time hasn't yet passed the time asked for. The steps stop near 1e-9, which leaves
      // s that close.
      for (double step = 0.5; step > 1e-9; step /= 2) {
        if (Bezier(start, leaving[0], arriving[0], end, s + step) <= time) s += step;
      }
      result[i] = Bezier(result[i], leaving[1], arriving[1], values[next][i], s);
    }
    return result;
  }

  // What Resolve finds. Without a member the channel has no effect.
  struct Target {
    const Xml* element = nullptr;
    std::optional<size_t> member;
    std::string path;  // The part of the target that names the element.
  };

  /// The element that a channel's path names, and the member that the rest of its target names.
  /// An id or a sid may hold what looks like a member, so the target is also tried whole.
  Target Resolve(const std::string& target) const {
    const size_t slash = target.rfind('/');
    // The member is looked for after the last slash, so a dot in an earlier step does no harm:
    // "node.1/move.X" is cut before ".X". If the cut path leads nowhere, the second round takes
    // the whole target as a path, with an empty member, which stands for the first number.
    const size_t cut =
        slash == target.npos ? target.find_first_of(".(") : target.find_first_of(".(", slash);
    for (const size_t end : {cut, target.npos}) {
      std::istringstream path(target.substr(0, end));
      std::string step;
      std::getline(path, step, '/');
      // The first step is an id, and the steps after it are sids, each looked up within the
      // element found so far.
      const Xml* element = &Find("#" + step);
      while (std::getline(path, step, '/')) element = &element->With("sid", step);
      // A channel may name a source, as for morph weights, but the numbers stand in its array.
      if (element->name == "source") element = &ArrayOf(*element);
      const auto member = *element
                              ? MemberIndex(*element, end == target.npos ? "" : target.substr(end))
                              : std::nullopt;
      if (member || end == target.npos) return {element, member, target.substr(0, end)};
    }
    return {};
  }

  void Animate(const Xml& channel, double time) {
    const auto [element, first, path] = Resolve(channel["target"]);
    if (!first) return;
    // Places show animated transforms, and corners animated arrays; the rest shows by itself.
    if (!IsTransform(element->name) && !element->name.ends_with("_array")) {
      // Channels for "sun/color.R" and "sun/color.G" share the path "sun/color", so the map keeps
      // one entry for them, which shows the element's full numbers.
      animated_.emplace(path, element);
    }
    const Numbers sample = Sample(Find(channel["source"]), time);
    Numbers& values = Values(*element);
    // The sample overwrites the numbers from the member onwards: with ".Y", a sample of one number
    // replaces values[1]. What would run past the element's numbers is dropped, and an empty
    // sample changes nothing.
    for (size_t i = 0; i < sample.size() && *first + i < values.size(); ++i) {
      values[*first + i] = sample[i];
    }
  }

  // The matrix is passed by value, so a node's transforms reach its own subtree and not its
  // siblings. Each transform is multiplied on the right, so the last in the file acts on a point
  // first. The node's matrix has to be complete before any child is placed, hence the two loops. A
  // node that is instanced twice is placed twice.
  void Place(const Xml& node, Matrix matrix) {
    for (const Xml& child : node.children) {
      if (IsTransform(child.name)) matrix = matrix * TransformMatrix(child.name, Values(child));
    }
    placed_.emplace_back(&node, matrix);
    for (const Xml& child : node.children) {
      if (child.name == "node") Place(child, matrix);
      if (child.name == "instance_node") Place(Find(child["url"]), matrix);
    }
  }

  void Show(const Xml& scene, const Xml& instance, const Matrix& matrix) {
    // The key names the scene and the entity but not the node, so a file may arrange its nodes
    // otherwise as long as things end up in the same place. Several instances of an entity share
    // the key, which the multimap allows.
    const std::string key = scene["id"] + " " + instance["url"];
    const Xml& entity = Find(instance["url"]);
    if (instance.name == "instance_camera" || instance.name == "instance_light") {
      Numbers values = Apply(matrix, {0, 0, 0}, 1);
      const bool is_camera = instance.name == "instance_camera";
      // A light that is neither a spot nor directional shines alike to every side, so its entry
      // holds just its place, and turning its node makes no difference.
      if (is_camera || entity.First("spot") || entity.First("directional")) {
        Append(values, Apply(matrix, {0, 0, -1}, 0));
      }
      if (is_camera) Append(values, Apply(matrix, {0, 1, 0}, 0));
      world_.emplace(key, values);
    } else if (instance.name == "instance_geometry" || instance.name == "instance_controller") {
      const Xml& skin = entity.Child("skin");
      const std::vector<Matrix> blends =
          skin ? Blends(scene, instance, skin) : std::vector<Matrix>();
      // A skin's source may itself be a morph controller. It is passed on as it is, so that
      // Positions can morph the vertices before they are skinned.
      const Xml& shape = skin ? Find(skin["source"]) : entity;
      for (const Xml& primitive : MeshOf(shape).children) {
        if (!IsPrimitive(primitive.name)) continue;
        // The symbol that a primitive uses is looked up among the instance's bindings, so the key
        // holds the material's url and renaming a symbol changes nothing.
        const std::string material = instance.With("symbol", primitive["material"])["target"];
        const Numbers corners = Corners(primitive, shape, matrix, blends);
        if (!corners.empty()) world_.emplace(key + " " + material, corners);
      }
    }
  }

  /// The mesh beneath a geometry or a controller.
  const Xml& MeshOf(const Xml& shape) const {
    // Follows the sources from a skin to a morph to a geometry, however many controllers lie
    // between.
    if (shape.name != "controller") return shape.Child("mesh");
    return MeshOf(
        Find((shape.Child("skin") ? shape.Child("skin") : shape.Child("morph"))["source"]));
  }

  Table Positions(const Xml& shape) {
    Table positions = Read(Input(MeshOf(shape).Child("vertices"), "POSITION"));
    const Xml& morph = shape.Child("morph");
    // The offsets are measured from this copy, since positions changes with each target.
    const Table base = positions, weights = Read(Input(morph.Child("targets"), "MORPH_WEIGHT"));
    const auto targets = ArrayOf(Input(morph.Child("targets"), "MORPH_TARGET")).Words();
    // With a base of 1, a target of 3 and a weight of 0.5, a relative morph gives 1 + 0.5 * 3 =
    // 2.5. Any other method gives 1 + 0.5 * (3 - 1) = 2, because the target then is a whole shape
    // and not an offset.
    const double base_share = morph["method"] == "RELATIVE" ? 0 : 1;
    for (size_t t = 0; t < targets.size(); ++t) {
      const Table target = Positions(Find("#" + targets[t]));
      // Counts through the coordinates, with i / 3 as the vertex and i % 3 as the axis. Vertices
      // that just one of the two shapes has are left as they are. A target without a weight makes
      // at() throw.
      for (size_t i = 0; i < 3 * std::min(base.size(), target.size()); ++i) {
        const double offset = target[i / 3][i % 3] - base_share * base[i / 3][i % 3];
        positions[i / 3][i % 3] += weights.at(t)[0] * offset;
      }
    }
    return positions;
  }

  // Looks for the joint by sid beneath the instance's skeletons, or in the whole scene if it names
  // none. The first root that has it wins, and a root may be the joint itself. Failing that, the
  // name is taken for an id.
  Matrix JointMatrix(const Xml& scene, const Xml& instance, const std::string& name) const {
    std::vector<const Xml*> roots;
    for (const Xml* skeleton : instance.All("skeleton")) roots.push_back(&Find(skeleton->text));
    if (roots.empty()) roots.push_back(&scene);
    const Xml* joint = nullptr;
    for (const Xml* root : roots) {
      const Xml& found = (*root)["sid"] == name ? *root : root->With("sid", name);
      if (found && !joint) joint = &found;
    }
    if (!joint) joint = &Find("#" + name);
    for (const auto& [node, matrix] : placed_) {
      if (node == joint) return matrix;
    }
    // A joint that isn't placed in this scene gives a matrix of zeros, so it adds nothing to a
    // blend.
    return {};
  }

  /// The matrix that takes each vertex of a skin into the world.
  std::vector<Matrix> Blends(const Xml& scene, const Xml& instance, const Xml& skin) {
    const Matrix shape = ToMatrix(skin.Child("bind_shape_matrix").Numbers());
    const Table inverses = Read(Input(skin.Child("joints"), "INV_BIND_MATRIX"));
    // The list is one ahead of the file's joint numbers, so that -1, which stands for the bind
    // shape itself, finds entry 0. The first placed matrix is the scene's own, which holds the
    // turn to Y up.
    std::vector<Matrix> joints = {placed_.front().second * shape};  // Joint -1.
    for (const std::string& name : ArrayOf(Input(skin.Child("joints"), "JOINT")).Words()) {
      // The size less one is the number of the joint about to be added: with just entry 0 present,
      // joint 0 takes inverse 0. A vertex then goes through the bind shape, the inverse and the
      // joint's place, in that order.
      const Matrix inverse = ToMatrix(inverses.at(joints.size() - 1));
      joints.push_back(JointMatrix(scene, instance, name) * inverse * shape);
    }
    const Xml& list = skin.Child("vertex_weights");
    const Table weights = Read(Input(list, "WEIGHT"));
    const size_t joint_at = ToSize(list.With("semantic", "JOINT")["offset"]);
    const Numbers pairs = list.Child("v").Numbers();
    std::vector<Matrix> blends;
    size_t at = 0;
    for (const double count : list.Child("vcount").Numbers()) {
      Matrix& blend = blends.emplace_back();
      // The pairs of all vertices stand in one row, so at runs on from vertex to vertex. A pair
      // has its joint at offset 0 or 1 and its weight at the other. The blend starts as zeros, and
      // the weights are used as they are, without being scaled to a sum of 1.
      for (int k = 0; k < count; ++k, at += 2) {
        const Matrix& joint = joints.at(static_cast<size_t>(pairs.at(at + joint_at) + 1));
        const double weight = weights.at(static_cast<size_t>(pairs.at(at + 1 - joint_at)))[0];
        for (int i = 0; i < 16; ++i) blend[i] += weight * joint[i];
      }
    }
    return blends;
  }

  /// The length of each run of corners, negative for a hole, and then the corners' values.
  Numbers Corners(const Xml& primitive, const Xml& shape, const Matrix& matrix,
                  const std::vector<Matrix>& blends) {
    struct Attribute {
      size_t offset;
      Table table;
    };
    // Sorted by semantic, so the order of the inputs in the file doesn't show in the values.
    // Inputs of one semantic keep their order.
    std::multimap<std::string, Attribute> attributes;
    size_t stride = 1, vertex_offset = 0;
    for (const Xml* input : primitive.All("input")) {
      const size_t offset = ToSize((*input)["offset"]);
      // A corner takes as many indices as the highest offset plus one: offsets 0, 1 and 1 make 2,
      // with the last two inputs sharing an index.
      stride = std::max(stride, offset + 1);
      std::vector<const Xml*> inputs = {input};
      if ((*input)["semantic"] == "VERTEX") {
        vertex_offset = offset;
        // VERTEX stands for the inputs of the vertices element, which share its offset. Positions
        // come through Positions(), so that they are morphed.
        inputs = Find((*input)["source"]).All("input");
      }
      for (const Xml* each : inputs) {
        const std::string semantic = (*each)["semantic"];
        Table table = semantic == "POSITION" ? Positions(shape) : Read(Find((*each)["source"]));
        attributes.emplace(semantic, Attribute{offset, std::move(table)});
      }
    }

    Numbers values = primitive.Child("vcount").Numbers(), indices;
    for (const Xml* list : primitive.All()) {
      if (list->name != "p" && list->name != "h") continue;
      Append(indices, list->Numbers());
      const double corners = static_cast<double>(list->Words().size() / stride);
      if (primitive.name == "triangles") {
        // The triangles so far give the number of runs: 18 indices with a stride of 2 are 9
        // corners, so the list becomes 3 3 3. The entry doesn't name the kind of primitive, so a
        // polylist with the same corners compares equal.
        values.resize(indices.size() / stride / 3, 3);
      } else if (primitive.name != "polylist" && corners > 0) {
        // An outline of four corners with a hole of three gives 4 -3. A polylist has its lengths
        // from vcount already, and adding them here would count them twice.
        values.push_back(list->name == "h" ? -corners : corners);
      }
    }
    for (size_t at = 0; at + stride <= indices.size(); at += stride) {
      const auto index = [&](size_t offset) { return static_cast<size_t>(indices[at + offset]); };
      // Blends hold one matrix for each vertex and lead to world space by themselves, so the
      // matrix of the instancing node doesn't count for a skin.
      const Matrix& to_world = blends.empty() ? matrix : blends.at(index(vertex_offset));
      for (const auto& [semantic, attribute] : attributes) {
        const Numbers& value = attribute.table.at(index(attribute.offset));
        const bool is_spatial = IsOneOf(
            semantic, {"POSITION", "NORMAL", "TANGENT", "BINORMAL", "TEXTANGENT", "TEXBINORMAL"});
        // The comparison turns into w: 1 moves a position along with the node, and 0 keeps the
        // translation out of a direction. Texture coordinates, colours and the like don't depend
        // on the place and are added as read.
        Append(values, is_spatial ? Apply(to_world, value, semantic == "POSITION") : value);
      }
    }
    return values;
  }

  // A reference, like the element pointers below, so the file must outlive the evaluator.
  const Xml& file_;
  std::map<std::string, const Xml*> by_url_;
  std::map<const Xml*, Numbers> values_;  // The numbers of elements, as animated.
  // The nodes of the current scene in the order of their placing, parents ahead of their children
  // and the scene itself first.
  std::vector<std::pair<const Xml*, Matrix>> placed_;
  std::map<std::string, const Xml*> animated_;  // By the path that the channels name.
  World world_;
};

bool AreNear(const Numbers& a, const Numbers& b) {
  return std::ranges::equal(a, b, [](double x, double y) {
    return x == y || (std::isnan(x) && std::isnan(y)) ||
           std::abs(x - y) <= 1e-4 * (1 + std::abs(x));
  });
}

// Rest and nine times spread from before 0 to past the last key: a last key at 7 gives -0.63,
// 0.37, 1.37 and so on to 7.37. Without keys the nine fall together at 0.
std::set<double> TimesOf(const Xml& file) {
  std::set<double> times = {kAtRest};
  double last = 0;
  for (const Xml* sampler : file.All("sampler")) {
    const Xml& input = file.ById(sampler->With("semantic", "INPUT")["source"]);
    for (const double time : input.Child("float_array").Numbers()) last = std::max(last, time);
  }
  // Off the keys, where the side that a step falls on would be a matter of rounding.
  for (int i = -1; i <= 7; ++i) times.insert(last * (i + 0.37) / 7);
  return times;
}

/// A text with the numbers in it rounded to floats and its blanks made even.
std::string Normalised(const std::string& text) {
  std::string result;
  Xml list;
  list.text = text;
  for (const std::string& word : list.Words()) {
    char* end = nullptr;
    const float number = std::strtof(word.c_str(), &end);
    char digits[32];
    // Nine digits tell any two floats apart: "0.1" becomes 0.100000001, however many digits the
    // file had. Adding 0.0 turns a negative zero into a plain one, and NaN is written in one form
    // whatever its sign.
    std::snprintf(digits, sizeof digits, "%.9g", std::isnan(number) ? NAN : number + 0.0);
    // A word that isn't a number to its end stays as it is. The blank after each word is why the
    // up axis is compared with "Y_UP ".
    result += (*end ? word : digits) + " ";
  }
  return result;
}

/// Lists what files say, one line for each element and each attribute.
class Inventory {
 public:
  // Built from the original and then used on both files, so that ids and exemptions are judged
  // alike. If the rules came from the file being listed, the lines of the two wouldn't match up.
  explicit Inventory(const Xml& original) : original_(original) {
    const std::string up = Normalised(original.Child("asset").Child("up_axis").text);
    is_turned_ = !up.empty() && up != "Y_UP ";
    for (const Xml* element : original.All()) ids_.insert((*element)["id"]);
    // Without this, an element without an id would count as having a known one, and its path would
    // differ once it gained an id.
    ids_.erase("");
  }

  std::multiset<std::string> Of(const Xml& file) const {
    std::multiset<std::string> lines;
    Add(file, "", false, lines);
    return lines;
  }

 private:
  bool MayChange(const Xml& element) const {
    const std::string& name = element.name;
    if (IsOneOf(name, {"float_array", "Name_array", "IDREF_array", "accessor", "input", "p", "ph",
                       "vcount", "v", "channel", "up_axis"})) {
      return true;
    }
    // Such an element says nothing when empty, so it may be dropped. With children it has to stay.
    if (element.children.empty() && (name == "animation" || name.starts_with("library_")))
      return true;
    return is_turned_ &&
           (IsTransform(name) ||
            IsOneOf(name, {"bind_shape_matrix", "instance_camera", "instance_light"}));
  }

  /// A material is given another effect when its own has no common profile.
  bool IsReplacedEffect(const std::string& url) const {
    const Xml& effect = original_.ById(url);
    return effect.name == "effect" && !effect.Child("profile_COMMON");
  }

  void Add(const Xml& element, std::string path, bool is_foreign,
           std::multiset<std::string>& lines) const {
    // Returning here leaves out the whole subtree. Beneath foreign data nothing may change, so
    // there the exemption doesn't hold.
    if (!is_foreign && MayChange(element)) return;
    path += "/" + element.name;
    // An element without an id may gain one.
    if (ids_.contains(element["id"])) path += "#" + element["id"];
    lines.insert(path + " = " + Normalised(element.text));
    for (const auto& [key, value] : element.attributes) {
      if (key == "version" || (key == "url" && IsReplacedEffect(value))) continue;
      lines.insert(path + " @" + key + " = " + Normalised(value));
    }
    // Set after the element's own lines, so it takes effect from the children down. It is a copy,
    // like the path, so siblings aren't touched by it.
    is_foreign |= IsOneOf(element.name, {"extra", "spline", "convex_mesh"}) ||
                  (element.name == "technique" && element.attributes.contains("profile"));
    for (const Xml& child : element.children) Add(child, path, is_foreign, lines);
  }

  const Xml& original_;
  bool is_turned_;
  std::set<std::string> ids_;
};

}  // namespace

World WorldAt(const Xml& file, double time) { return Evaluator(file, time).Evaluate(); }

testing::AssertionResult ShowsTheSame(std::string_view original, std::string_view saved) {
  const Xml before = ParseXml(original), after = ParseXml(saved);
  for (const double time : TimesOf(before)) {
    World unmatched = WorldAt(after, time);
    for (const auto& entry : WorldAt(before, time)) {
      const auto [first, last] = unmatched.equal_range(entry.first);
      // Entries that share a key may come in any order, so any near one will do.
      const auto match = std::find_if(
          first, last, [&](const auto& other) { return AreNear(entry.second, other.second); });
      if (match == last) {
        return testing::AssertionFailure()
               << "at " << time << ", " << testing::PrintToString(entry) << " became "
               << (first == last ? "nothing" : testing::PrintToString(first->second));
      }
      // A match is used up, so two equal entries in the original need two in the saved file.
      // Whatever remains at the end has no counterpart and fails as new.
      unmatched.erase(match);
    }
    if (!unmatched.empty())
      return testing::AssertionFailure() << "new: " << unmatched.begin()->first;
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult HoldsEverythingOf(std::string_view original, std::string_view saved) {
  const Xml before = ParseXml(original);
  const Inventory inventory(before);
  const auto expected = inventory.Of(before), found = inventory.Of(ParseXml(saved));
  std::vector<std::string> lost;
  // Both sets are sorted and count repeats: a line that stands three times in the original and
  // twice in the saved file is lost once. Lines that the saved file adds are no failure.
  std::ranges::set_difference(expected, found, std::back_inserter(lost));
  if (lost.empty()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure() << "lost:";
  for (const std::string& fact : lost) failure << "\n  " << fact.substr(0, 300);
  return failure;
}

}  // namespace support
