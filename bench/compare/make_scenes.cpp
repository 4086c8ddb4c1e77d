// Writes the two scenes of scripts/bench into a folder. It doesn't use the library, so the files
// favour neither side. They are the same every time.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// The text of a COLLADA file. Floats have all the digits that tell them apart, as most exporters'.
class Writer {
 public:
  // The root element stays open here; Finish closes it, so whatever is put between the two lands
  // inside it.
  Writer() {
    Put(R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><created>2020-01-01T00:00:00Z</created><modified>2020-01-01T00:00:00Z</modified><up_axis>Y_UP</up_axis></asset>
)");
  }

  // The comma fold writes the parts from left to right, and overloads of PutOne choose how: text
  // as it is, numbers as digits, vectors as lists.
  template <class... Parts>
  void Put(const Parts&... parts) {
    (PutOne(parts), ...);
  }

  /// Ends the file, which must have a visual scene called "scene", and writes it.
  bool Finish(const std::string& path) {
    Put("<scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n");
    // The flush comes before the test, so a failed write counts as well as a file that couldn't be
    // opened.
    return static_cast<bool>(std::ofstream(path, std::ios::binary) << text_ << std::flush);
  }

  // Scales a 32-bit draw by 2^-32. A draw near the top rounds up to 2^32 as a float, so `high`
  // itself can come out.
  float Random(float low, float high) {
    return low + (high - low) * static_cast<float>(random_()) * 0x1p-32f;
  }

 private:
  void PutOne(std::string_view text) { text_ += text; }

  template <class Number>
  requires std::is_arithmetic_v<Number>
  void PutOne(Number number) {
    // The longest number put here, a 64-bit size, has 20 digits. to_chars adds no terminator, so
    // its end pointer bounds the text.
    char digits[32];
    text_.append(digits, std::to_chars(digits, std::end(digits), number).ptr);
  }

  template <class Number>
  void PutOne(const std::vector<Number>& list) {
    for (size_t i = 0; i < list.size(); ++i) Put(i ? " " : "", list[i]);
  }

  std::string text_;
  // The default seed is fixed, so the values depend only on the order of the draws: an added or
  // moved call to Random changes what follows it.
  std::mt19937 random_;
};

// The caller must have written an array whose id is `id` + "-array". `count` is in tuples of
// `stride` values, not in single values.
void PutAccessor(Writer& out, const std::string& id, size_t count, size_t stride,
                 const std::vector<const char*>& params, const char* type) {
  out.Put("<technique_common><accessor source=\"#", id, "-array\" count=\"", count, "\" stride=\"",
          stride, "\">");
  for (const char* name : params) out.Put("<param name=\"", name, "\" type=\"", type, "\"/>");
  out.Put("</accessor></technique_common>");
}

// The size of `values` must be a multiple of `stride`: 24 floats at stride 3 make an array of 24
// and an accessor of 8.
void PutSource(Writer& out, const std::string& id, const std::vector<float>& values, size_t stride,
               const std::vector<const char*>& params) {
  out.Put("<source id=\"", id, "\"><float_array id=\"", id, "-array\" count=\"", values.size(),
          "\">", values, "</float_array>");
  PutAccessor(out, id, values.size() / stride, stride, params, stride == 16 ? "float4x4" : "float");
  out.Put("</source>\n");
}

// A negative offset leaves the attribute out, for inputs that don't index into a shared list; 0 is
// written.
void PutInput(Writer& out, const char* semantic, const std::string& source, int offset = -1) {
  out.Put("<input semantic=\"", semantic, "\" source=\"#", source, "\"");
  if (offset >= 0) out.Put(" offset=\"", offset, "\"");
  out.Put("/>");
}

/// A bumpy tube of quads, two units high, with `rings` * `segments` vertices.
void PutTube(Writer& out, const std::string& id, int rings, int segments) {
  std::vector<float> positions, normals, uvs;
  std::vector<int> corners;
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      // The shift is at most half a step, so vertices keep their order around the tube: with 4
      // segments, segment 1 lies between 0.25 and 0.375.
      const float u =
          (static_cast<float>(segment) + out.Random(0, 0.5f)) / static_cast<float>(segments);
      const float v = (static_cast<float>(ring) + out.Random(0, 0.5f)) / static_cast<float>(rings);
      const float x = std::cos(2 * std::numbers::pi_v<float> * u);
      // The minus makes the quads below run counterclockwise when seen from outside.
      const float z = -std::sin(2 * std::numbers::pi_v<float> * u);
      const float radius = out.Random(0.3f, 0.31f), tilt = out.Random(-0.5f, 0.5f);
      positions.insert(positions.end(), {radius * x, 2 * v, radius * z});
      // (x, z) has length 1, so the tilted normal does too.
      normals.insert(normals.end(), {std::cos(tilt) * x, std::sin(tilt), std::cos(tilt) * z});
      uvs.insert(uvs.end(), {u, v});
      // The lowest ring has none beneath it to join, which leaves (rings - 1) * segments quads.
      if (ring == 0) continue;
      // The remainder closes the ring. With 4 segments, ring 1 and segment 3, `here` is 7 and
      // `next` is 4, and the quad is 3, 0, 4, 7.
      const int here = ring * segments + segment, next = ring * segments + (segment + 1) % segments;
      for (const int vertex : {here - segments, next - segments, next, here}) {
        // Position, normal and uv share one index, written three times for the offsets 0, 1 and 2
        // below.
        corners.insert(corners.end(), 3, vertex);
      }
    }
  }

  out.Put("<geometry id=\"", id, "\"><mesh>\n");
  PutSource(out, id + "-positions", positions, 3, {"X", "Y", "Z"});
  PutSource(out, id + "-normals", normals, 3, {"X", "Y", "Z"});
  PutSource(out, id + "-uvs", uvs, 2, {"S", "T"});
  out.Put("<vertices id=\"", id, "-vertices\">");
  PutInput(out, "POSITION", id + "-positions");
  // A quad takes 4 corners of 3 indices: 2 rings of 4 segments give 48 indices and 4 quads.
  const size_t quads = corners.size() / 12;
  out.Put("</vertices>\n<polylist material=\"surface\" count=\"", quads, "\">");
  PutInput(out, "VERTEX", id + "-vertices", 0);
  PutInput(out, "NORMAL", id + "-normals", 1);
  PutInput(out, "TEXCOORD", id + "-uvs", 2);
  out.Put("\n<vcount>", std::vector(quads, 4), "</vcount>\n<p>", corners,
          "</p></polylist>\n</mesh></geometry>\n");
}

void PutMaterials(Writer& out, int count) {
  out.Put("<library_effects>\n");
  for (int i = 0; i < count; ++i) {
    // Braces evaluate their items from left to right, which fixes the order of the draws; function
    // arguments wouldn't.
    const std::vector<float> color = {out.Random(0, 1), out.Random(0, 1), out.Random(0, 1), 1};
    out.Put("<effect id=\"effect", i, "\"><profile_COMMON><technique sid=\"common\"><phong>",
            "<diffuse><color>", color, "</color></diffuse>",
            "</phong></technique></profile_COMMON></effect>\n");
  }
  out.Put("</library_effects>\n<library_materials>\n");
  for (int i = 0; i < count; ++i) {
    out.Put("<material id=\"material", i, "\"><instance_effect url=\"#effect", i,
            "\"/></material>\n");
  }
  out.Put("</library_materials>\n");
}

// The symbol must match the polylist's material in PutTube, and `material` must be below the count
// given to PutMaterials.
void PutBinding(Writer& out, int material) {
  out.Put("<bind_material><technique_common><instance_material symbol=\"surface\" ",
          "target=\"#material", material, "\"/></technique_common></bind_material>");
}

/// Binds each vertex of the tube "body" to the two nearest of a column of joints.
void PutSkin(Writer& out, int vertices, int joints, float bone_length) {
  std::vector<float> bind_matrices, weights;
  std::vector<int> influences;
  out.Put("<controller id=\"skin\"><skin source=\"#body\">\n",
          "<source id=\"joints\"><Name_array id=\"joints-array\" count=\"", joints, "\">");
  for (int i = 0; i < joints; ++i) {
    out.Put(i ? " " : "", "joint", i);
    // Joint i stands at (i + 1) bone lengths, as each node moves up by one from its parent. The
    // inverse bind matrix moves it back to the origin.
    const float y = -bone_length * static_cast<float>(i + 1);
    bind_matrices.insert(bind_matrices.end(), {1, 0, 0, 0, 0, 1, 0, y, 0, 0, 1, 0, 0, 0, 0, 1});
  }
  for (int i = 0; i < vertices; ++i) {
    // Vertices are numbered upwards, so the index tells the height. Of 500,000 vertices and 200
    // joints, vertex 250,000 gets joints 99 and 100, and the last gets 198 and 199, so `joint` + 1
    // stays in range.
    const int joint = i * (joints - 1) / vertices;
    const float weight = out.Random(0, 1);
    weights.insert(weights.end(), {weight, 1 - weight});
    // Pairs of a joint and the index of a weight; vertex i owns weights 2i and 2i + 1, which add
    // up to 1.
    influences.insert(influences.end(), {joint, 2 * i, joint + 1, 2 * i + 1});
  }
  out.Put("</Name_array>");
  PutAccessor(out, "joints", joints, 1, {"JOINT"}, "name");
  out.Put("</source>\n");
  PutSource(out, "bind-matrices", bind_matrices, 16, {"TRANSFORM"});
  PutSource(out, "weights", weights, 1, {"WEIGHT"});
  out.Put("<joints>");
  PutInput(out, "JOINT", "joints");
  PutInput(out, "INV_BIND_MATRIX", "bind-matrices");
  out.Put("</joints>\n<vertex_weights count=\"", vertices, "\">");
  PutInput(out, "JOINT", "joints", 0);
  PutInput(out, "WEIGHT", "weights", 1);
  out.Put("\n<vcount>", std::vector(vertices, 2), "</vcount>\n<v>", influences,
          "</v></vertex_weights>\n</skin></controller>\n");
}

/// One large skinned mesh: nearly all of the file is lists of numbers.
bool WriteFigure(const std::string& path) {
  constexpr int kRings = 1000, kSegments = 500, kJoints = 200;
  constexpr float kBoneLength = 2.0f / kJoints;
  Writer out;
  PutMaterials(out, 1);
  out.Put("<library_geometries>\n");
  PutTube(out, "body", kRings, kSegments);
  out.Put("</library_geometries>\n<library_controllers>\n");
  PutSkin(out, kRings * kSegments, kJoints, kBoneLength);
  out.Put("</library_controllers>\n<library_visual_scenes><visual_scene id=\"scene\">\n");
  // The nodes are left open, so each joint is the child of the one before; the next loop closes
  // them all. The sids must match the names in PutSkin.
  for (int i = 0; i < kJoints; ++i) {
    out.Put("<node id=\"joint", i, "\" sid=\"joint", i, "\" type=\"JOINT\"><translate>0 ",
            kBoneLength, " 0</translate>\n");
  }
  for (int i = 0; i < kJoints; ++i) out.Put("</node>");
  out.Put("\n<node id=\"figure\"><instance_controller url=\"#skin\"><skeleton>#joint0</skeleton>");
  PutBinding(out, 0);
  out.Put("</instance_controller></node>\n</visual_scene></library_visual_scenes>\n");
  return out.Finish(path);
}

/// Many nodes over small meshes: nearly all of the file is elements.
bool WriteCrowd(const std::string& path) {
  constexpr int kNodes = 50000, kMeshes = 2000, kMaterials = 100;
  Writer out;
  PutMaterials(out, kMaterials);
  out.Put("<library_geometries>\n");
  for (int i = 0; i < kMeshes; ++i) PutTube(out, "mesh" + std::to_string(i), 2, 4);
  out.Put("</library_geometries>\n<library_visual_scenes><visual_scene id=\"scene\">\n");
  for (int i = 0; i < kNodes; ++i) {
    const std::vector place = {out.Random(-99, 99), out.Random(0, 9), out.Random(-99, 99)};
    // Each mesh serves 25 nodes. As 2000 is a multiple of 100, nodes that share a mesh share its
    // material too.
    out.Put("<node id=\"node", i, "\" name=\"node", i, "\"><translate>", place,
            "</translate><rotate>0 1 0 ", out.Random(0, 360),
            "</rotate><instance_geometry url=\"#mesh", i % kMeshes, "\">");
    PutBinding(out, i % kMaterials);
    out.Put("</instance_geometry></node>\n");
  }
  out.Put("</visual_scene></library_visual_scenes>\n");
  return out.Finish(path);
}

}  // namespace

// Returns 2 for wrong usage and 1 for a failed write. The folder must exist, since opening a file
// doesn't create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_scenes FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  if (WriteFigure(folder + "/figure.dae") && WriteCrowd(folder + "/crowd.dae")) return 0;
  std::fprintf(stderr, "Can't write the scenes into %s\n", argv[1]);
  return 1;
}
