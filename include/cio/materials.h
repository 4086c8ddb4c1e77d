// Materials and the images that texture them. ICioDocument creates and finds both.
#pragma once

#include <cio/base.h>
#include <cio/properties.h>

/// A picture, known by the name of its file. The library never opens the file.
///
/// Answers "ICioImage" and "ICioDom". IsEqual compares the id and the file name.
class CIO_API ICioImage : public virtual ICioDom {
  CIO_INTERFACE(ICioImage)

  /// Stores the path with every backslash turned into a slash. CioErrInvalidArg for null.
  virtual CioResult SetFileName(const char* path) = 0;
  /// The COLLADA id.
  virtual const char* GetId() = 0;
  /// The path, with slashes; empty at first.
  virtual const char* GetFileName() = 0;
};

/// A `<material>` with the common profile of its `<effect>`. Each of its four channels has a value
/// and may have a texture, and both are saved. Setters answer CioOk.
///
/// A material created with a name that doesn't begin with an ASCII letter gets "morvik_" in front
/// of its name, and Load takes that prefix off again.
///
/// Answers "ICioMaterial", "ICioDom" and "ICioPropertyHolder". IsEqual compares the id, the
/// properties by sid, the colours with a tolerance, the transparency exactly, and the images; not
/// the name or the custom settings.
class CIO_API ICioMaterial : public virtual ICioPropertyHolder {
  CIO_INTERFACE(ICioMaterial)

  // A colour keeps the alpha that the channel has, which is 1 for a new channel. A texture is
  // mapped by the texture-coordinate set "UVSET0". Null removes the texture whose image the getter
  // answers; where the getter answers null, it changes nothing. An image of another document is
  // CioErrInvalidArg, and changes nothing.
  virtual CioResult SetDiffuseColor(float r, float g, float b) = 0;
  virtual CioResult SetDiffuseTexture(ICioImage* image) = 0;
  /// From 0 for opaque to 1 for clear. GetTransparency answers it, also after a save and a load;
  /// in the mode A_ONE, where the effect holds an opacity, one below 0.5 comes back within 3e-8,
  /// the precision of a float near 1. The effect's transparent colour scales its factor: by the
  /// colour's alpha in A_ONE, and by the mean of its red, green and blue in RGB_ZERO. The mode
  /// stays, and so does the colour where a factor from 0 to 1 gives the transparency with it;
  /// elsewhere the colour is made plain (alpha 1 in A_ONE, white in RGB_ZERO). Setting the
  /// transparency that the material has changes nothing.
  virtual CioResult SetTransparency(float transparency) = 0;
  virtual CioResult SetTransparencyTexture(ICioImage* image) = 0;
  virtual CioResult SetAmbientColor(float r, float g, float b) = 0;
  virtual CioResult SetAmbientTexture(ICioImage* image) = 0;
  virtual CioResult SetReflectiveColor(float r, float g, float b) = 0;
  virtual CioResult SetReflectionTexture(ICioImage* image) = 0;

  // A channel without a texture answers null for it.
  virtual void GetDiffuseColor(float* r, float* g, float* b) = 0;
  virtual ICioImage* GetDiffuseTexture() = 0;
  /// One minus the opacity that the effect's transparency factor and colour give together.
  virtual float GetTransparency() = 0;
  virtual ICioImage* GetTransparencyTexture() = 0;
  virtual void GetAmbientColor(float* r, float* g, float* b) = 0;
  virtual ICioImage* GetAmbientTexture() = 0;
  virtual void GetReflectiveColor(float* r, float* g, float* b) = 0;
  virtual ICioImage* GetReflectionTexture() = 0;
};
