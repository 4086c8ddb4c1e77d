// The document, which owns every other object, and its asset record.
#pragma once

#include <cio/base.h>

/// The axis that points up.
enum CioUpAxis : int { CioUpAxisX = 0, CioUpAxisY = 1, CioUpAxisZ = 2 };

/// Who made a document and when, and in what space its numbers are.
///
/// Answers "ICioAsset" and "ICioDom". IsEqual compares the authoring tool, the author, the unit,
/// both dates and the up axis.
class CIO_API ICioAsset : public virtual ICioDom {
  CIO_INTERFACE(ICioAsset)

  /// These set the first contributor's fields. CioErrInvalidArg for null.
  virtual CioResult SetAuthoringTool(const char* tool) = 0;
  virtual CioResult SetAuthor(const char* author) = 0;

  /// Declares the unit of length; no number in the document changes. CioErrInvalidArg for a null
  /// name, and nothing is set then.
  virtual CioResult SetUnit(const char* name, float meters) = 0;
  /// A name is saved only once the unit has a length: from SetUnit, SetUnitMeters or a loaded file.
  /// The name becomes one word, with '_' for each character that a word can't hold, and an empty
  /// one becomes "meter"; a loaded file's name is read so too. CioErrInvalidArg for null.
  virtual CioResult SetUnitName(const char* name) = 0;
  virtual CioResult SetUnitMeters(float meters) = 0;
  /// Declares a CioUpAxis; no number in the document changes. CioErrInvalidArg for any other value.
  virtual CioResult SetUpAxis(int axis) = 0;

  /// These texts are never null.
  virtual const char* GetAuthoringTool() = 0;
  virtual const char* GetAuthor() = 0;
  virtual const char* GetUnitName() = 0;
  /// The length of one unit in meters.
  virtual float GetUnitMeters() = 0;

  /// The dates are those of New, or of the file loaded last, in UTC; Save leaves them alone. A
  /// date's text has the form "2010-01-05T09:03:07Z" and is valid until any asset is next asked for
  /// one, or compared. Months and days count from 1.
  virtual const char* GetCreatedText() = 0;
  virtual void GetCreated(int* year, int* month, int* day, int* hour, int* minute, int* second) = 0;
  virtual const char* GetModifiedText() = 0;
  virtual void GetModified(int* year, int* month, int* day, int* hour, int* minute,
                           int* second) = 0;

  /// A CioUpAxis. After a Load it is CioUpAxisY.
  virtual int GetUpAxis() = 0;
};

/// A COLLADA document. Start it with New, then Load a file or create content, and Save.
///
/// Answers "ICioDocument" and "ICioDom". IsEqual compares the assets and then the eight libraries,
/// whose objects it pairs by id; library nodes don't count. CreateNative and ReadNative answer
/// CioErrFailed, since New and Load do their work.
class CIO_API ICioDocument : public virtual ICioDom {
  CIO_INTERFACE(ICioDocument)

  /// Starts the document, empty. This comes first, also before a Load. CioErrState the second time.
  virtual CioResult New() = 0;

  /// Adds the content of a COLLADA 1.4 file to the document, turned to Y up, and replaces the
  /// asset.
  ///
  /// The file's instanced visual scene becomes a scene. Its other visual scenes and its library
  /// nodes are reached through FindNode and node instances. An id that the document already has is
  /// replaced by a new one. What the document held before the call is listed a second time, through
  /// new objects over the same content, and the finders go on answering the earlier objects.
  ///
  /// A path, here and in Save, ends in ".dae" or ".xml", in any case, and a backslash in it counts
  /// as a slash. On Windows, one that isn't UTF-8 is in the ANSI code page.
  ///
  /// CioErrInvalidArg for null; CioErrState before New; CioErrFailed, with the document unchanged,
  /// when the file can't be read.
  virtual CioResult Load(const char* path) = 0;

  /// Writes the document as COLLADA 1.4.1, including whatever loaded files held that these
  /// interfaces don't show.
  ///
  /// CioErrInvalidArg for null; CioErrState before New; CioErrFailed when the file can't be
  /// written, and an earlier file at `path` is then intact.
  virtual CioResult Save(const char* path) = 0;

  /// Each adds an object to the end of its library. The object's id derives from `name`: ask the
  /// object for it. The first scene is the one that a saved file instances; later ones come back
  /// from the file as library nodes. CioErrInvalidArg for a null name; CioErrNoDocument before New.
  virtual CioResult CreateScene(const char* name, CioSmartPtr<ICioScene>& out) = 0;
  virtual CioResult CreateGeometry(const char* name, CioSmartPtr<ICioGeometry>& out) = 0;
  virtual CioResult CreateMaterial(const char* name, CioSmartPtr<ICioMaterial>& out) = 0;
  virtual CioResult CreateLight(const char* name, CioSmartPtr<ICioLight>& out) = 0;
  virtual CioResult CreateCamera(const char* name, CioSmartPtr<ICioCamera>& out) = 0;
  virtual CioResult CreateSkin(const char* name, CioSmartPtr<ICioSkin>& out) = 0;
  virtual CioResult CreateMorph(const char* name, CioSmartPtr<ICioMorph>& out) = 0;
  virtual CioResult CreateImage(const char* name, CioSmartPtr<ICioImage>& out) = 0;

  /// Null before New. Each Load makes a new one.
  virtual ICioAsset* GetAsset() = 0;

  /// The eight libraries, which only ever grow. Get answers null for an index out of range. Find
  /// answers the first object that has the id, or null for an id that is null or unknown; case
  /// counts.
  virtual int GetSceneCount() = 0;
  virtual ICioScene* GetScene(int index) = 0;
  virtual ICioScene* FindScene(const char* id) = 0;

  virtual int GetGeometryCount() = 0;
  virtual ICioGeometry* GetGeometry(int index) = 0;
  virtual ICioGeometry* FindGeometry(const char* id) = 0;

  virtual int GetMaterialCount() = 0;
  virtual ICioMaterial* GetMaterial(int index) = 0;
  virtual ICioMaterial* FindMaterial(const char* id) = 0;

  virtual int GetLightCount() = 0;
  virtual ICioLight* GetLight(int index) = 0;
  virtual ICioLight* FindLight(const char* id) = 0;

  virtual int GetCameraCount() = 0;
  virtual ICioCamera* GetCamera(int index) = 0;
  virtual ICioCamera* FindCamera(const char* id) = 0;

  virtual int GetSkinCount() = 0;
  virtual ICioSkin* GetSkin(int index) = 0;
  virtual ICioSkin* FindSkin(const char* id) = 0;

  virtual int GetMorphCount() = 0;
  virtual ICioMorph* GetMorph(int index) = 0;
  virtual ICioMorph* FindMorph(const char* id) = 0;

  virtual int GetImageCount() = 0;
  virtual ICioImage* GetImage(int index) = 0;
  virtual ICioImage* FindImage(const char* id) = 0;

  /// The node with this id, in the index that Load and Resolve make of all nodes, or else in a
  /// scene. Null for an id that is null or unknown, and for a deleted node.
  virtual ICioNode* FindNode(const char* id) = 0;

  /// An id that this operation hasn't answered before for this document: `base` ("id" for null)
  /// with '_' for each blank, point and round bracket, with "a" in front unless it begins with an
  /// ASCII letter, and with "_0", "_1" and so on behind it when needed. Ids that came from a file
  /// aren't considered. The next call on any document, which the operations that create objects
  /// also make, may write over the text, so copy what is to be kept; whatever the lengths, the text
  /// stays readable while this document lives.
  virtual const char* MakeUniqueId(const char* base) = 0;

  /// The one object that stands for a source of a kit mesh; null when `source` is null or can't be
  /// read as such. It is valid until ClearSourceCaches or Load. Load calls these itself.
  virtual ICioFloat3Source* GetFloat3Source(FCDGeometrySource* source, FCDGeometryMesh* mesh) = 0;
  virtual ICioFloat2Source* GetFloat2Source(FCDGeometrySource* source, FCDGeometryMesh* mesh) = 0;
  /// Drops the document's references to those objects. A geometry keeps the ones it has.
  virtual void ClearSourceCaches() = 0;

  /// Whether Save writes the data that COLLADA has no element for: properties, custom settings,
  /// rigs, facet groups, sparse morph targets, welds and IK chains. True in a new document.
  virtual void SetWriteExtras(bool write) = 0;
  virtual bool GetWriteExtras() = 0;

  /// Takes an id out of the index of nodes; false when it is null or not there. The node stays in
  /// its tree. A deleted node is out of the index already.
  virtual bool RemoveNodeId(const char* id) = 0;
};

/// Makes a document, which New must then start.
extern "C" CIO_API ICioDocument* CioCreateDocument();
