#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TabParser.h"
#include "kit/System.h"
#include "persistence/SaveNode.h"

using save::SaveHeader;
using save::SaveNode;

namespace {

// Reads a tree text the way the save manager does: the first top-level line.
std::shared_ptr<SaveNode> readTree(const std::string& text) {
  TabParser parser(text);
  return SaveNode::fromTabNode(*parser.root->nodes.at(0));
}

SaveHeader header(const std::string& id, const std::string& parentId, double date, int32_t day = 1) {
  SaveHeader h;
  h.id = id;
  h.parentId = parentId;
  h.date = date;
  h.day = day;
  return h;
}

// The ids of a tree in depth-first order, with a "+" for each level.
std::string shape(const SaveNode& node, const std::string& indent = "") {
  std::string text = indent + node.header.id + (node.latest ? "*" : "") + "\n";
  for (const auto& child : node.children) text += shape(*child, indent + "+");
  return text;
}

class SaveNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::System::setWallTimeSource([] { return 1000.0; });
  }
};

TEST_F(SaveNodeTest, ReadsSortsMarksAndWritesTheTree) {
  // Children out of date order; the newest save (50) sits at depth 3.
  const std::string text =
      "NEW;;1;1;0;0\n"
      "\tB;NEW;30;2;10;4\n"
      "\t\tB1;B;40;3;20;4\n"
      "\t\t\tB11;B1;50;4;30;3\n"
      "\tA;NEW;20;2;5;4\n"
      "\t\tA2;A;45;3;0;2\n"
      "\t\tA1;A;25;3;0;2\n";
  const std::shared_ptr<SaveNode> root = readTree(text);
  EXPECT_EQ(shape(*root), "NEW\n+A\n++A1\n++A2\n+B\n++B1\n+++B11*\n");
  EXPECT_EQ(root->toString(),
            "NEW;;1;1;0;0\n"
            "\tA;NEW;20;2;5;4\n"
            "\t\tA1;A;25;3;0;2\n"
            "\t\tA2;A;45;3;0;2\n"
            "\tB;NEW;30;2;10;4\n"
            "\t\tB1;B;40;3;20;4\n"
            "\t\t\tB11;B1;50;4;30;3\n");
  EXPECT_EQ(root->getLatestHeader().id, "B11");
  EXPECT_EQ(root->getLatestNode()->header.id, "B11");
  EXPECT_EQ(root->find("A")->getLatestNode()->header.id, "A2");
  EXPECT_EQ(root->getDeepestDay(), 4);
  EXPECT_EQ(root->find("A")->getDeepestDay(), 3);
  EXPECT_EQ(root->getNumDescendents(), 6);
  EXPECT_EQ(root->find("B")->getNumDescendents(), 2);
  EXPECT_EQ(root->find("B11")->getNumDescendents(), 0);
  EXPECT_EQ(root->find("B11")->parent->header.id, "B1");
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->find("nothing"), nullptr);
  EXPECT_EQ(root->find("b11"), nullptr);
  // Reading the written text gives the same tree.
  EXPECT_EQ(readTree(root->toString())->toString(), root->toString());
  std::string buffer = "x";
  root->find("B1")->buildStringBuf(buffer, "\t");
  EXPECT_EQ(buffer, "x\tB1;B;40;3;20;4\n\t\tB11;B1;50;4;30;3\n");
}

TEST_F(SaveNodeTest, LatestRulesAndNewLines) {
  const struct {
    const char* text;
    const char* shape;
    const char* latest;
  } cases[] = {
      // No save: nothing marked, the root is its own latest.
      {"NEW;;5;1;0;0\n", "NEW\n", "NEW"},
      // A root newer than its saves is not marked; its own header wins.
      {"NEW;;99;1;0;0\n\tA;NEW;20;2;0;0\n", "NEW\n+A\n", "NEW"},
      // Equal dates: the earlier child keeps the mark.
      {"NEW;;1;1;0;0\n\tA;NEW;20;2;0;0\n\tB;NEW;20;2;0;0\n", "NEW\n+A*\n+B\n", "A"},
      // A parent beats a child of the same date.
      {"NEW;;1;1;0;0\n\tA;NEW;20;2;0;0\n\t\tA1;A;20;3;0;0\n", "NEW\n+A*\n++A1\n", "A"},
      // A "NEW" line below the root is dropped with everything under it.
      {"NEW;;1;1;0;0\n\tNEW;;90;1;0;0\n\t\tX;NEW;95;2;0;0\n\tA;NEW;20;2;0;0\n", "NEW\n+A*\n", "A"},
      {"NEW;;1;1;0;0\n\tA;NEW;20;2;0;0\n\t\tNEW;;30;1;0;0\n", "NEW\n+A*\n", "A"},
      // Damaged dates read as 1970 and sort first.
      {"NEW;;1;1;0;0\n\tA;NEW;20;2;0;0\n\tB;NEW;nan;2;0;0\n", "NEW\n+B\n+A*\n", "A"},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<SaveNode> root = readTree(c.text);
    EXPECT_EQ(shape(*root), c.shape) << c.text;
    EXPECT_EQ(root->getLatestHeader().id, c.latest) << c.text;
  }
}

TEST_F(SaveNodeTest, InsertAddsSiblingsOldestFirstAndChildren) {
  SaveNode root;
  EXPECT_TRUE(root.header.isNew());
  EXPECT_TRUE(root.insert(header("A", "NEW", 10)));
  EXPECT_TRUE(root.insert(header("B", "NEW", 20)));
  EXPECT_TRUE(root.insert(header("A1", "A", 30)));
  EXPECT_EQ(shape(root), "NEW\n+A\n++A1\n+B\n");
  EXPECT_EQ(root.find("A1")->parent, root.find("A"));
  const std::string before = root.toString();
  // A parent that no node has, or a child id that the parent already has,
  // leaves the tree as it was.
  EXPECT_FALSE(root.insert(header("C", "GONE", 40)));
  EXPECT_FALSE(root.insert(header("A1", "A", 50)));
  EXPECT_FALSE(root.insert(header("D", "", 60)));
  EXPECT_EQ(root.toString(), before);
  // `latest` is computed on reading only.
  EXPECT_FALSE(root.find("A1")->latest);
}

TEST_F(SaveNodeTest, RemoveTakesOutWholeSubtrees) {
  const std::string text =
      "NEW;;1;1;0;0\n"
      "\tA;NEW;20;2;0;0\n"
      "\t\tA1;A;25;3;0;0\n"
      "\t\t\tA11;A1;26;4;0;0\n"
      "\tB;NEW;30;2;0;0\n";
  std::shared_ptr<SaveNode> root = readTree(text);
  const std::shared_ptr<SaveNode> removed = root->remove("A1");
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->header.id, "A1");
  EXPECT_EQ(removed->parent, nullptr);
  EXPECT_EQ(shape(*removed), "A1\n+A11\n");
  EXPECT_EQ(shape(*root), "NEW\n+A\n+B*\n");
  EXPECT_EQ(root->remove("A1"), nullptr);
  EXPECT_EQ(root->remove("nothing"), nullptr);
  EXPECT_EQ(shape(*root), "NEW\n+A\n+B*\n");
  // The root is returned but stays.
  EXPECT_EQ(root->remove("NEW"), root);
  EXPECT_EQ(root->getNumDescendents(), 2);
}

}  // namespace
