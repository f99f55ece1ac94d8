/*
 * Checks the sorted list and the queue through their public calls, including which keys are
 * refused, how many references the list holds, and whether items pushed on one thread are popped
 * in order on another.
 */
#include <gmock/gmock.h>

#include <thread>

#include "support/locked_queue.h"
#include "support/order_list.h"

namespace reentrust {
namespace {

using testing::ElementsAre;
using testing::Key;

TEST(OrderList, KeepsKeysSortedAndUnique) {
  TOrderList<> numbers;
  // Cut to 32 bits, `1LL << 32` would become 0 and sort before 1; compared unsigned, -7 would come
  // last.
  for (const std::int64_t key : {5LL, 1LL << 32, -7LL, 1LL, 3LL}) EXPECT_TRUE(numbers.Add(key));
  EXPECT_FALSE(numbers.Add(5));
  EXPECT_TRUE(numbers.Delete(3));
  EXPECT_FALSE(numbers.Delete(3));
  EXPECT_THAT(std::vector(numbers.begin(), numbers.end()), ElementsAre(Key(-7), Key(1), Key(5), Key(1LL << 32)));
  EXPECT_EQ(numbers.Items(2).first, 5);
  EXPECT_THROW(numbers.Items(4), std::out_of_range);

  TStrOrderList<int> texts;
  for (const char* key : {"撤", "abc", "ab", "B"}) texts.Add(key);
  EXPECT_THAT(std::vector(texts.begin(), texts.end()), ElementsAre(Key("B"), Key("ab"), Key("abc"), Key("撤")));
}

TEST(OrderList, DestroysWhatItOwnsAndLeavesWhatItRefuses) {
  const auto object = std::make_shared<int>();
  {
    TOrderList<std::shared_ptr<int>> list;
    for (const int key : {1, 2}) list.Add(key, std::shared_ptr(object));
    auto refused = object;
    EXPECT_FALSE(list.Add(1, std::move(refused)));
    // Four owners: `object`, two items and `refused`, which a refused Add must not empty. Clear
    // leaves two.
    EXPECT_EQ(object.use_count(), 4);
    EXPECT_EQ(list.Clear(), 2u);
    EXPECT_EQ(object.use_count(), 2);
    list.Add(3, std::move(refused));
  }
  EXPECT_EQ(object.use_count(), 1);
}

TEST(Queue, HandsItemsOverInOrderAcrossThreads) {
  TMyQueue<int> queue;
  EXPECT_EQ(queue.Pop(), std::nullopt);
  const std::jthread producer([&] {
    for (int i = 0; i < 10'000; ++i) queue.Push(i);
  });
  // `expected` advances only when Pop yields an item, so an empty queue just means another try.
  for (int expected = 0; expected < 10'000;) {
    if (const std::optional<int> item = queue.Pop()) {
      ASSERT_EQ(*item, expected++);
    }
  }
}

}  // namespace
}  // namespace reentrust
