// What several parts of the kit know of COLLADA's elements: the reader, the entities, the writer
// and the animations all take it from here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "kit/matrix.h"

class FCDENode;

namespace kit {

// The names of elements that several files of the kit look for or make, so that a misspelt one
// doesn't compile.
inline constexpr std::string_view kAccessor = "accessor";
inline constexpr std::string_view kAnimation = "animation";
inline constexpr std::string_view kAsset = "asset";
inline constexpr std::string_view kBindMaterial = "bind_material";
inline constexpr std::string_view kBindShapeMatrix = "bind_shape_matrix";
inline constexpr std::string_view kCamera = "camera";
inline constexpr std::string_view kChannel = "channel";
inline constexpr std::string_view kCollada = "COLLADA";
inline constexpr std::string_view kColor = "color";
inline constexpr std::string_view kContributor = "contributor";
inline constexpr std::string_view kController = "controller";
inline constexpr std::string_view kEffect = "effect";
inline constexpr std::string_view kEvaluateScene = "evaluate_scene";
inline constexpr std::string_view kExtra = "extra";
inline constexpr std::string_view kFloatArray = "float_array";
inline constexpr std::string_view kGeometry = "geometry";
inline constexpr std::string_view kH = "h";
inline constexpr std::string_view kIdrefArray = "IDREF_array";
inline constexpr std::string_view kImage = "image";
inline constexpr std::string_view kInitFrom = "init_from";
inline constexpr std::string_view kInput = "input";
inline constexpr std::string_view kInstanceCamera = "instance_camera";
inline constexpr std::string_view kInstanceController = "instance_controller";
inline constexpr std::string_view kInstanceEffect = "instance_effect";
inline constexpr std::string_view kInstanceGeometry = "instance_geometry";
inline constexpr std::string_view kInstanceLight = "instance_light";
inline constexpr std::string_view kInstanceMaterial = "instance_material";
inline constexpr std::string_view kInstanceNode = "instance_node";
inline constexpr std::string_view kInstanceRigidBody = "instance_rigid_body";
inline constexpr std::string_view kInstanceVisualScene = "instance_visual_scene";
inline constexpr std::string_view kJoints = "joints";
inline constexpr std::string_view kLibraryAnimations = "library_animations";
inline constexpr std::string_view kLibraryCameras = "library_cameras";
inline constexpr std::string_view kLibraryControllers = "library_controllers";
inline constexpr std::string_view kLibraryEffects = "library_effects";
inline constexpr std::string_view kLibraryGeometries = "library_geometries";
inline constexpr std::string_view kLibraryImages = "library_images";
inline constexpr std::string_view kLibraryLights = "library_lights";
inline constexpr std::string_view kLibraryMaterials = "library_materials";
inline constexpr std::string_view kLibraryNodes = "library_nodes";
inline constexpr std::string_view kLibraryVisualScenes = "library_visual_scenes";
inline constexpr std::string_view kLight = "light";
inline constexpr std::string_view kMaterial = "material";
inline constexpr std::string_view kMesh = "mesh";
inline constexpr std::string_view kMorph = "morph";
inline constexpr std::string_view kNameArray = "Name_array";
inline constexpr std::string_view kNewparam = "newparam";
inline constexpr std::string_view kNode = "node";
inline constexpr std::string_view kP = "p";
inline constexpr std::string_view kParam = "param";
inline constexpr std::string_view kPh = "ph";
inline constexpr std::string_view kPolylist = "polylist";
inline constexpr std::string_view kProfileCommon = "profile_COMMON";
inline constexpr std::string_view kRender = "render";
inline constexpr std::string_view kSampler = "sampler";
inline constexpr std::string_view kSampler2D = "sampler2D";
inline constexpr std::string_view kScene = "scene";
inline constexpr std::string_view kSkeleton = "skeleton";
inline constexpr std::string_view kSkin = "skin";
inline constexpr std::string_view kSource = "source";
inline constexpr std::string_view kSurface = "surface";
inline constexpr std::string_view kTechnique = "technique";
inline constexpr std::string_view kTechniqueCommon = "technique_common";
inline constexpr std::string_view kTexture = "texture";
inline constexpr std::string_view kTriangles = "triangles";
inline constexpr std::string_view kUpAxis = "up_axis";
inline constexpr std::string_view kV = "v";
inline constexpr std::string_view kVcount = "vcount";
inline constexpr std::string_view kVertexWeights = "vertex_weights";
inline constexpr std::string_view kVertices = "vertices";
inline constexpr std::string_view kVisualScene = "visual_scene";

// The transforms.
inline constexpr std::string_view kTranslate = "translate";
inline constexpr std::string_view kRotate = "rotate";
inline constexpr std::string_view kScale = "scale";
inline constexpr std::string_view kMatrix = "matrix";
inline constexpr std::string_view kLookAt = "lookat";
inline constexpr std::string_view kSkew = "skew";

/// One of the elements that a node lists first, after its `<asset>`, to place itself.
struct TransformKind {
  std::string_view name;
  std::size_t size;    ///< How many numbers it holds.
  FMMatrix44 neutral;  ///< The numbers of one that does nothing; the first `size` count.
};

/// In the order of FCDTransform::Type.
inline constexpr TransformKind kTransforms[] = {
    {kTranslate, 3, {0, 0, 0}},
    {kRotate, 4, {1, 0, 0, 0}},
    {kScale, 3, {1, 1, 1}},
    {kMatrix, 16, kIdentity},
    {kLookAt, 9, {0, 0, 0, 0, 0, -1, 0, 1, 0}},
    {kSkew, 7, {0, 0, 1, 0, 1, 0, 0}},
};

/// The kind of transform of that name, or null.
constexpr const TransformKind* FindTransform(std::string_view name) {
  const TransformKind* kind = std::ranges::find(kTransforms, name, &TransformKind::name);
  return kind == std::end(kTransforms) ? nullptr : kind;
}

/// How many indices make one corner of a primitive set, or one influence of `<vertex_weights>`:
/// one for each offset up to the largest that its inputs name.
std::size_t IndicesPerCorner(const FCDENode& set);

/// How many corners each face of `<triangles>` has; a `<polylist>` lists them in its `<vcount>`.
inline constexpr int kCornersOfTriangle = 3;

}  // namespace kit
