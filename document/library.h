#pragma once

#include <algorithm>

#include "core/array.h"
#include "core/comparison.h"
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
              Interface* (ICioDocument::*find)(const char*)) const {
    return Count() == (other.*count)() && std::ranges::all_of(objects_, [&](Interface* object) {
             return AreEqual(object, (other.*find)(object->GetId()));
           });
  }

 private:
  TArray<CioSmartPtr<Interface>> objects_;
  TIdIndex<Interface> index_;
};
