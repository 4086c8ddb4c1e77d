/*
 * Checks that a camera and a light keep their values through a save and a reload, what their
 * IsEqual tolerates, and how they answer once they have lost their entity. The fixture gives each
 * test a new document with one of each. The ValuesOf overloads gather the getters into an array,
 * so that a whole object is compared at once, in the order listed there.
 */
#include <array>
#include <cmath>
#include <string>

#include "tests/support/support.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Optics : public testing::Test {
 protected:
  Optics() {
    document->CreateCamera("Cam", camera);
    document->CreateLight("Key light", light);
  }

  // Members are destroyed in reverse order, so the camera and the light are let go before the
  // document.
  support::Document document = support::NewDocument();
  CioSmartPtr<ICioCamera> camera;
  CioSmartPtr<ICioLight> light;
};

std::array<float, 7> ValuesOf(ICioCamera* c) {
  return {c->GetXFov(),        c->GetXMag(),  c->GetYFov(), c->GetYMag(),
          c->GetAspectRatio(), c->GetNearZ(), c->GetFarZ()};
}

std::array<float, 8> ValuesOf(ICioLight* l) {
  // The zeros stand if GetColor writes nothing, which the last test relies on.
  float r = 0, g = 0, b = 0;
  l->GetColor(&r, &g, &b);
  return {r,
          g,
          b,
          l->GetConstantAttenuation(),
          l->GetLinearAttenuation(),
          l->GetQuadraticAttenuation(),
          l->GetFalloffAngle(),
          l->GetFalloffExponent()};
}

TEST_F(Optics, NewOnesHaveIdsAndRefuseUnknownCodes) {
  EXPECT_STREQ(camera->GetId(), "Cam-camera");
  EXPECT_EQ(camera->SetProjection(3), CioErrInvalidArg);
  EXPECT_EQ(camera->GetProjection(), CioProjectionPerspective);
  EXPECT_STREQ(light->GetId(), "Key_light");
  // A new light may be left without a type. Saved that way it is read back as a point light, and
  // the loaded one then refuses to be unset.
  EXPECT_EQ(light->SetType(CioLightUnset), CioOk);
  EXPECT_EQ(light->GetType(), CioLightUnset);

  const support::Document loaded = support::SaveAndReload(document);
  EXPECT_TRUE(camera->IsEqual(loaded->GetCamera(0)));
  ICioLight* read = loaded->GetLight(0);
  EXPECT_EQ(read->SetType(CioLightUnset), CioErrInvalidArg);
  EXPECT_EQ(read->SetType(5), CioErrInvalidArg);
  EXPECT_EQ(read->GetType(), CioLightPoint);
}

TEST_F(Optics, CameraComesBackInEitherProjection) {
  // Angle and magnification share a value on each axis, so 60 and 40 each come back twice, and the
  // aspect ratio follows as 60 / 40 = 1.5.
  camera->SetXFov(60);
  camera->SetYMag(40);
  camera->SetNearZ(0.1f);
  camera->SetFarZ(500);
  for (const int projection : {CioProjectionOrthographic, CioProjectionPerspective}) {
    camera->SetProjection(projection);
    const std::string text = support::SaveText(document);
    // The tag is matched without its closing bracket, so attributes may follow the name.
    EXPECT_THAT(text, HasSubstr(projection == CioProjectionPerspective ? "<xfov" : "<xmag"));
    const support::Document loaded = support::LoadText(text);
    ICioCamera* read = loaded->GetCamera(0);
    EXPECT_EQ(read->GetProjection(), projection);
    EXPECT_THAT(ValuesOf(read), ElementsAre(60, 60, 40, 40, 1.5f, 0.1f, 500));
    EXPECT_TRUE(camera->IsEqual(read));
    // The next float above 0.1 is enough to make the cameras unequal.
    read->SetNearZ(std::nextafter(0.1f, 1.0f));
    EXPECT_FALSE(camera->IsEqual(read));
  }
}

TEST_F(Optics, CameraComesBackWithAnAspectRatioOfItsOwn) {
  camera->SetYFov(37);
  camera->SetAspectRatio(1.7f);
  EXPECT_EQ(ValuesOf(support::SaveAndReload(document)->GetCamera(0)), ValuesOf(camera));
  // The angles set here would give 50 / 37, about 1.35, so a ratio of 2 has to be kept for itself.
  camera->SetXFov(50);
  camera->SetAspectRatio(2);
  EXPECT_EQ(ValuesOf(support::SaveAndReload(document)->GetCamera(0)), ValuesOf(camera));
}

TEST_F(Optics, LightOfEachTypeComesBack) {
  light->SetColor(0.1f, 0.2f, 0.3f);
  light->SetConstantAttenuation(4);
  light->SetLinearAttenuation(5);
  light->SetQuadraticAttenuation(6);
  light->SetFalloffAngle(7);
  light->SetFalloffExponent(8);
  const struct {
    int type;
    const char* element;
  } cases[] = {{CioLightAmbient, "<ambient>"},
               {CioLightSpot, "<spot>"},
               {CioLightDirectional, "<directional>"},
               {CioLightPoint, "<point>"}};
  for (const auto& [type, element] : cases) {
    SCOPED_TRACE(element);
    EXPECT_EQ(light->SetType(type), CioOk);
    const std::string text = support::SaveText(document);
    EXPECT_THAT(text, HasSubstr(element));
    const support::Document loaded = support::LoadText(text);
    ICioLight* read = loaded->GetLight(0);
    EXPECT_EQ(read->GetType(), type);
    // All eight values are expected for each type, even for ambient light, whose common COLLADA
    // element holds only a color.
    EXPECT_THAT(ValuesOf(read), ElementsAre(0.1f, 0.2f, 0.3f, 4, 5, 6, 7, 8));
    // A color that is off by about 0.000001 still counts as equal, but a falloff exponent of 8.01
    // instead of 8 doesn't.
    read->SetColor(0.1f, 0.2f, 0.300001f);
    EXPECT_TRUE(light->IsEqual(read));
    read->SetFalloffExponent(8.01f);
    EXPECT_FALSE(light->IsEqual(read));
  }
}

TEST_F(Optics, WithoutTheirEntityTheyAnswerFailure) {
  // Reading an object of the wrong kind fails and also detaches the camera from its own entity.
  // From then on its id is null, setters fail and getters give zero. Null does the same to the
  // light.
  EXPECT_EQ(camera->ReadNative(light->GetNativeObject()), CioErrFailed);
  EXPECT_EQ(camera->GetId(), nullptr);
  EXPECT_EQ(camera->SetXFov(1), CioErrFailed);
  EXPECT_EQ(camera->GetProjection(), 0);
  EXPECT_THAT(ValuesOf(camera), testing::Each(0));
  EXPECT_EQ(light->ReadNative(nullptr), CioErrFailed);
  EXPECT_EQ(light->SetType(CioLightSpot), CioErrFailed);
  EXPECT_THAT(ValuesOf(light), testing::Each(0));
}

}  // namespace
