/*
 * Assembles a table of small COLLADA files out of string pieces. Source, Primitive and Mesh write
 * geometry, Channel and Animation write keys, and Forms joins them with the fixed lamp, paint and
 * node texts and wraps each result with Collada. The pieces refer to one another by id, sid and
 * symbol, so a name changed in one has to change in those that point to it. Source works out
 * counts and strides from the words it is given, which keeps them in step with the numbers.
 */
#include "tests/support/forms.h"

#include <sstream>

#include "tests/support/documents.h"
#include "tests/support/xml.h"

namespace support {
namespace {

using std::string;

size_t WordCount(const string& text) {
  Xml list;
  list.text = text;
  return list.Words().size();
}

/// A source whose accessor has a parameter for each word of `names`, or one float4x4 for
/// "TRANSFORM". A word "NAME:TYPE" gives the type, and "_" is a parameter without a name.
string Source(const string& id, const string& names, const string& values,
              const string& array = "float") {
  const bool is_matrix = names == "TRANSFORM";
  const string type = is_matrix ? "float4x4" : array == "Name" ? "name" : "float";
  std::istringstream words(names);
  string params;
  size_t stride = 0;
  // `names` needs at least one word: without a parameter the stride stays 0, and the accessor's
  // count is divided by it.
  for (string name; words >> name;) {
    const size_t colon = name.find(':');
    const string own_type = colon == name.npos ? type : name.substr(colon + 1);
    const char last = own_type.back();
    // float4x4 has to be tested first, as it ends in a digit too and would count as 4. Otherwise a
    // last digit of 2 to 4 is the width: "XY:float2" adds 2, while a plain "float" or "name" adds
    // 1.
    stride += own_type == "float4x4" ? 16 : last >= '2' && last <= '4' ? last - '0' : 1;
    name = name.substr(0, colon);
    params += "<param" + (name == "_" ? "" : " name='" + name + "'") + " type='" + own_type + "'/>";
  }
  // The array counts single values and the accessor counts groups of them: "X Y Z" with 12 numbers
  // gives an array of 12, a stride of 3 and a count of 4. The division drops a remainder, so the
  // values have to fill whole groups.
  const size_t size = WordCount(values);
  return "<source id='" + id + "'><" + array + "_array id='" + id + "-a' count='" +
         std::to_string(size) + "'>" + values + "</" + array +
         "_array><technique_common><accessor source='#" + id + "-a' count='" +
         std::to_string(size / stride) + "' stride='" + std::to_string(stride) + "'>" + params +
         "</accessor></technique_common></source>";
}

// The source '#g-v' is fixed, so this fits only in the mesh "g". `count` is the number of
// primitives, not of indices: two lines take four indices, and so does one fan of two triangles.
string Primitive(const string& name, int count, const string& indices) {
  return "<" + name + " count='" + std::to_string(count) +
         "'><input semantic='VERTEX' source='#g-v' offset='0'/><p>" + indices + "</p></" + name +
         ">";
}

/// A mesh of two triangles whose positions have the coordinates `names`.
string Mesh(const string& id, const string& names = "X Y Z",
            const string& positions = "0 0 0  4 0 1  4 3 2  0 3 3", const string& primitives = "") {
  // The triangles index the points 0 to 3, so `positions` must hold at least four points, whatever
  // their width: 8 numbers for "X Y", 16 for "XYZW:float4".
  const string vertex = "<input semantic='VERTEX' source='#" + id + "-v' offset='0'/>";
  return "<geometry id='" + id + "'><mesh>" + Source(id + "-p", names, positions) +
         "<vertices id='" + id + "-v'><input semantic='POSITION' source='#" + id +
         "-p'/></vertices><triangles count='2' material='paint'>" + vertex +
         "<p>0 1 2  0 2 3</p></triangles>" + primitives + "</mesh></geometry>";
}

/// The sources, the sampler and the channel of keys at 0, 1 and 2, whose outputs have the
/// parameters `names`. An animation holds them in that order. Bezier keys have the tangents
/// `tangents`, whose accessors have the parameters `tangent_names`.
struct Channel {
  Channel(const string& id, const string& target, const string& names, const string& values,
          const string& tangent_names = "", const string& tangents = "") {
    const string interpolation = tangents.empty() ? "LINEAR" : "BEZIER";
    string kinds;
    for (int key = 0; key < 3; ++key) kinds += interpolation + " ";
    // Every id here starts with the channel's own, so two channels in one file need different ids:
    // "a-t" and "a-r" give "a-t-in" and "a-r-in".
    sources = Source(id + "-in", "TIME", "0 1 2") + Source(id + "-out", names, values) +
              Source(id + "-how", "INTERPOLATION", kinds, "Name");
    string inputs = "<input semantic='INPUT' source='#" + id + "-in'/><input semantic='OUTPUT' " +
                    "source='#" + id + "-out'/><input semantic='INTERPOLATION' source='#" + id +
                    "-how'/>";
    if (!tangents.empty()) {
      sources +=
          Source(id + "-ti", tangent_names, tangents) + Source(id + "-to", tangent_names, tangents);
      inputs += "<input semantic='IN_TANGENT' source='#" + id + "-ti'/><input " +
                "semantic='OUT_TANGENT' source='#" + id + "-to'/>";
    }
    sampler = "<sampler id='" + id + "'>" + inputs + "</sampler>";
    channel = "<channel source='#" + id + "' target='" + target + "'/>";
  }

  string sources, sampler, channel;
};

string Animation(const string& id, const std::vector<Channel>& channels,
                 const string& children = "") {
  string content;
  // Three loops, because the schema wants all the sources before the samplers, all the samplers
  // before the channels, and nested animations after those.
  for (const Channel& each : channels) content += each.sources;
  for (const Channel& each : channels) content += each.sampler;
  for (const Channel& each : channels) content += each.channel;
  return "<animation id='" + id + "'>" + content + children + "</animation>";
}

string Animations(const string& content) {
  return "<library_animations>" + content + "</library_animations>";
}

string Geometries(const string& content) {
  return "<library_geometries>" + content + "</library_geometries>";
}

/// The mesh "g" under node "n", which holds `transforms`.
string Shown(const string& transforms) {
  return Geometries(Mesh("g")) +
         SceneOf("<node id='n'>" + transforms + "<instance_geometry url='#g'/></node>");
}

/// The mesh "g" under node "n", bare and wearing "paint".
const string kPlain = "<node id='n'><instance_geometry url='#g'/></node>";
// The symbol 'paint' matches the material of the triangles in Mesh, while the target '#paint' is
// the id of the material in kPaint.
const string kPainted =
    "<node id='n'><instance_geometry url='#g'><bind_material><technique_common><instance_material "
    "symbol='paint' "
    "target='#paint'/></technique_common></bind_material></instance_geometry></node>";

/// A point light "lamp" of the colour whose sid is "color", at node "light".
const string kLamp =
    "<library_lights><light id='lamp'><technique_common><point><color sid='color'>1 0.5 0.25"
    "</color></point></technique_common></light></library_lights>";

/// The effect "fx" with the diffuse colour "diffuse", which the mesh's triangles wear.
const string kPaint =
    "<library_effects><effect id='fx'><profile_COMMON><technique sid='common'><phong><diffuse>"
    "<color sid='diffuse'>0.5 0.5 0.5 1</color></diffuse></phong></technique></profile_COMMON>"
    "</effect></library_effects><library_materials><material id='paint'><instance_effect "
    "url='#fx'/></material></library_materials>";

}  // namespace

// Reads the string constants above, which are built during static initialization, so it mustn't be
// called from another file's static initializer, which may run first.
std::vector<Form> Forms() {
  // Channels address these by node id and sid: "n/t.X" is the first number of the translation
  // under "n", "n/r.ANGLE" the last of the rotation, and "n/m(3)(1)" a single element of the
  // matrix. A changed sid would leave its channels without a target.
  const string move = "<translate sid='t'>1 2 3</translate>";
  const string turn = "<rotate sid='r'>0 0 1 30</rotate>";
  const string grow = "<scale sid='s'>1 2 3</scale>";
  const string matrix = "<matrix sid='m'>1 0 0 1  0 1 0 2  0 0 1 3  0 0 0 1</matrix>";
  const auto animated = [](const std::vector<Channel>& channels, const string& scene,
                           const string& up_axis = "Y_UP") {
    return Collada(Animations(Animation("a", channels)) + scene, up_axis);
  };
  const auto shown = [](const string& names, const string& positions) {
    return Collada(Geometries(Mesh("g", names, positions)) + SceneOf(kPlain));
  };
  // Keys at 0, 1 and 2 of one number, with tangents in the form of older exporters: the value
  // alone, and a second parameter that has no name.
  const string old = "X", unnamed = "X _", one_control = "0 1 2", two_controls = "0 1  1 2  2 0";
  // The tangents' parameters decide how their numbers are grouped for the three keys. With `old`,
  // "0 1 2" has a stride of 1, one number to a key; with `unnamed`, six numbers make three pairs.
  // In "bezier" the 18 numbers make 9 pairs, three to a key: "0 1 0 2 0 3" is time 0 with the
  // values 1, 2 and 3. In "effect_colour" the tangents have the output's own four parameters, so
  // each key has four values and no time.
  return {
      {"translate_x", animated({{"a-s", "n/t.X", "X", "1 5 -2", old, one_control}}, Shown(move))},
      {"rotate_angle",
       animated({{"a-s", "n/r.ANGLE", "ANGLE", "30 90 -45", unnamed, two_controls}}, Shown(turn))},
      {"scale_y",
       animated({{"a-s", "n/s.Y", "Y", "2 0.5 3", "XY:float2", two_controls}}, Shown(grow))},
      {"matrix_element",
       animated({{"a-s", "n/m(3)(1)", "V", "2 7 -1", old, one_control}}, Shown(matrix))},
      {"light_colour_component",
       animated({{"a-s", "lamp/color.G", "G", "0 1 0.5", unnamed, two_controls}},
                kLamp + SceneOf("<node id='light'><instance_light url='#lamp'/></node>"))},
      {"effect_colour",
       animated({{"a-s", "fx/common/diffuse", "R G B A", "1 0 0 1  0 1 0 1  0 0 1 1", "R G B A",
                  "1 0 0 1  0 1 0 1  0 0 1 1"}},
                kPaint + Geometries(Mesh("g")) + SceneOf(kPainted))},
      // A tangent of each number is a time and a value, described once for all three.
      {"bezier", animated({{"a-s", "n/t", "X Y Z", "1 2 3  4 5 6  0 0 0", "X Y",
                            "0 1 0 2 0 3  1 4 1 5 1 6  2 0 2 0 2 0"}},
                          Shown(move))},
      {"turned_bezier",
       animated({{"a-s", "n/t.Y", "Y", "1 5 -2", old, one_control}}, Shown(move), "Z_UP")},
      {"several_channels",
       animated({{"a-t", "n/t.Y", "Y", "0 1 2", old, one_control},
                 {"a-r", "n/r.ANGLE", "ANGLE", "0 45 90", unnamed, two_controls}},
                Shown(move + turn))},
      {"nested_animations",
       Collada(Animations(Animation(
                   "a", {},
                   Animation("a1", {{"a1-s", "n/t.Z", "Z", "3 4 5", old, one_control}}) +
                       Animation("a2", {{"a2-s", "n/s", "X Y Z", "1 1 1  2 2 2  3 3 3"}}))) +
               Shown(move + grow))},
      {"several_animations",
       Collada(Animations(
                   Animation("a1", {{"a1-s", "n/r.ANGLE", "ANGLE", "0 10 20", old, one_control}}) +
                   Animation("a2", {{"a2-s", "n/m", "TRANSFORM",
                                     "1 0 0 1  0 1 0 2  0 0 1 3  0 0 0 1 "
                                     "2 0 0 1  0 2 0 2  0 0 2 3  0 0 0 1 "
                                     "1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"}})) +
               Shown(turn + matrix))},
      {"positions_2d", shown("X Y", "0 0  4 0  4 3  0 3")},
      {"positions_4d", shown("XYZW:float4", "0 0 0 1  4 0 1 1  4 3 2 1  0 3 3 1")},
      {"not_a_number", shown("X Y Z", "0 0 0  NaN 0 1  4 3 2  0 3 3")},
      {"infinity", shown("X Y Z", "0 0 0  INF 0 1  4 -INF 2  0 3 3")},
      {"outside_reference",
       Collada(Geometries(Mesh("g")) +
               SceneOf(kPlain + "<node id='far'><instance_geometry url='other.dae#g'/></node>"))},
      {"skew", Collada(Shown("<skew sid='k'>30 0 1 0 1 0 0</skew>"))},
      {"lookat", Collada(Shown("<lookat sid='l'>0 50 0  0 0 -1000  0 1 0</lookat>"))},
      {"strips_fans_and_lines",
       Collada(Geometries(Mesh(
                   "g", "X Y Z", "0 0 0  4 0 1  4 3 2  0 3 3",
                   Primitive("lines", 2, "0 1 2 3") + Primitive("linestrips", 1, "0 1 2") +
                       Primitive("trifans", 1, "0 1 2 3") + Primitive("tristrips", 1, "3 2 0 1"))) +
               SceneOf(kPlain))},
  };
}

// Googletest takes only letters, digits and underscores in a case name and wants each name once,
// so the names in Forms have to keep to that.
std::string FormName(const testing::TestParamInfo<Form>& form) { return form.param.name; }

}  // namespace support
