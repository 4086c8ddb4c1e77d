#pragma once

#include "core/array.h"
#include "core/comparison.h"
#include "core/text.h"
#include "document/id_index.h"

/// A document's objects of one kind, in the order they were created or loaded.
template <class Interface>
class TLibrary {
 public:
  int Count() const { return objects_.Count(); }
  Interface* Get(int index) const { return objects_.Get(index); }
  Interface* Find(const char* id) const { return index_.Find(id); }
  const CioSmartPtr<Interface>* begin() const { return objects_.begin(); }
  const CioSmartPtr<Interface>* end() const { return objects_.end(); }

  void Add(Interface& object) {
    objects_.Push(&object);
    index_.Enter(object);
  }

  /// Compares with this kind's library in another document, pairing the objects by id.
  bool Equals(ICioDocument& other, int (ICioDocument::*count)(),
              Interface* (ICioDocument::*get)(int)) const {
    return Count() == (other.*count)() &&
           AreEqualByName(
               Count(), [this](int i) { return Get(i); },
               [&other, get](int i) { return (other.*get)(i); },
               [](Interface* object) { return TextOrEmpty(object->GetId()); });
  }

 private:
  TArray<CioSmartPtr<Interface>> objects_;
  TIdIndex<Interface> index_;
};
