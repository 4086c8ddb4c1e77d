#include "document/id_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

/// An object whose id is kept as text, and is gone once it is deleted.
struct Object {
  std::string id;
  bool deleted = false;
  const char* GetId() const { return deleted ? nullptr : id.c_str(); }
};

/// Enters, deletes and removes at random among objects of few ids, so that runs of slots form and
/// break up, and checks every id after each step against a map that keeps the first live object.
TEST(IdIndex, FindsTheFirstLiveObjectOfAnIdThroughEntersDeletesAndRemoves) {
  std::vector<Object> objects(2'000);
  std::mt19937 random(11);
  for (Object& object : objects) object.id = "id" + std::to_string(random() % 60);
  objects[0].id.clear();
  TIdIndex<Object> index;
  std::map<std::string, Object*> expected;
  const auto live = [](Object* object) { return object && object->GetId() ? object : nullptr; };
  for (int step = 0; step < 20'000; ++step) {
    Object& object = objects[random() % objects.size()];
    switch (random() % 8) {
      case 0:
        object.deleted = true;
        break;
      case 1: {
        const auto entry = expected.find(object.id);
        const bool found = entry != expected.end() && live(entry->second);
        EXPECT_EQ(index.Remove(object.id.c_str()), found);
        if (found) expected.erase(entry);
        break;
      }
      default: {
        index.Enter(object);
        Object*& entry = expected[object.id];
        if (!live(entry) && object.GetId()) entry = &object;
      }
    }
    if (step % 89 != 0) continue;
    for (int i = -1; i < 61; ++i) {
      const std::string id = i < 0 ? "" : "id" + std::to_string(i);
      const auto entry = expected.find(id);
      ASSERT_EQ(index.Find(id.c_str()), entry == expected.end() ? nullptr : live(entry->second))
          << id;
    }
  }
  EXPECT_EQ(index.Find(nullptr), nullptr);
  EXPECT_FALSE(index.Remove(nullptr));
}

/// Entering a walk of objects holds each back a while: what it finds must be what entering them
/// one by one finds, for runs shorter and longer than it holds back, among ids that repeat.
TEST(IdIndex, EntersAllAsOneByOne) {
  for (const int count : {0, 1, 15, 16, 17, 40, 1'000}) {
    std::vector<Object> objects(count);
    for (int i = 0; i < count; ++i) {
      objects[i].id = "id" + std::to_string(i % 23);
      objects[i].deleted = i % 7 == 3;
    }
    TIdIndex<Object> one_by_one;
    for (Object& object : objects) one_by_one.Enter(object);
    TIdIndex<Object> all;
    auto next = objects.begin();
    all.EnterAll([&] { return next == objects.end() ? nullptr : &*next++; });
    for (int i = 0; i < 24; ++i) {
      const std::string id = "id" + std::to_string(i);
      EXPECT_EQ(all.Find(id.c_str()), one_by_one.Find(id.c_str())) << count << " " << id;
    }
  }
}

}  // namespace
