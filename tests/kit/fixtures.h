// The pieces that the kit's small files are made of, and the checks that its tests share.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "tests/support/meaning.h"
#include "tests/support/support.h"
#include "tests/support/xml.h"

namespace fixtures {

using std::string;
using Floats = std::vector<float>;

inline const string kIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

inline std::vector<string> Words(const string& text) {
  support::Xml list;
  list.text = text;
  return list.Words();
}

inline string Tag(const string& name, const string& content, const string& attributes = "") {
  return "<" + name + (attributes.empty() ? "" : " ") + attributes + ">" + content + "</" + name +
         ">";
}

inline string Library(const string& kind, const string& content) {
  return Tag("library_" + kind, content);
}

/// A `<source>` with one parameter for each word of `names`, of the type `type`. A word
/// "NAME:TYPE" gives a parameter a type of its own, and "_" is a parameter without a name. Its
/// array is "`id`-array".
inline string Source(const string& id, const string& names, const string& values,
                     const string& type = "float") {
  const string array = type == "name" ? "Name" : type == "IDREF" ? "IDREF" : "float";
  const size_t size = Words(values).size();
  size_t stride = 0;
  string params;
  for (const string& word : Words(names)) {
    const size_t colon = word.find(':');
    const string name = word.substr(0, colon);
    const string own_type = colon == word.npos ? type : word.substr(colon + 1);
    stride += support::SizeOfType(own_type);
    params += "<param" + (name == "_" ? "" : " name='" + name + "'") + " type='" + own_type + "'/>";
  }
  const string accessor = Tag("accessor", params,
                              "source='#" + id + "-array' count='" + std::to_string(size / stride) +
                                  "' stride='" + std::to_string(stride) + "'");
  return Tag(
      "source",
      Tag(array + "_array", values, "id='" + id + "-array' count='" + std::to_string(size) + "'") +
          Tag("technique_common", accessor),
      "id='" + id + "'");
}

inline string Input(const string& semantic, const string& source, int offset = -1, int set = -1) {
  return "<input semantic='" + semantic + "' source='#" + source + "'" +
         (offset < 0 ? "" : " offset='" + std::to_string(offset) + "'") +
         (set < 0 ? "" : " set='" + std::to_string(set) + "'") + "/>";
}

/// A `<geometry>` with the positions "`id`-p", whose parameters are `position_names`, and the
/// vertices "`id`-v".
inline string Mesh(const string& id, const string& positions, const string& primitives,
                   const string& more_sources = "", const string& more_vertex_inputs = "",
                   const string& position_names = "X Y Z") {
  const string vertices =
      Tag("vertices", Input("POSITION", id + "-p") + more_vertex_inputs, "id='" + id + "-v'");
  return Tag("geometry",
             Tag("mesh", Source(id + "-p", position_names, positions) + more_sources + vertices +
                             primitives),
             "id='" + id + "'");
}

/// A mesh of one triangle, whose material symbol is "paint".
inline string Triangle(const string& id, const string& positions = "1 2 3  4 -5 6  -7 8 10") {
  return Mesh(id, positions,
              Tag("triangles", Input("VERTEX", id + "-v", 0) + "<p>0 1 2</p>",
                  "count='1' material='paint'"));
}

/// A skin for a triangle and two joints. Its vertices follow the first joint, both, and the second
/// joint and the bind shape. `joint_type` is "name" or "IDREF".
inline string Skin(const string& id, const string& target, const string& joints,
                   const string& joint_type = "name") {
  const string inverses =
      "0 -1 0 1  1 0 0 2  0 0 1 3  0 0 0 1   1 0 0 -4  0 0 -1 5  0 1 0 6  0 0 0 1";
  const string content =
      "<bind_shape_matrix>2 0 0 1  0 0 3 2  0 -1 0 3  0 0 0 1</bind_shape_matrix>" +
      Source(id + "-j", "JOINT", joints, joint_type) +
      Source(id + "-m", "TRANSFORM", inverses, "float4x4") +
      Source(id + "-w", "WEIGHT", "1 0.25 0.75") +
      Tag("joints", Input("JOINT", id + "-j") + Input("INV_BIND_MATRIX", id + "-m")) +
      Tag("vertex_weights",
          Input("JOINT", id + "-j", 0) + Input("WEIGHT", id + "-w", 1) +
              "<vcount>1 2 2</vcount><v>0 0  0 1 1 2  1 2 -1 1</v>",
          "count='3'");
  return Tag("controller", Tag("skin", content, "source='#" + target + "'"), "id='" + id + "'");
}

/// A morph whose weights are the source "`id`-w".
inline string Morph(const string& id, const string& base, const string& targets,
                    const string& weights, const string& method = "NORMALIZED") {
  const string content =
      Source(id + "-t", "MORPH_TARGET", targets, "IDREF") +
      Source(id + "-w", "MORPH_WEIGHT", weights) +
      Tag("targets", Input("MORPH_TARGET", id + "-t") + Input("MORPH_WEIGHT", id + "-w"));
  return Tag("controller", Tag("morph", content, "source='#" + base + "' method='" + method + "'"),
             "id='" + id + "'");
}

/// What an `<animation>` holds of one animated value, in the order that it holds them: the sources
/// "`id`-in", "`id`-out" and "`id`-how" and maybe "`id`-ti" and "`id`-to", the sampler "`id`-s",
/// and the channel.
struct Channel {
  string sources, sampler, channel;
};

/// The keys at `times` of the values, whose parameters are `names`. The tangents' parameters are
/// `tangent_names`.
inline Channel Keys(const string& id, const string& target, const string& times,
                    const string& names, const string& values,
                    const string& interpolation = "LINEAR", const string& tangent_names = "",
                    const string& in_tangents = "", const string& out_tangents = "") {
  string kinds;
  for (size_t i = 0; i < Words(times).size(); ++i) kinds += interpolation + " ";
  const bool is_matrix = names == "TRANSFORM";
  Channel channel;
  channel.sources = Source(id + "-in", "TIME", times) +
                    Source(id + "-out", names, values, is_matrix ? "float4x4" : "float") +
                    Source(id + "-how", "INTERPOLATION", kinds, "name");
  string inputs = Input("INPUT", id + "-in") + Input("OUTPUT", id + "-out") +
                  Input("INTERPOLATION", id + "-how");
  if (!in_tangents.empty()) {
    channel.sources += Source(id + "-ti", tangent_names, in_tangents) +
                       Source(id + "-to", tangent_names, out_tangents);
    inputs += Input("IN_TANGENT", id + "-ti") + Input("OUT_TANGENT", id + "-to");
  }
  channel.sampler = Tag("sampler", inputs, "id='" + id + "-s'");
  channel.channel = "<channel source='#" + id + "-s' target='" + target + "'/>";
  return channel;
}

/// An `<animation>` of the channels, and then of the animations `children`.
inline string Animation(const string& id, const std::vector<Channel>& channels,
                        const string& children = "") {
  string content;
  for (const Channel& each : channels) content += each.sources;
  for (const Channel& each : channels) content += each.sampler;
  for (const Channel& each : channels) content += each.channel;
  return Tag("animation", content + children, "id='" + id + "'");
}

/// An `<animation>` of one channel. `values` may have several numbers for each key; the tangents
/// have a time and a value for each of those.
inline string Animation(const string& id, const string& target, const string& times,
                        const string& values, const string& interpolation = "LINEAR",
                        const string& in_tangents = "", const string& out_tangents = "") {
  const size_t keys = Words(times).size(), width = Words(values).size() / keys;
  string names, tangent_names;
  for (size_t i = 0; i < width; ++i) names += "V ", tangent_names += "X Y ";
  return Animation(id, {Keys(id, target, times, width == 16 ? "TRANSFORM" : names, values,
                             interpolation, tangent_names, in_tangents, out_tangents)});
}

/// The material `id` and its effect "`id`-fx", each in a library of its own. `model` is such as a
/// `<phong>`, and `before` is what the profile holds before its technique.
inline string Material(const string& id, const string& model, const string& before = "") {
  const string profile = Tag("profile_COMMON", before + Tag("technique", model, "sid='common'"));
  return Library("effects", Tag("effect", profile, "id='" + id + "-fx'")) +
         Library("materials",
                 Tag("material", "<instance_effect url='#" + id + "-fx'/>", "id='" + id + "'"));
}

inline string Image(const string& id, const string& uri) {
  return Tag("image", Tag("init_from", uri), "id='" + id + "'");
}

/// An instance of a geometry with the material bound to "paint".
inline string Painted(const string& geometry, const string& material) {
  const string binding = "<instance_material symbol='paint' target='#" + material + "'/>";
  return Tag("instance_geometry", Tag("bind_material", Tag("technique_common", binding)),
             "url='#" + geometry + "'");
}

/// The camera "eye" and the spot light "lamp".
inline const string kCameraAndLight = R"(
  <library_cameras><camera id="eye"><optics><technique_common><perspective>
    <yfov>40</yfov><aspect_ratio>1.5</aspect_ratio><znear>0.5</znear><zfar>90</zfar>
  </perspective></technique_common></optics></camera></library_cameras>
  <library_lights><light id="lamp"><technique_common><spot>
    <color>1 0.5 0.25</color><constant_attenuation>2</constant_attenuation>
    <linear_attenuation>3</linear_attenuation><quadratic_attenuation>4</quadratic_attenuation>
    <falloff_angle>50</falloff_angle><falloff_exponent>6</falloff_exponent>
  </spot></technique_common></light></library_lights>)";

/// `text` with `to` in place of every `from`, of which there must be one.
inline string Replaced(string text, const string& from, const string& to) {
  EXPECT_NE(text.find(from), text.npos) << from;
  for (size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

inline auto AreNear(const Floats& expected) {
  return testing::Pointwise(testing::FloatNear(1e-4f), expected);
}

inline Floats ValuesOf(ICioFloat3Source* source) {
  Floats values(3 * source->GetValueCount());
  for (size_t i = 0; i < values.size(); i += 3) {
    source->GetValue(static_cast<int>(i / 3), &values[i], &values[i + 1], &values[i + 2]);
  }
  return values;
}

/// Where a point of a node's space lies in the world.
inline Floats InWorld(ICioNode* node, const std::array<float, 3>& p) {
  float m[16] = {};
  EXPECT_EQ(node->GetWorldMatrix(m), CioOk);
  Floats point;
  for (int r = 0; r < 3; ++r)
    point.push_back(m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]);
  return point;
}

/// Loads and saves a valid file, checks all that must hold of every such trip, and answers the
/// saved text.
inline string RoundTrip(const string& original) {
  const support::Document document = support::LoadText(original);
  const string saved = support::SaveText(document);
  EXPECT_TRUE(support::ShowsTheSame(original, saved));
  EXPECT_TRUE(support::HoldsEverythingOf(original, saved));
  EXPECT_EQ(support::SaveText(document, support::Check::kWellFormed), saved) << "saved again";
  const support::Document reloaded = support::LoadText(saved);
  EXPECT_EQ(support::SaveText(reloaded, support::Check::kWellFormed), saved) << "loaded again";
  EXPECT_TRUE(document->IsEqual(reloaded));
  return saved;
}

}  // namespace fixtures
