/*
 * Declares an integer source that has no kit object behind it, so its values reach a file only
 * through WriteExtra.
 */
#pragma once

#include <string>

#include "core/array.h"
#include "core/object.h"

/// Integers that the library holds itself, and saves as a `<source>` inside an extra.
class TIntSource final : public TDom<ICioIntSource, ICioDom, ICioExtra> {
 public:
  /// Either may be null.
  TIntSource(const char* id, ICioDom* owner);

  ICioDocument* GetDocument() override { return DocumentOf(owner_); }
  CioResult WriteExtra(FCDENode* parent) override;
  CioResult ReadExtra(FCDENode* element) override;

  const char* GetId() override { return id_.c_str(); }
  int GetValueType() override { return CioSourceInt; }
  // Each value is a single integer, so the value count is also the length of the array.
  int GetStride() override { return 1; }

  CioResult SetValues(int count, const int* values) override;
  int AddValue(int value) override { return values_.Push(value); }
  int GetValueCount() override { return values_.Count(); }
  int GetValue(int index) override { return values_.Get(index); }
  const int* GetValues() override { return values_.Data(); }

 private:
  bool Equals(ICioIntSource& other) override;

  // Not kept alive from here; it serves to find the document.
  ICioDom* owner_;
  // A null id is stored as empty text, and ReadExtra replaces it.
  std::string id_;
  TArray<int> values_;
};
