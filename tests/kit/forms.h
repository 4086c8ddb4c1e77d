// Small valid files of forms that exporters write and the library reads: keys with tangents of
// older forms, channels on one number, positions of two and four numbers, numbers that aren't
// finite, and what other importers stumble over. The checks that run over a folder of files meet
// each of them here first, so that their failure over a folder names a fault of the library.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/fixtures.h"

namespace fixtures {

struct Form {
  friend void PrintTo(const Form& form, std::ostream* out) { *out << form.name; }

  string name;  // A file name, without ".dae".
  string text;
};

namespace forms {

/// The keys at 0, 1 and 2 of the values, whose parameters are `names`. Bezier keys have the
/// tangents `tangents`, whose parameters are `tangent_names`.
inline Channel KeysAt012(const string& id, const string& target, const string& names,
                         const string& values, const string& tangent_names = "",
                         const string& tangents = "") {
  return Keys(id, target, "0 1 2", names, values, tangents.empty() ? "LINEAR" : "BEZIER",
              tangent_names, tangents, tangents);
}

inline string Primitive(const string& name, int count, const string& indices) {
  return Tag(name, Input("VERTEX", "g-v", 0) + Tag("p", indices),
             "count='" + std::to_string(count) + "'");
}

/// The mesh "g", a quad of two triangles, whose positions have the coordinates `names`.
inline string Quad(const string& names = "X Y Z",
                   const string& positions = "0 0 0  4 0 1  4 3 2  0 3 3",
                   const string& primitives = "") {
  const string triangles = Tag("triangles", Input("VERTEX", "g-v", 0) + "<p>0 1 2  0 2 3</p>",
                               "count='2' material='paint'");
  return Library("geometries",
                 fixtures::Mesh("g", positions, triangles + primitives, "", "", names));
}

/// The mesh "g" under node "n", bare and wearing "paint".
inline const string kPlain = "<node id='n'><instance_geometry url='#g'/></node>";
inline const string kPainted =
    "<node id='n'><instance_geometry url='#g'><bind_material><technique_common><instance_material "
    "symbol='paint' "
    "target='#paint'/></technique_common></bind_material></instance_geometry></node>";

/// The mesh "g" under node "n", which holds `transforms`.
inline string Shown(const string& transforms) {
  return Quad() +
         support::SceneOf("<node id='n'>" + transforms + "<instance_geometry url='#g'/></node>");
}

/// A point light "lamp" of the colour whose sid is "color".
inline const string kLamp =
    "<library_lights><light id='lamp'><technique_common><point><color sid='color'>1 0.5 0.25"
    "</color></point></technique_common></light></library_lights>";

/// The effect "fx" with the diffuse colour "diffuse", which the mesh's triangles wear.
inline const string kPaint =
    "<library_effects><effect id='fx'><profile_COMMON><technique sid='common'><phong><diffuse>"
    "<color sid='diffuse'>0.5 0.5 0.5 1</color></diffuse></phong></technique></profile_COMMON>"
    "</effect></library_effects><library_materials><material id='paint'><instance_effect "
    "url='#fx'/></material></library_materials>";

}  // namespace forms

inline std::vector<Form> Forms() {
  using namespace forms;
  using support::Collada;
  using support::SceneOf;
  const string move = "<translate sid='t'>1 2 3</translate>";
  const string turn = "<rotate sid='r'>0 0 1 30</rotate>";
  const string grow = "<scale sid='s'>1 2 3</scale>";
  const string matrix = "<matrix sid='m'>1 0 0 1  0 1 0 2  0 0 1 3  0 0 0 1</matrix>";
  const auto animated = [](const std::vector<Channel>& channels, const string& scene,
                           const string& up_axis = "Y_UP") {
    return Collada(Library("animations", Animation("a", channels)) + scene, up_axis);
  };
  const auto shown = [](const string& names, const string& positions) {
    return Collada(Quad(names, positions) + SceneOf(kPlain));
  };
  // Keys at 0, 1 and 2 of one number, with tangents in the form of older exporters: the value
  // alone, and a second parameter that has no name.
  const string old = "X", unnamed = "X _", one_control = "0 1 2", two_controls = "0 1  1 2  2 0";
  return {
      {"translate_x",
       animated({KeysAt012("a-s", "n/t.X", "X", "1 5 -2", old, one_control)}, Shown(move))},
      {"rotate_angle",
       animated({KeysAt012("a-s", "n/r.ANGLE", "ANGLE", "30 90 -45", unnamed, two_controls)},
                Shown(turn))},
      {"scale_y", animated({KeysAt012("a-s", "n/s.Y", "Y", "2 0.5 3", "XY:float2", two_controls)},
                           Shown(grow))},
      {"matrix_element",
       animated({KeysAt012("a-s", "n/m(3)(1)", "V", "2 7 -1", old, one_control)}, Shown(matrix))},
      {"light_colour_component",
       animated({KeysAt012("a-s", "lamp/color.G", "G", "0 1 0.5", unnamed, two_controls)},
                kLamp + SceneOf("<node id='light'><instance_light url='#lamp'/></node>"))},
      {"effect_colour",
       animated({KeysAt012("a-s", "fx/common/diffuse", "R G B A", "1 0 0 1  0 1 0 1  0 0 1 1",
                           "R G B A", "1 0 0 1  0 1 0 1  0 0 1 1")},
                kPaint + Quad() + SceneOf(kPainted))},
      // A tangent of each number is a time and a value, described once for all three.
      {"bezier", animated({KeysAt012("a-s", "n/t", "X Y Z", "1 2 3  4 5 6  0 0 0", "X Y",
                                     "0 1 0 2 0 3  1 4 1 5 1 6  2 0 2 0 2 0")},
                          Shown(move))},
      {"turned_bezier",
       animated({KeysAt012("a-s", "n/t.Y", "Y", "1 5 -2", old, one_control)}, Shown(move), "Z_UP")},
      {"several_channels",
       animated({KeysAt012("a-t", "n/t.Y", "Y", "0 1 2", old, one_control),
                 KeysAt012("a-r", "n/r.ANGLE", "ANGLE", "0 45 90", unnamed, two_controls)},
                Shown(move + turn))},
      {"nested_animations",
       Collada(Library("animations",
                       Animation("a", {},
                                 Animation("a1", {KeysAt012("a1-s", "n/t.Z", "Z", "3 4 5", old,
                                                            one_control)}) +
                                     Animation("a2", {KeysAt012("a2-s", "n/s", "X Y Z",
                                                                "1 1 1  2 2 2  3 3 3")}))) +
               Shown(move + grow))},
      {"several_animations",
       Collada(Library("animations",
                       Animation("a1", {KeysAt012("a1-s", "n/r.ANGLE", "ANGLE", "0 10 20", old,
                                                  one_control)}) +
                           Animation("a2", {KeysAt012("a2-s", "n/m", "TRANSFORM",
                                                      "1 0 0 1  0 1 0 2  0 0 1 3  0 0 0 1 "
                                                      "2 0 0 1  0 2 0 2  0 0 2 3  0 0 0 1 "
                                                      "1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1")})) +
               Shown(turn + matrix))},
      {"positions_2d", shown("X Y", "0 0  4 0  4 3  0 3")},
      {"positions_4d", shown("XYZW:float4", "0 0 0 1  4 0 1 1  4 3 2 1  0 3 3 1")},
      {"not_a_number", shown("X Y Z", "0 0 0  NaN 0 1  4 3 2  0 3 3")},
      {"infinity", shown("X Y Z", "0 0 0  INF 0 1  4 -INF 2  0 3 3")},
      {"outside_reference",
       Collada(Quad() +
               SceneOf(kPlain + "<node id='far'><instance_geometry url='other.dae#g'/></node>"))},
      {"skew", Collada(Shown("<skew sid='k'>30 0 1 0 1 0 0</skew>"))},
      {"lookat", Collada(Shown("<lookat sid='l'>0 50 0  0 0 -1000  0 1 0</lookat>"))},
      {"strips_fans_and_lines",
       Collada(Quad("X Y Z", "0 0 0  4 0 1  4 3 2  0 3 3",
                    Primitive("lines", 2, "0 1 2 3") + Primitive("linestrips", 1, "0 1 2") +
                        Primitive("trifans", 1, "0 1 2 3") + Primitive("tristrips", 1, "3 2 0 1")) +
               SceneOf(kPlain))},
  };
}

/// Names a case of a table of forms, for INSTANTIATE_TEST_SUITE_P.
inline string FormName(const testing::TestParamInfo<Form>& form) { return form.param.name; }

}  // namespace fixtures
