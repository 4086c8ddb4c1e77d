// What the library doesn't model goes through a load and a save in its place.
#include <functional>

#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;

// The schema wants both dates in an <asset>, so the <asset> that a test gives to a node takes them
// from here.
const string kDates =
    "<created>2001-02-03T04:05:06Z</created><modified>2001-02-03T04:05:06Z</modified>";

// The references in this text lead outside it: the hull names "#g", the physics instance has the
// parent "#n", and the clip plays "#glow" and "#heavy". A test that uses it has to supply that
// geometry, that node and those two animations. The integer 16777217 is 2^24 + 1, which a float
// can't hold, so a detour through floats would show up as 16777216.
const string kUnmodelled = R"(
  <library_effects><effect id="fx">
    <annotate name="note"><string>shiny</string></annotate>
    <newparam sid="gloss"><semantic>GLOSS</semantic><float2>1 2</float2></newparam>
    <profile_GLSL><code sid="source">if (a &lt; b) { gl_FragColor = c; }</code>
      <technique sid="t"><pass sid="p"><depth_test_enable value="true"/></pass></technique>
    </profile_GLSL>
    <profile_COMMON><technique sid="common"><phong>
      <emission><color sid="glow">0 0.5 0 1</color></emission><specular><color>1 1 1 1</color></specular>
      <shininess><float>20</float></shininess><index_of_refraction><float>1.3</float></index_of_refraction>
    </phong></technique></profile_COMMON>
  </effect></library_effects>
  <library_materials><material id="m"><instance_effect url="#fx">
    <technique_hint platform="PC" ref="t"/><setparam ref="gloss"><float2>3 4</float2></setparam>
  </instance_effect></material></library_materials>
  <library_images><image id="inline" format="PNG" width="1" height="1"><data>89504E47</data></image></library_images>
  <library_geometries id="shapes" name="Shapes"><geometry id="curve"><spline closed="true">
    <source id="knots"><int_array id="knots-array" count="2">16777217 -3</int_array></source>
    <source id="flags"><bool_array id="flags-array" count="2">true false</bool_array></source>
    <control_vertices><input semantic="POSITION" source="#knots"/></control_vertices>
  </spline></geometry>
  <geometry id="hull"><convex_mesh convex_hull_of="#g"/></geometry></library_geometries>
  <library_physics_materials><physics_material id="rubber"><technique_common>
    <restitution>0.9</restitution></technique_common></physics_material></library_physics_materials>
  <library_physics_models><physics_model id="ball"><rigid_body sid="body"><technique_common>
    <mass sid="mass">2</mass><instance_physics_material url="#rubber"/>
    <shape><instance_geometry url="#hull"/><translate>1 2 3</translate></shape>
  </technique_common></rigid_body></physics_model></library_physics_models>
  <library_force_fields><force_field id="wind"><technique profile="other"><speed>3</speed></technique>
  </force_field></library_force_fields>
  <library_physics_scenes><physics_scene id="world">
    <instance_physics_model url="#ball" parent="#n"/>
    <technique_common><gravity>0 -9.8 0</gravity></technique_common>
  </physics_scene></library_physics_scenes>
  <library_animation_clips><animation_clip id="clip" start="0" end="2">
    <instance_animation url="#glow"/><instance_animation url="#heavy"/>
  </animation_clip></library_animation_clips>)";

TEST(Preserving, WhatTheLibraryHasNoInterfaceFor) {
  // Both animations aim at values inside the unmodelled text: the green of the effect's emission,
  // and the mass of the rigid body.
  string text =
      Collada(kUnmodelled + kCameraAndLight + Library("geometries", Triangle("g")) +
              Library("animations", Animation("glow", "fx/common/glow.G", "0 2", "0.5 1") +
                                        Animation("heavy", "ball/body/mass", "0 2", "2 3")) +
              SceneOf("<node id='n' layer='front back'><asset>" + kDates +
                      "<unit meter='0.01' name='cm'/></asset>" +
                      "<instance_camera url='#eye' sid='view' name='View'/>" + Painted("g", "m") +
                      "<instance_light url='#lamp'/></node>"
                      "<evaluate_scene><render "
                      "camera_node='#n'><layer>front</layer></render></evaluate_scene>"));
  text = Replaced(text, "<scene>", "<scene><instance_physics_scene url='#world'/>");
  // The year is part of the pattern because the node has an <asset> too. That one starts with
  // 2001, so the contributors go to the document's own asset and not to the node's.
  text =
      Replaced(text, "<asset><created>2020",
               "<asset><contributor><author>One</author><copyright>Mine</copyright></contributor>"
               "<contributor><author>Two</author><source_data>a.max</source_data></"
               "contributor><created>2020");
  text = Replaced(text, "<up_axis>", "<revision>7</revision><title>All of it</title><up_axis>");
  // Checked before the round trip, so that a difference found later can't be blamed on a file that
  // was wrong from the start.
  ASSERT_TRUE(IsValidCollada(text));

  const Xml saved = ParseXml(RoundTrip(text));
  EXPECT_THAT(saved.ById("knots-array").Words(), ElementsAre("16777217", "-3"));
  // The targets have to come back letter for letter, because the ids and sids that they walk
  // through are kept as they were.
  EXPECT_EQ(saved.ById("glow").Child("channel")["target"], "fx/common/glow.G");
  EXPECT_EQ(saved.ById("heavy").Child("channel")["target"], "ball/body/mass");
}

TEST(Preserving, ForeignExtrasAndAttributesOnEveryElementAlsoWhenItIsEdited) {
  string text =
      Collada(Library("images", Image("i", "a.png")) + Material("m", "<lambert/>") +
              kCameraAndLight + Library("geometries", Triangle("g")) +
              Library("controllers", Skin("skin", "morph", "n n") + Morph("morph", "g", "g", "1")) +
              Library("animations", Animation("a", "n/move.X", "0 1", "0 1")) +
              SceneOf("<node id='n' sid='n'><translate sid='move'>0 0 0</translate>" +
                      Painted("g", "m") + "</node>"));
  // "technique" has to come first. The extras added here hold a </technique> of their own, and
  // since each replacement reaches all matches, a later turn would put extras inside the extras of
  // the names before it.
  for (const string name : {"technique", "image",          "profile_COMMON",
                            "effect",    "material",       "optics",
                            "camera",    "light",          "vertices",
                            "triangles", "mesh",           "geometry",
                            "joints",    "vertex_weights", "skin",
                            "targets",   "morph",          "controller",
                            "animation", "bind_material",  "instance_geometry",
                            "node",      "visual_scene",   "library_geometries",
                            "scene",     "COLLADA"}) {
    // Going in just before the closing tag makes the extra the last child, which is where the
    // schema has it in these elements. The slash and the ">" keep "scene" from matching
    // "visual_scene", and "technique" from matching "technique_common".
    const string end = "</" + name + ">";
    // The "kind" tells which element an extra came from. The content "007 x" would lose its zeros
    // or its letter if it were read as a number and written again.
    const string technique =
        "<technique profile='other'><of kind='" + name + "'>007 x</of></technique>";
    text = Replaced(text, end, Tag("extra", technique, "type='t'") + end);
  }
  // This has to happen before the unknown attributes go in, since the schema refuses those. For
  // the same reason the save at the end is only checked for being well-formed.
  ASSERT_TRUE(IsValidCollada(text));
  RoundTrip(text);

  // The space after the name limits the match to opening tags that already have an attribute, and
  // keeps longer names that start the same way out of it.
  for (const string name :
       {"image", "material", "camera", "light", "geometry", "source", "triangles", "skin", "morph",
        "sampler", "translate", "node", "instance_material"}) {
    text = Replaced(text, "<" + name + " ", "<" + name + " unknown='" + name + "' ");
  }
  const Document document = LoadText(text);
  // Four corners of (position, normal, uv), with -1 for the normal and the uv, which this mesh
  // doesn't have. A <triangles> element can't hold a face of four corners, so this edit asks for
  // more than another three indices at the end of its list.
  const int corners[] = {0, -1, -1, 1, -1, -1, 2, -1, -1, 0, -1, -1};
  const float matrix[16] = {};
  // From here on each kind of object is edited once, since an edited element may be written anew,
  // and what the library doesn't know has to survive that too.
  document->GetImage(0)->SetFileName("b.png");
  document->GetMaterial(0)->SetDiffuseTexture(document->GetImage(0));
  document->GetCamera(0)->SetProjection(CioProjectionOrthographic);
  document->GetLight(0)->SetType(CioLightAmbient);
  document->GetGeometry(0)->GetPositions()->AddValue(1, 1, 1);
  document->GetGeometry(0)->GetPolygons(0)->AddPolygon(4, corners);
  document->GetSkin(0)->AddJoint("n", matrix);
  document->GetMorph(0)->AddTarget(document->GetGeometry(0), 0);
  document->FindNode("n")->GetTransform(0)->GetAnimatedParameter()->GetCurve(0)->AddKey(
      CioCurveStep, 5, 5, nullptr);
  const string saved = SaveText(document, Check::kWellFormed);
  // The parts stop before any quote, because the text above uses single quotes and the saved file
  // double ones.
  for (const char* part : {"<of kind=", ">007 x</of>", " unknown="}) {
    // Equal counts rule out both a lost extra and one that was written twice.
    EXPECT_EQ(CountOf(saved, part), CountOf(text, part)) << part;
  }
}

TEST(Preserving, TheInsideOfAnExtraIsNotInterpreted) {
  // Each piece is a trap for a reader that looks inside: a count that doesn't fit the list, a
  // number with more digits than a float has, mixed text with a comment, the id "n" that a real
  // node has too, an id that isn't a valid name, and a foreign namespace declared on the spot.
  const string inside =
      "<float_array count='9'>0.10000000000000001 1.0 x</float_array>"
      "<p>one <b>two</b><!-- 2 --> three &amp; <i/>four</p>"
      "<node id='n'/><layer id='1 a'/><layer id='n'/><x:own xmlns:x='urn:x' x:a='1'><![CDATA[<raw> "
      "& ]]></x:own>";
  // The same inside is used under two profiles, on an image and on a node, which is why each part
  // is expected twice below.
  const auto extra = [&](const string& profile) {
    return Tag("extra", Tag("technique", inside, "profile='" + profile + "'"));
  };
  // No object of the library's reads its profile on an image.
  const Document document = LoadFragment(
      Library("images", Replaced(Image("i", "a.png"), "</image>", extra("MORVIK") + "</image>")) +
      SceneOf("<node name='outer'>" + extra("other") + "</node><node id='n' name='real'/>"));
  // The images come first in the file, so a reader that took ids from extras would meet the
  // nameless <node id='n'/> before the real one.
  EXPECT_STREQ(document->FindNode("n")->GetName(), "real");
  const string saved = SaveText(document, Check::kWellFormed);
  // Markup comes back in an equivalent form: attributes get double quotes, and the CDATA section
  // becomes escaped text, with its last space still there.
  for (const char* part :
       {">0.10000000000000001 1.0 x<", "<p>one <b>two</b><!-- 2 --> three &amp; <i/>four</p>",
        "urn:x", "<layer id=\"1 a\"", "<layer id=\"n\"", ">&lt;raw&gt; &amp; <"}) {
    EXPECT_EQ(CountOf(saved, part), 2) << part;
  }
}

TEST(Preserving, ACurveOfAnExtraGoesWhereItsNodeGoes) {
  // The target starts at the id "outer" and goes on by the sids "inner" and "speed", because the
  // inner node has no id in the file.
  const Document document = LoadFragment(
      Library("animations", Animation("a", "outer/inner/speed", "0 1", "2 3")) +
      SceneOf(
          "<node id='outer'><node sid='inner'><extra><technique profile='other'>"
          "<speed sid='speed'>2</speed></technique></extra></node></node><node id='elsewhere'/>"));
  ICioNode* inner = document->FindNode("outer")->GetChild(0);
  inner->MoveTo(document->FindNode("elsewhere"));
  // After the move the path through "outer" leads nowhere. The saved target therefore starts at
  // the inner node itself, by the id that the library has for it.
  EXPECT_EQ(ParseXml(SaveText(document)).First("channel")["target"],
            inner->GetId() + string("/speed"));
  // With the node goes the value that the curve drives, so no channel may be left that points at
  // it.
  inner->Delete();
  EXPECT_FALSE(ParseXml(SaveText(document)).First("channel"));
}

TEST(Preserving, FloatsHaveTheFewestDigitsThatReadBack) {
  const string positions =
      "0.100000001 1.000000 0.333333343 16777216 1.17549435e-38 -2.50 123456.789 1e10 0";
  const Xml saved =
      ParseXml(SaveText(LoadFragment(Library("geometries", Triangle("g", positions)))));
  // For example, the float nearest to 123456.789 is 123456.7890625, and its neighbours are
  // 0.0078125 away. So 123456.79 reads back as the same float, while 123456.8 would not. The
  // exponent may be written either way, as both forms mean the same number.
  EXPECT_THAT(saved.First("float_array").Words(),
              ElementsAre("0.1", "1", "0.33333334", "16777216", "1.1754944e-38", "-2.5",
                          "123456.79", testing::AnyOf("1e+10", "1e10"), "0"));
}

TEST(Preserving, AnEffectWithoutTheCommonProfileStaysInItsLibrary) {
  const string saved = SaveText(LoadFragment(R"(
    <library_effects><effect id="fx"><profile_GLSL><technique sid="t"><pass/></technique></profile_GLSL></effect></library_effects>
    <library_materials><material id="m"><instance_effect url="#fx"/></material></library_materials>)"));
  EXPECT_TRUE(ParseXml(saved).ById("fx").Child("profile_GLSL"));
  // The material refers to an effect named after itself instead of "fx", which stays behind with
  // its foreign profile as the line above checks.
  EXPECT_THAT(saved, HasSubstr("url=\"#m-effect\""));
}

// An empty source is a valid address, though no reader can follow it. A controller that a file
// holds so is saved as it was read, with its instances and the skins over it, while one that the
// host made and never aimed stays out of the file.
TEST(Preserving, AControllerWhateverSourceItNames) {
  const string instance =
      "<instance_controller url='#outer'><skeleton>#n</skeleton></instance_controller>";
  // The count is the number of controllers that the file itself holds. In the last case the skin
  // has a proper source, but the morph under it doesn't, so the chain still ends in no geometry.
  const struct {
    string controllers;
    int count;
  } files[] = {
      {Replaced(Skin("outer", "g", "n n"), "source='#g'", "source=''"), 1},
      {Replaced(Morph("outer", "g", "g", "0.5"), "source='#g'", "source=''"), 1},
      {Skin("outer", "inner", "n n") +
           Replaced(Morph("inner", "g", "g", "0.5"), "source='#g'", "source=''"),
       2},
  };
  for (const auto& [controllers, count] : files) {
    const string text = Collada(
        Library("geometries", Triangle("g")) + Library("controllers", controllers) +
        SceneOf("<node id='n' sid='n' type='JOINT'/><node id='figure'>" + instance + "</node>"));
    ASSERT_TRUE(IsValidCollada(text));
    const Xml saved = ParseXml(RoundTrip(text));
    EXPECT_EQ(saved.All("controller").size(), static_cast<size_t>(count)) << controllers;
    EXPECT_TRUE(saved.ById("figure").Child("instance_controller")) << controllers;

    const Document document = LoadText(text);
    // Three controllers that the host makes and that reach no geometry: a skin without a target, a
    // morph without a base, and a skin over that morph. Setting the morph as a target succeeds, so
    // it is the save that has to leave the pair out.
    CioSmartPtr<ICioSkin> loose;
    document->CreateSkin("loose", loose);
    CioSmartPtr<ICioMorph> base_less;
    document->CreateMorph("base_less", base_less);
    CioSmartPtr<ICioSkin> over;
    document->CreateSkin("over", over);
    ASSERT_EQ(over->SetTargetMorph(base_less), CioOk);
    const Xml edited = ParseXml(SaveText(document));
    // The same number as before the edit shows two things at once: the controllers of the file are
    // still there, and none of the three new ones has joined them.
    EXPECT_EQ(edited.All("controller").size(), static_cast<size_t>(count)) << controllers;
  }
}

// The weights' source reads the second number of the array "all-array", which another source
// holds, and the file may animate it there.
TEST(Preserving, AWeightThatAMorphReadsFromAnotherSourceWhenItsAnimationIsAskedFor) {
  // The accessor skips one number and takes one, so the weight is 0.75, the second number of
  // "all-array".
  const string weights =
      Source("all", "X", "0.25 0.75") +
      "<source id='smile-w'><technique_common><accessor source='#all-array' count='1' offset='1'>"
      "<param name='MORPH_WEIGHT' type='float'/></accessor></technique_common></source>";
  const string controller = Tag(
      "controller",
      Tag("morph",
          Source("smile-t", "MORPH_TARGET", "shape", "IDREF") + weights +
              Tag("targets", Input("MORPH_TARGET", "smile-t") + Input("MORPH_WEIGHT", "smile-w")),
          "source='#base'"),
      "id='smile'");
  const string content = Library("geometries", Triangle("base") + Triangle("shape")) +
                         Library("controllers", controller) +
                         SceneOf("<node id='n'><instance_controller url='#smile'/></node>");
  // Indices in a target count from 0, so "(1)" is the 0.75 that the morph reads.
  const string animation = Library("animations", Animation("a", "all-array(1)", "0 1", "0 1"));
  // Gives the weight's first curve, which can be asked for and evaluated even when nothing
  // animates the weight.
  const auto curve = [](ICioMorph* morph) {
    CioSmartPtr<ICioAnimatedParameter> weight;
    EXPECT_TRUE(morph->GetTargetWeightAnimatedParameter(0, weight));
    return CioSmartPtr<ICioAnimationCurve>(weight->GetCurve(0));
  };
  for (const bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "animated" : "still");
    const string file = (animated ? animation : "") + content;
    // Saved without a question asked, as the measure for the second copy, whose curve and weight
    // are read before it is saved.
    const string untouched = SaveText(LoadFragment(file));
    const Document document = LoadFragment(file);
    // The keys (0, 0) and (1, 1) give 0.5 halfway, and a curve without keys gives 0. The weight
    // itself stays 0.75 in both cases, as the curve doesn't change it.
    EXPECT_EQ(curve(document->GetMorph(0))->Evaluate(0.5f), animated ? 0.5f : 0);
    EXPECT_EQ(document->GetMorph(0)->GetTargetWeight(0), 0.75f);
    EXPECT_EQ(SaveText(document), untouched);

    // A key goes where the weight is animated, or else into a list of the morph's own.
    curve(document->GetMorph(0))->AddKey(CioCurveLinear, 2, 3, nullptr);
    const string saved = SaveText(document);
    // In the animated case the new key joins the channel that is there, and no second one appears.
    // Otherwise the channel goes to the morph's own list, and the shared array gets none.
    EXPECT_EQ(CountOf(saved, "target=\"all"), animated ? 1 : 0);
    EXPECT_EQ(ParseXml(saved).ById("all-array").Words(), std::vector<string>({"0.25", "0.75"}));
    for (const Document& each : {document, SaveAndReload(document)}) {
      EXPECT_EQ(curve(each->GetMorph(0))->Evaluate(2), 3);
      // Between the first two keys nothing has changed. Where the key (2, 3) is the only one, its
      // value also holds before its time.
      EXPECT_EQ(curve(each->GetMorph(0))->Evaluate(0.5f), animated ? 0.5f : 3);
    }

    // A weight that is set moves into the morph's own list, and a curve handed out before follows
    // it there.
    const Document moved = LoadFragment(file);
    const CioSmartPtr<ICioAnimationCurve> before = curve(moved->GetMorph(0));
    // The curve is used once before the weight moves, so that the key added afterwards comes
    // through an object that has already worked at the old place.
    before->Evaluate(0.5f);
    ASSERT_EQ(moved->GetMorph(0)->SetTargetWeight(0, 0.5f), CioOk);
    before->AddKey(CioCurveLinear, 2, 3, nullptr);
    for (const Document& each : {moved, SaveAndReload(moved)}) {
      EXPECT_EQ(curve(each->GetMorph(0))->Evaluate(2), 3);
    }
  }
}

// A morph may read its weights from an array that a mesh reads too. The weights that the host
// sets or animates are then the morph's own, and the mesh stays as it was.
TEST(Preserving, AMeshWhoseArrayAMorphReadsItsWeightsFrom) {
  // The morph now takes its weight from the first number of the mesh's positions, the X of the
  // first point.
  const string controllers =
      Library("controllers", Replaced(Morph("smile", "shape", "shape", "0.5"),
                                      "source='#smile-w-array'", "source='#shape-p-array'"));
  const Floats positions = {1, 2, 3, 4, -5, 6, -7, 8, 10};
  const auto curve = [](ICioMorph* morph) {
    CioSmartPtr<ICioAnimatedParameter> weight;
    EXPECT_TRUE(morph->GetTargetWeightAnimatedParameter(0, weight));
    return CioSmartPtr<ICioAnimationCurve>(weight->GetCurve(0));
  };
  // Two ways to change the weight, each with the matching way to read it back: the plain value,
  // and a key at time 0.
  const struct {
    std::function<void(ICioMorph*)> set;
    std::function<float(ICioMorph*)> get;
  } weights[] = {
      {[](ICioMorph* morph) { EXPECT_EQ(morph->SetTargetWeight(0, 0.7f), CioOk); },
       [](ICioMorph* morph) { return morph->GetTargetWeight(0); }},
      {[&](ICioMorph* morph) { curve(morph)->AddKey(CioCurveLinear, 0, 0.7f, nullptr); },
       [&](ICioMorph* morph) { return curve(morph)->Evaluate(0); }},
  };
  for (const auto& [set, get] : weights) {
    const Document document = LoadFragment(Library("geometries", Triangle("shape")) + controllers);
    ASSERT_EQ(ValuesOf(document->GetGeometry(0)->GetPositions()), positions);
    set(document->GetMorph(0));
    const string saved = SaveText(document);
    EXPECT_EQ(CountOf(saved, "\"#shape-p-array\""), 1);  // The mesh's accessor.
    // A channel on the mesh's array would move a point of the mesh along with the weight.
    EXPECT_EQ(CountOf(saved, "target=\"shape-p"), 0);
    for (const Document& each : {document, SaveAndReload(document)}) {
      EXPECT_EQ(ValuesOf(each->GetGeometry(0)->GetPositions()), positions);
      EXPECT_EQ(get(each->GetMorph(0)), 0.7f);
    }
  }
}

}  // namespace
