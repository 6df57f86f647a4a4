/*
 * Reads short YAML texts and checks who keeps the parsed data alive and what it costs. A node
 * copied out of a document stands on its own: it survives the document, and editing it leaves the
 * document as it was read. Keys are counted for the whole process, so the tests compare counts
 * before and after instead of expecting fixed totals. The last tests cover how scalars of
 * different lengths and kinds read back, and how much memory a large scene takes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/content/ContentReader.h"

namespace {

using engine::ContentDocument;
using engine::ContentNode;
using engine::ContentReader;

constexpr const char* kDoor = R"(name: Door
tag: a tag longer than eight bytes
transform: {position: [1, 2, 3]}
children:
  - name: Handle
  - name: Hinge
)";

TEST(ContentDocument, ACopyOfAnyPartOutlivesTheDocument) {
  // Held in an optional so that reset can destroy the document while the three copies live on.
  std::optional<ContentDocument> document = ContentReader::ReadText(kDoor, "prefabs/Door.yaml");
  ContentNode whole = document->Root();
  ContentNode children = *document->Root().Find("children");
  ContentNode tag = *document->Root().Find("tag");
  document.reset();

  EXPECT_EQ(tag.Scalar(), "a tag longer than eight bytes");
  ASSERT_EQ(children.Items().size(), 2u);
  EXPECT_EQ(children.Items()[1].Find("name")->Scalar(), "Hinge");
  EXPECT_EQ(whole.Find("transform")->Find("position")->Items()[2].AsInt(), 3);
  EXPECT_EQ(children.Position().FileName(), "prefabs/Door.yaml");
  EXPECT_EQ(children.Line(), 5);
}

TEST(ContentDocument, EditingACopyLeavesTheDocumentAsReadAndKeepsFileOrder) {
  const ContentDocument document = ContentReader::ReadText(kDoor, "prefabs/Door.yaml");
  ContentNode copy = document.Root();
  // Setting a key that exists replaces its value in place, so tag stays second. The new key layer
  // goes to the end.
  copy.Set("tag", ContentNode::MakeScalar("Exit", true, {}));
  copy.Set("layer", ContentNode::MakeScalar("UI", false, {}));
  ContentNode list = ContentNode::MakeSequence({});
  // The list grows one item at a time to 33, each with text longer than eight characters, so items
  // and their text must survive growth and the copy into the map.
  for (int i = 0; i < 33; ++i) list.Append(ContentNode::MakeScalar(std::to_string(i) + " and more text", false, {}));
  copy.Set("children", list);

  std::string keys;
  for (const auto& [key, value] : copy.Entries()) keys += std::string(key) + " ";
  EXPECT_EQ(keys, "name tag transform children layer ");
  EXPECT_EQ(copy.Find("tag")->Scalar(), "Exit");
  ASSERT_EQ(copy.Find("children")->Items().size(), 33u);
  EXPECT_EQ(copy.Find("children")->Items()[32].Scalar(), "32 and more text");
  EXPECT_EQ(document.Root().Find("tag")->Scalar(), "a tag longer than eight bytes");
  EXPECT_EQ(document.Root().Find("children")->Items().size(), 2u);
  EXPECT_EQ(document.Root().Find("layer"), nullptr);
}

// Keys are kept once for the whole process while something holds them: content read and dropped
// (a fuzzer's inputs, a file of a million distinct keys) must not leave its keys behind.
TEST(ContentDocument, AFilesKeysGoWithItAndWithItsCopies) {
  const size_t before = ContentNode::KeysInUse();
  std::string text = "{shared: {";
  for (int i = 0; i < 100; ++i) text += "only_here_" + std::to_string(i) + ": 1, ";
  text += "last_one: 2}, alone: {by_itself_here: 3}}";
  std::optional<ContentDocument> document = ContentReader::ReadText(text, "keys.yaml");
  // The 104 new keys are the 100 numbered ones, last_one, shared, alone and by_itself_here.
  EXPECT_EQ(ContentNode::KeysInUse(), before + 104);
  std::optional<ContentNode> copy = *document->Root().Find("shared");
  document.reset();
  // Only alone and by_itself_here go with the document. The copy still holds its 101 entry keys
  // and shared, which makes 102.
  EXPECT_EQ(ContentNode::KeysInUse(), before + 102) << "the copy holds its entries' keys and its own";
  EXPECT_EQ(copy->Find("only_here_42")->AsInt(), 1);
  // The move hands the keys over without counting them twice, and destroying the emptied copy
  // releases none. Setting last_one again adds no key either, so the count stays at 102 until
  // moved is overwritten.
  ContentNode moved = std::move(*copy);
  copy.reset();
  moved.Set("last_one", ContentNode::MakeScalar("3", false, {}));
  EXPECT_EQ(ContentNode::KeysInUse(), before + 102);
  moved = ContentNode();
  EXPECT_EQ(ContentNode::KeysInUse(), before);
}

TEST(ContentDocument, TextOfEveryLengthReadsBackAsWritten) {
  const ContentDocument document =
      ContentReader::ReadText("[\"\", '', a, 12345678, 123456789, ~, \"quoted text of some length\"]", "list.yaml");
  const auto items = document.Root().Items();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_TRUE(items[0].IsScalar() && items[0].Quoted() && items[0].Scalar().empty());
  EXPECT_TRUE(items[1].IsScalar() && items[1].Scalar().empty());
  EXPECT_EQ(items[3].Scalar(), "12345678");
  EXPECT_EQ(items[4].AsInt(), 123456789);
  EXPECT_TRUE(items[5].IsNull());
  EXPECT_EQ(items[6].Scalar(), "quoted text of some length");
}

// A scene is mostly small maps of short values; its document must cost a small multiple of its
// text, or a big scene cannot load within its memory bound. With 24-byte nodes this scene takes
// 3.2 times its text; 32-byte nodes would take 4.2.
TEST(ContentDocument, ASceneCostsAFewTimesItsText) {
  std::string text = "objects:\n  - name: Root\n    children:\n";
  for (int i = 0; i < 20000; ++i) {
    // Each child adds a map, its name, the transform map, the position list and three numbers:
    // seven nodes for two short lines of text.
    text += "      - name: O" + std::to_string(i) + "\n        transform: {position: [" + std::to_string(i) + ", 0, 0]}\n";
  }
  const ContentDocument document = ContentReader::ReadText(text, "scenes/Flat.yaml");
  // The count shows that the whole text was read, since a partly read scene would meet the memory
  // bound too easily.
  ASSERT_EQ(document.Root().Find("objects")->Items()[0].Find("children")->Items().size(), 20000u);
  EXPECT_LT(document.Bytes(), 3.5 * static_cast<double>(text.size()));
}

}  // namespace
