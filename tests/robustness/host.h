#pragma once

#include "tests/robustness/dice.h"
#include "tests/robustness/objects.h"
#include "tests/support/documents.h"

namespace robustness {

/// A host that calls any operation on any object, with any argument that the headers allow. It has
/// two documents, and mixes their objects.
class Host {
 public:
  Host(Dice& dice, support::Document document);

  /// Makes a few calls on each of so many objects. In between it saves, loads, compares, and
  /// releases objects and its second document.
  void Play(int turns);

 private:
  template <class Parameter>
  struct Argument;

  void CallSomething();
  void CallDocumentObject();
  void CallSceneObject();
  void CallFigureObject();
  void UseJoint();
  void StartFigure();
  void FillBone(ICioBoneAccumulator& bone);
  void SetPolygons();
  void SaveAndLoad();
  void ReleaseObjects();
  void ReleaseSecondDocument();

  /// Calls some of the operations on one object that has the interface.
  template <class Interface, class... Operations>
  void Use(Operations... operations);
  template <class Object, class Result, class Interface, class... Parameters>
  void Call(Object& object, Result (Interface::*operation)(Parameters...));

  /// Null only when there is none.
  template <class Interface>
  Interface* Any();
  int AnyInt();
  float AnyFloat();
  const char* AnyText();

  Dice& dice_;
  Objects orphans_;  // Of a released document. They may only be released, and that comes last.
  support::Document documents_[2];
  Objects objects_;
  int loads_ = 0;
};

}  // namespace robustness
