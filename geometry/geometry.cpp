/*
 * Wraps one kit geometry for the host, either making it in the kit's document or taking over one
 * that was read. A read first finds the value sources, by semantic and then by id, and after that
 * wraps each primitive set by its type. The source getters make what is absent, and adding a set
 * goes through them first, so a new set starts with positions, normals and UVs in place.
 */
#include "geometry/geometry.h"

#include <algorithm>

#include "core/text.h"
#include "geometry/float_source.h"
#include "geometry/polygons.h"
#include "geometry/primitive_set.h"
#include "kit/document.h"

namespace {

constexpr std::string_view kPositionsSuffix = "-positions";
constexpr std::string_view kNormalsSuffix = "-normals";
constexpr std::string_view kUVsSuffix = "-uvs";

/// Whether a source's id contains `suffix`. Most begin with their geometry's id, and what that
/// contains says nothing about them.
bool HasSuffix(std::string_view source_id, std::string_view geometry_id, std::string_view suffix) {
  // The last match is enough: if even that one ends inside the geometry's id, so do all earlier
  // ones. With geometry "a-normals" and source "a-normals-positions", "-normals" ends at 9, which
  // is not past the id's 9 characters, so it does not count, while "-positions" ends at 19 and
  // does.
  const std::size_t found = source_id.rfind(suffix);
  return found != std::string_view::npos &&
         (!source_id.starts_with(geometry_id) || found + suffix.size() > geometry_id.size());
}

template <class Interface>
bool SameSets(ICioGeometry& a, ICioGeometry& b, int (ICioGeometry::*count)(),
              Interface* (ICioGeometry::*get)(int)) {
  // Equal counts are settled first, so that each index below is valid on both sides. Sets are
  // compared in order: the same sets in another order are unequal.
  if ((a.*count)() != (b.*count)()) return false;
  for (int i = 0; i < (a.*count)(); ++i) {
    if (!AreEqual((a.*get)(i), (b.*get)(i))) return false;
  }
  return true;
}

}  // namespace

TGeometry::TGeometry(const char* name, ICioDocument* document)
    : document_(document), name_(TextOrEmpty(name)) {}

CioResult TGeometry::CreateNative() {
  auto* document = NativeOf<FCDocument>(document_);
  if (!document) return CioErrFailed;
  // A second call keeps the geometry made by the first and still succeeds.
  if (!geometry_) {
    geometry_ = &document->AddGeometry();
    geometry_->SetDaeId(name_);
  }
  return CioOk;
}

CioResult TGeometry::ReadNative(FUObject* native) {
  // The member is overwritten before the test, so a failed read leaves no geometry behind, not
  // even an earlier one.
  geometry_ = dynamic_cast<FCDGeometry*>(native);
  if (!geometry_) return CioErrFailed;
  if (const FCDGeometryMesh* mesh = GetMesh()) {
    // Semantics go first because the search by id only fills slots that are still empty and skips
    // sources already held.
    FindSourcesBySemantic();
    FindSourcesById();
    for (FCDGeometryPolygons* set : mesh->GetPrimitiveSets()) ReadPrimitiveSet(*set);
  }
  return CioOk;
}

CioResult TGeometry::SetName(const char* name) {
  if (!geometry_) return CioErrState;
  if (!name) return CioErrInvalidArg;
  geometry_->SetName(name);
  return CioOk;
}

void TGeometry::FindSourcesBySemantic() {
  FCDGeometryMesh* mesh = GetMesh();
  if (!mesh) return;
  using enum FUSemantic;
  // A slot that is filled stays as it is, so this can run again at any time without replacing a
  // source the host may hold.
  if (!positions_) positions_ = document_->GetFloat3Source(mesh->FindSource(kPosition), mesh);
  if (!normals_) normals_ = document_->GetFloat3Source(mesh->FindSource(kNormal), mesh);
  if (!uvs_) uvs_ = document_->GetFloat2Source(mesh->FindSource(kTexCoord), mesh);
}

// A source that no primitive set uses, as in a morph target, has only its id to say what it holds.
void TGeometry::FindSourcesById() {
  // Positions play no part here: they are found by semantic alone.
  if (normals_ && uvs_) return;
  FCDGeometryMesh* mesh = GetMesh();
  const FCDGeometryPolygons::Sources taken = GetKitSources();
  const std::string_view own_id = GetId();
  for (FCDGeometrySource* source : mesh->GetSources()) {
    // Without this, a source already serving in one slot could be taken for a second one because
    // of its id.
    if (std::find(taken.begin(), taken.end(), source) != taken.end()) continue;
    const std::string_view id = source->GetDaeId();
    // UVs are tried first, so an id with both suffixes goes to them while their slot is empty. In
    // each slot the first match wins.
    if (!uvs_ && HasSuffix(id, own_id, kUVsSuffix)) {
      source->AddSemantic(FUSemantic::kTexCoord);
      uvs_ = document_->GetFloat2Source(source, mesh);
    } else if (!normals_ && HasSuffix(id, own_id, kNormalsSuffix)) {
      source->AddSemantic(FUSemantic::kNormal);
      normals_ = document_->GetFloat3Source(source, mesh);
    }
  }
}

// Returns the slot's source, looking for it again and then making it if need be. A made source is
// named after the geometry: "box" with "-uvs" gives "box-uvs". Null comes back only while there is
// no geometry.
template <class Source, class Interface, class... Semantic>
Interface* TGeometry::RequireSource(CioSmartPtr<Interface>& slot, std::string_view suffix,
                                    Semantic... semantic) {
  // After a second load two geometries stand over the mesh, and the other may have made the source.
  if (!slot) FindSourcesBySemantic();
  if (!slot && geometry_) {
    slot = new Source(std::string(GetId()).append(suffix).c_str(), this, GetMesh(), semantic...);
    slot->CreateNative();
  }
  return slot;
}

ICioFloat3Source* TGeometry::GetPositions() {
  return RequireSource<TFloat3Source>(positions_, kPositionsSuffix, FUSemantic::kPosition);
}

ICioFloat3Source* TGeometry::GetNormals() {
  return RequireSource<TFloat3Source>(normals_, kNormalsSuffix, FUSemantic::kNormal);
}

ICioFloat2Source* TGeometry::GetUVs() { return RequireSource<TFloat2Source>(uvs_, kUVsSuffix); }

FCDGeometryPolygons::Sources TGeometry::GetKitSources() const {
  return {NativeOf<FCDGeometrySource>(positions_), NativeOf<FCDGeometrySource>(normals_),
          NativeOf<FCDGeometrySource>(uvs_)};
}

template <class Set, class Interface>
void TGeometry::ReadSet(TSets<Interface>& sets, FCDGeometryPolygons& native) {
  // The smart pointer frees the wrapper if its read fails, so such a set is left out and the
  // geometry's read still succeeds.
  const CioSmartPtr<Interface> set = new Set(*this);
  if (set->ReadNative(&native) == CioOk) sets.Push(set);
}

void TGeometry::ReadPrimitiveSet(FCDGeometryPolygons& set) {
  switch (set.GetType()) {
    case FCDGeometryPolygons::Type::kLines:
      return ReadSet<TLines>(lines_, set);
    case FCDGeometryPolygons::Type::kLineStrips:
      return ReadSet<TLineStrips>(line_strips_, set);
    case FCDGeometryPolygons::Type::kPolygons:
      return ReadSet<TPolygons>(polygons_, set);
    case FCDGeometryPolygons::Type::kTriangleFans:
      return ReadSet<TTriFans>(tri_fans_, set);
    case FCDGeometryPolygons::Type::kTriangleStrips:
      return ReadSet<TTriStrips>(tri_strips_, set);
  }
}

template <class Set, class Interface>
CioResult TGeometry::AddSet(TSets<Interface>& sets, CioSmartPtr<Interface>& out) {
  // These calls are made for their effect too: each makes its source if the geometry has none. On
  // failure `out` is left untouched.
  if (!GetPositions() || !GetNormals() || !GetUVs()) return CioErrNoDocument;
  out = new Set(*this);
  out->CreateNative();
  sets.Push(out);
  return CioOk;
}

CioResult TGeometry::AddLines(CioSmartPtr<ICioLines>& out) { return AddSet<TLines>(lines_, out); }

CioResult TGeometry::AddLineStrips(CioSmartPtr<ICioLineStrips>& out) {
  return AddSet<TLineStrips>(line_strips_, out);
}

CioResult TGeometry::AddPolygons(CioSmartPtr<ICioPolygons>& out) {
  return AddSet<TPolygons>(polygons_, out);
}

CioResult TGeometry::AddTriFans(CioSmartPtr<ICioTriFans>& out) {
  return AddSet<TTriFans>(tri_fans_, out);
}

CioResult TGeometry::AddTriStrips(CioSmartPtr<ICioTriStrips>& out) {
  return AddSet<TTriStrips>(tri_strips_, out);
}

bool TGeometry::Equals(ICioGeometry& other) {
  using G = ICioGeometry;
  // The id is compared first, and a difference there ends the comparison before the source
  // getters, which may make sources, are called. The geometry's name does not count.
  return SameText(GetId(), other.GetId()) && AreEqual(GetPositions(), other.GetPositions()) &&
         AreEqual(GetUVs(), other.GetUVs()) && AreEqual(GetNormals(), other.GetNormals()) &&
         SameSets(*this, other, &G::GetLinesCount, &G::GetLines) &&
         SameSets(*this, other, &G::GetLineStripsCount, &G::GetLineStrips) &&
         SameSets(*this, other, &G::GetPolygonsCount, &G::GetPolygons) &&
         SameSets(*this, other, &G::GetTriFansCount, &G::GetTriFans) &&
         SameSets(*this, other, &G::GetTriStripsCount, &G::GetTriStrips);
}
