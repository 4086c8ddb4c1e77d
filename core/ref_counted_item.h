#pragma once

/// The one reference count of an object, whichever of its interfaces is used. It starts at 0.
class TRefCountedItem {
 public:
  TRefCountedItem() = default;
  TRefCountedItem(const TRefCountedItem&) = delete;
  TRefCountedItem& operator=(const TRefCountedItem&) = delete;
  virtual ~TRefCountedItem() = default;

  virtual void AddRef() { ++count_; }
  virtual void Release() {
    if (--count_ <= 0) OnLastRelease();
  }

 protected:
  virtual void OnLastRelease();

 private:
  int count_ = 0;
};
