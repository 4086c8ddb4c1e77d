/*
 * Checks a node's transforms through the public interfaces: object identity, animation curves, the
 * trip through saved text, and the matrices they compose to. The TransformTest cases build nodes
 * with Root in the fixture's document, then read them back directly or out of SaveText. ValuesOf
 * and MatrixOf turn a transform or a node into plain numbers that one assertion can compare. The
 * last test starts from loaded text instead, with a lookat, for which GetTransform answers null.
 */
#include <string>
#include <vector>

#include "tests/scene/graph_fixture.h"

namespace {

using namespace support;
using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;
using testing::Pointwise;
using TransformTest = GraphTest;

// The curve count doubles as the number of values: 3 for a translation or a scale, 4 for a
// rotation, 16 for a matrix. The getters write straight into the vector, so a count that is too
// small would let them write past its end.
std::vector<float> ValuesOf(ICioTransform* transform) {
  std::vector<float> values(transform->GetAnimatedParameter()->GetCurveCount());
  float* v = values.data();
  if (auto* t = Query<ICioTranslationTransform>(transform)) t->GetTranslation(v, v + 1, v + 2);
  if (auto* s = Query<ICioScaleTransform>(transform)) s->GetScale(v, v + 1, v + 2);
  if (auto* m = Query<ICioMatrixTransform>(transform)) m->GetMatrix(v);
  if (auto* r = Query<ICioRotationTransform>(transform)) {
    r->GetAxis(v, v + 1, v + 2);
    v[3] = r->GetAngle();
  }
  return values;
}

Matrix MatrixOf(ICioNode* node, CioResult (ICioNode::*get)(float*)) {
  Matrix matrix{};
  EXPECT_EQ((node->*get)(matrix.data()), CioOk);
  return matrix;
}

TEST_F(TransformTest, BothInterfacesOfATransformAreOneObject) {
  const Node node = Root("node");
  ICioTransform* base = node->AddTransform(CioTransformScale);
  const CioSmartPtr<ICioScaleTransform> typed = Query<ICioScaleTransform>(base);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(Query<ICioTransform>(typed), base);
  EXPECT_EQ(Query<ICioUnknown>(typed), base);
  EXPECT_EQ(Query<ICioTranslationTransform>(base), nullptr);
  EXPECT_EQ(typed->GetType(), CioTransformScale);

  ICioAnimatedParameter* parameter = base->GetAnimatedParameter();
  EXPECT_EQ(typed->GetAnimatedParameter(), parameter);
  // Asking twice must give the same curve object. A scale has three curves, so 2 is the last
  // index.
  EXPECT_EQ(parameter->GetCurve(2), parameter->GetCurve(2));
  EXPECT_EQ(parameter->GetCurve(-1), nullptr);
  EXPECT_EQ(parameter->GetCurve(3), nullptr);

  EXPECT_EQ(node->AddTransform(-1), nullptr);
  EXPECT_EQ(node->AddTransform(4), nullptr);
  EXPECT_EQ(node->GetTransformCount(), 1);
  EXPECT_EQ(node->GetTransform(1), nullptr);
}

TEST_F(TransformTest, EveryKindComesBackWithItsValuesAndCurves) {
  const Node node = Root("node");
  for (int type = 0; type < 4; ++type) node->AddTransform(type);
  EXPECT_EQ(MatrixOf(node, &ICioNode::GetLocalMatrix), kIdentity);

  const std::vector<float> values[] = {{0.1f, -2, 3e-20f},
                                       {0, 2, 0, 33.3f},
                                       {4, 5, 6},
                                       {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}};
  Query<ICioTranslationTransform>(node->GetTransform(0))->SetTranslation(0.1f, -2, 3e-20f);
  Query<ICioRotationTransform>(node->GetTransform(1))->SetAxis(0, 2, 0);
  Query<ICioRotationTransform>(node->GetTransform(1))->SetAngle(33.3f);
  Query<ICioScaleTransform>(node->GetTransform(2))->SetScale(4, 5, 6);
  Query<ICioMatrixTransform>(node->GetTransform(3))->SetMatrix(values[3].data());

  // No two curves have the same values, nor the neighbours the same times or interpolations.
  int serial = 0;
  for (int type = 0; type < 4; ++type) {
    ICioAnimatedParameter* parameter = node->GetTransform(type)->GetAnimatedParameter();
    // GetCurve answers null past the last curve, which ends the loop. `serial` rises once per
    // curve, from 0 to 25 over the 3 + 4 + 3 + 16 curves.
    for (int i = 0; ICioAnimationCurve* curve = parameter->GetCurve(i); ++i, ++serial) {
      // The step is 1, 1.25 or 1.5 in turn. Curve 4 steps by 1.25 and gets the values 4, 5.5625
      // and 10.25 at 0, 1.25 and 2.5; curve 5 steps by 1.5 and gets only two keys.
      for (float time = 0; time < 3; time += 1 + serial % 3 * 0.25f) {
        const float value = serial + time * time;
        const float bezier[] = {time - 0.3f, value - 1, time + 0.3f, value + 2};
        const float tcb[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f};
        curve->AddKey(serial % 4, time, value, serial % 4 == CioCurveTcb ? tcb : bezier);
      }
    }
  }

  const std::string text = SaveText(document_);
  // In memory the translation 10 11 12 is in the last four floats. The file has the transpose, so
  // each of its rows ends with one of them.
  EXPECT_THAT(text, HasSubstr(">1 4 7 10 2 5 8 11 3 6 9 12 0 0 0 1</matrix>"));
  const Document loaded = LoadText(text);
  ICioNode* again = loaded->FindNode("node");
  ASSERT_EQ(again->GetTransformCount(), 4);
  for (int type = 0; type < 4; ++type) {
    ICioTransform* transform = again->GetTransform(type);
    EXPECT_EQ(transform->GetType(), type);
    // Compared exactly, so the text must carry enough digits to give back the same floats, even
    // 3e-20f.
    EXPECT_EQ(ValuesOf(transform), values[type]);
    for (int i = 0; ICioAnimationCurve* curve = transform->GetAnimatedParameter()->GetCurve(i);
         ++i) {
      ICioAnimationCurve* set = node->GetTransform(type)->GetAnimatedParameter()->GetCurve(i);
      // Sampling starts before the first key and runs past the last, so the ends of the curve are
      // compared too.
      for (float time = -0.5f; time < 3.5f; time += 0.2f) {
        ASSERT_EQ(curve->Evaluate(time), set->Evaluate(time)) << type << ' ' << i << ' ' << time;
      }
    }
  }
  EXPECT_EQ(CountOf(SaveText(loaded), "<channel "), CountOf(text, "<channel "));
}

TEST_F(TransformTest, KeyCodesChooseTheInterpolation) {
  const float tangents[] = {-1, 100, 1, 8};  // Only the out-tangent shapes what follows the key.
  const float level[] = {2, 8, 4, 100};
  const struct {
    int code;
    // The value at time 1.5, between the keys (0, 0) and (3, 8). The Bezier control points (1, 8)
    // and (2, 8) put the curve parameter at 0.5 there, which gives (0 + 3 * 8 + 3 * 8 + 8) / 8 =
    // 7. Codes 7 and -1 act as linear and give 4.
    float midway;
  } cases[] = {{CioCurveLinear, 4}, {CioCurveStep, 0}, {CioCurveBezier, 7}, {7, 4}, {-1, 4}};
  for (const auto& [code, midway] : cases) {
    ICioAnimationCurve* curve =
        Root("node")->AddTransform(CioTransformScale)->GetAnimatedParameter()->GetCurve(0);
    // The later key goes in first, so the curve has to order its keys by time.
    curve->AddKey(code, 3, 8, level);
    curve->AddKey(code, 0, 0, tangents);
    EXPECT_NEAR(curve->Evaluate(1.5f), midway, 1e-4) << code;
  }
}

TEST_F(TransformTest, KeysOfEqualTimesKeepTheOrderInWhichTheyCame) {
  ICioAnimationCurve* curve =
      Root("node")->AddTransform(CioTransformScale)->GetAnimatedParameter()->GetCurve(0);
  // Each key's value is its place in the order of arrival, and its time runs down from 2 to 0 and
  // again. The keys come in two batches, large enough for a sort that isn't stable to show, and
  // the second is saved without being evaluated first.
  constexpr int kKeys = 120;
  const auto add = [&](int first, int end) {
    for (int i = first; i < end; ++i) {
      curve->AddKey(CioCurveLinear, static_cast<float>(2 - i % 3), static_cast<float>(i), {});
    }
  };
  add(0, kKeys / 2);
  // The last key to arrive at a shared time decides the value there: 59. Just after it, the curve
  // runs to the first key at time 1, whose value is 1, so halfway it is (59 + 1) / 2 = 30.
  EXPECT_EQ(curve->Evaluate(0), kKeys / 2 - 1);
  EXPECT_EQ(curve->Evaluate(0.5f), (kKeys / 2 - 1 + 1) / 2.0f);
  add(kKeys / 2, kKeys);
  std::string values;
  for (const int time : {0, 1, 2}) {
    for (int i = 2 - time; i < kKeys; i += 3) values += std::to_string(i) + ' ';
  }
  // The trailing space becomes the start of the end tag, so the match covers the whole array.
  values.back() = '<';
  EXPECT_THAT(SaveText(document_), HasSubstr('>' + values + "/float_array>"));
}

TEST_F(TransformTest, ATcbKeyTakesItsBiasBeforeItsContinuity) {
  ICioTransform* transform = Root("node")->AddTransform(CioTransformScale);
  const float extra[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  transform->GetAnimatedParameter()->GetCurve(0)->AddKey(CioCurveTcb, 0, 1, extra);
  const std::string text = SaveText(document_);
  // The second and third numbers given to AddKey change places in the file, and the last two are
  // saved apart from them.
  EXPECT_THAT(text, HasSubstr(">0.1 0.3 0.2<"));
  EXPECT_THAT(text, HasSubstr(">0.4 0.5<"));
}

TEST_F(TransformTest, EulerRotationsAreListedInReverseOfTheirOrder) {
  const char* const listed[] = {"ZYX", "YZX", "ZXY", "XZY", "YXZ", "XYZ"};
  const std::vector<float> about[] = {{1, 0, 0, 10}, {0, 1, 0, 20}, {0, 0, 1, 30}};
  for (int order = 0; order < 6; ++order) {
    const Node node = Root("node");
    ASSERT_EQ(node->AddEulerRotation(10, 20, 30, order), CioOk);
    for (int i = 0; i < 3; ++i) {
      // The letter less 'X' is the index into `about`: order 0 starts with 'Z', which is 2, so its
      // first transform must turn 30 about z.
      EXPECT_EQ(ValuesOf(node->GetTransform(i)), about[listed[order][i] - 'X']) << order;
    }
  }
  const Node bad = Root("bad");
  EXPECT_EQ(bad->AddEulerRotation(10, 20, 30, 6), CioErrInvalidArg);
  EXPECT_EQ(bad->AddEulerRotation(10, 20, 30, -1), CioErrInvalidArg);
  // Each refused call still adds three transforms, 2 * 3 = 6, but they leave the matrix an
  // identity.
  EXPECT_EQ(bad->GetTransformCount(), 6);
  EXPECT_EQ(MatrixOf(bad, &ICioNode::GetLocalMatrix), kIdentity);

  const std::string text = SaveText(document_);
  EXPECT_EQ(CountOf(text, "sid=\"rotateX\">1 0 0 10<"), 6);
  EXPECT_EQ(CountOf(text, "sid=\"rotateY\">0 1 0 20<"), 6);
  EXPECT_EQ(CountOf(text, "sid=\"rotateZ\">0 0 1 30<"), 6);
}

TEST_F(TransformTest, MatricesComposeInListOrderAndFollowAMove) {
  const Node parent = Root("parent");
  const Node child = Root("child");
  parent->AddTranslation(1, 2, 3);
  parent->AddEulerRotation(0, 0, 90, CioRotationXYZ);
  child->AddScale(2, 3, 4);
  child->AddTranslation(5, 0, 0);
  child->MoveTo(parent);
  // A transform acts inside those listed before it, so the scale of 2 stretches the later
  // translation of 5 to 10.
  EXPECT_EQ(MatrixOf(child, &ICioNode::GetLocalMatrix),
            (Matrix{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 0, 0, 1}));
  // The parent turns the child's x axis (2, 0, 0) to (0, 2, 0) and its offset (10, 0, 0) to (0,
  // 10, 0), then adds (1, 2, 3) to reach (1, 12, 3). The tolerance is for the cosine of 90
  // degrees, which isn't exactly 0 in floats.
  EXPECT_THAT(
      MatrixOf(child, &ICioNode::GetWorldMatrix),
      Pointwise(FloatNear(1e-5f), Matrix{0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 12, 3, 1}));
}

TEST(LoadedTransforms, ALookAtKeepsItsPositionAndCountsInTheMatrix) {
  const Document document = LoadFragment(SceneOf(R"(<node id="node">
    <translate>1 0 0</translate><lookat>0 0 5 0 0 0 0 1 0</lookat><translate>0 2 0</translate>
    </node>)"));
  ICioNode* node = document->FindNode("node");
  ASSERT_EQ(node->GetTransformCount(), 3);
  // The lookat keeps its index and is counted, so a loop up to GetTransformCount has to expect
  // null within the range.
  EXPECT_EQ(node->GetTransform(1), nullptr);
  EXPECT_THAT(ValuesOf(node->GetTransform(2)), ElementsAre(0, 2, 0));
  // An eye at (0, 0, 5) that looks down -z with y up is a plain move by 5 along z, which adds to
  // the other two moves.
  EXPECT_EQ(MatrixOf(node, &ICioNode::GetLocalMatrix),
            (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 5, 1}));
}

}  // namespace
