#pragma once

/// The one reference count of an object, whichever of its interfaces is used. It starts at 0.
///
/// The count's functions join the table of virtual functions of `Base`, which declares them when
/// it is an interface, so that an object has one pointer to a table and not two: a load makes
/// wrappers by the hundred thousand, and a second pointer would be a tenth of each.
template <class Base>
class TRefCounted : public Base {
 public:
  TRefCounted() = default;
  TRefCounted(const TRefCounted&) = delete;
  TRefCounted& operator=(const TRefCounted&) = delete;
  virtual ~TRefCounted() = default;

  virtual void AddRef() { ++count_; }
  virtual void Release() {
    if (--count_ <= 0) OnLastRelease();
  }

 protected:
  virtual void OnLastRelease() { delete this; }

 private:
  int count_ = 0;
};

/// The base of a counted class that answers no interface.
struct TNoInterface {};

using TRefCountedItem = TRefCounted<TNoInterface>;
