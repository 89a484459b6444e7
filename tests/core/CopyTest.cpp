/*
 * Copies one value of each kind through Copy::copy and tells a deep copy from a shared one by
 * comparing addresses, or by changing the source afterwards. Containers are followed down to the
 * objects their pointers hold.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Copy.h"

namespace {

struct Recipe {
  bool beard = false;
  int32_t hair = 0;
  std::vector<int32_t> marks;
};

// clone copy-constructs a plain Shape, so a derived type must override it or its own part is
// sliced off.
struct Shape {
  virtual ~Shape() = default;
  virtual std::shared_ptr<Shape> clone() const { return std::make_shared<Shape>(*this); }
  int32_t side = 0;
};

}  // namespace

TEST(Copy, DeepCopiesByKindOfValue) {
  const std::vector<std::vector<int32_t>> nested = {{1, 2}, {3}};
  const auto copied = Copy::copy(nested);
  EXPECT_EQ(copied, nested);
  EXPECT_NE(copied[0].data(), nested[0].data());
  EXPECT_EQ(Copy::copy(42), 42);

  auto recipe = std::make_shared<Recipe>(Recipe{true, 3, {7}});
  const auto recipes = std::vector<std::shared_ptr<Recipe>>{recipe, nullptr};
  const auto copies = Copy::copy(recipes);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0], recipe);
  EXPECT_EQ(copies[1], nullptr);
  // The source changes after the copy; a shared Recipe would now show hair 9 and marks {7, 8}.
  recipe->hair = 9;
  recipe->marks.push_back(8);
  EXPECT_EQ(copies[0]->hair, 3);
  EXPECT_EQ(copies[0]->marks, std::vector<int32_t>{7});
  EXPECT_TRUE(copies[0]->beard);

  const auto shape = std::make_shared<Shape>();
  shape->side = 4;
  const auto shapeCopy = Copy::copy(shape);
  EXPECT_NE(shapeCopy, shape);
  EXPECT_EQ(shapeCopy->side, 4);

  const std::map<std::string, std::shared_ptr<Recipe>> byName = {{"a", recipe}};
  EXPECT_NE(Copy::copy(byName).at("a"), recipe);
  EXPECT_EQ(Copy::copy(std::optional<std::shared_ptr<Recipe>>()), std::nullopt);

  // Function values are shared, not copied.
  int calls = 0;
  const std::function<void()> f = [&calls] { ++calls; };
  Copy::copy(f)();
  EXPECT_EQ(calls, 1);
}
