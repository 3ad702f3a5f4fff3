/*
 * Exercises the XML reader and writer on short texts: how children, attributes and text are looked
 * up, what malformed input reports, and whether written text reads back unchanged. Parsing returns
 * a result that tests as true or false, with an error text on failure and otherwise a root that
 * holds the top element as a child. Most tests reach that element through parseRoot; those about
 * errors or text outside the element look at the result itself.
 */
#include "app/core/libs/xmlparser.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace zendra {
namespace {

// The document's root is a holder, so the element a test wrote is its first child. A failed parse
// is recorded but does not stop the test, and the null returned then must not be dereferenced.
XmlNodePtr parseRoot(const std::string& text) {
  auto doc = xmlparser::newParser().ParseXmlText(text);
  EXPECT_TRUE(doc) << doc.error;
  return doc ? doc.root->children().at(0) : nullptr;
}

TEST(XmlParser, OneChildIsANodeTwoAreAListAndReadersTakeBoth) {
  auto one = parseRoot("<book><page n='1'/></book>");
  EXPECT_FALSE(one->childIsList("page"));
  ASSERT_EQ(one->childList("page").size(), 1u);
  // The two pages are not neighbours, so the list has to gather children by name across the x
  // between them. Asking for a single child then gives the first.
  auto two = parseRoot("<book><page n='1'/><x/><page n='2'/></book>");
  EXPECT_TRUE(two->childIsList("page"));
  auto pages = two->childList("page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1]->attr("n"), "2");
  EXPECT_EQ(two->child("page")->attr("n"), "1");
  EXPECT_EQ(two->numChildren(), 3u);
  EXPECT_EQ(two->child("missing"), nullptr);
}

TEST(XmlParser, AnAttributeWrittenTwiceIsAListOfBothValues) {
  auto n = parseRoot("<a id=\"1\" id='2' x=\"y\"/>");
  EXPECT_TRUE(n->attrIsList("id"));
  EXPECT_EQ(n->attrList("id"), (std::vector<std::string>{"1", "2"}));
  // A repeated attribute has no single value, so the plain reader returns nothing and attrList
  // must be used. Both values count as properties, which makes three together with x.
  EXPECT_FALSE(n->attr("id"));
  EXPECT_EQ(n->numProperties(), 3u);
  EXPECT_EQ(n->attr("x"), "y");
}

TEST(XmlParser, TextPiecesKeepTheirSpacesAndJoinAroundChildren) {
  auto a = parseRoot("<a>  two  </a>");
  EXPECT_EQ(a->value(), "  two  ");
  // Text made only of white space counts as no value, while the spaces around real text in the
  // case above are kept.
  auto b = parseRoot("<a> \n\t </a>");
  EXPECT_FALSE(b->hasValue());
  auto c = parseRoot("<a>one<b/>two</a>");
  EXPECT_EQ(c->value(), "onetwo");
  EXPECT_EQ(c->numChildren(), 1u);
}

TEST(XmlParser, QuotesInsideTheOtherKindOfQuotes) {
  auto n = parseRoot("<a s='say \"hi\"' d=\"it's\"/>");
  EXPECT_EQ(n->attr("s"), "say \"hi\"");
  EXPECT_EQ(n->attr("d"), "it's");
}

TEST(XmlParser, EntitiesDecodeInTheirOrder) {
  auto p = xmlparser::newParser();
  struct Case {
    const char* in;
    const char* out;
  };
  // The order of decoding shows in two cases. "&amp;lt;" stops at "&lt;" because the ampersand is
  // decoded last, while "&#x26;lt;" first becomes "&lt;" and then "<", as numbers are decoded
  // earlier. Unknown names and a capital X are left alone.
  const Case cases[] = {
      {"&amp;lt;", "&lt;"},  {"&#65;", "A"},          {"&#x41;", "A"},       {"&#X41;", "&#X41;"},
      {"&nbsp;", "&nbsp;"},  {"&quot;&apos;&gt;&lt;", "\"'><"}, {"a & b", "a & b"}, {"&#x26;lt;", "<"},
  };
  for (const auto& c : cases) EXPECT_EQ(p.FromXmlString(c.in), c.out) << c.in;
}

TEST(XmlParser, DeclarationsAndCommentsAreText) {
  auto doc = xmlparser::newParser().ParseXmlText("<?xml version=\"1.0\"?>\n<config><!-- <x/> --></config>");
  ASSERT_TRUE(doc);
  // The declaration and the line break after it become text of the holder, not of the config
  // element.
  EXPECT_EQ(doc.root->value(), "<?xml version=\"1.0\"?>\n");
  auto config = doc.root->child("config");
  ASSERT_TRUE(config);
  // A tag inside a comment is still read as an element.
  EXPECT_TRUE(config->child("x"));
}

TEST(XmlParser, MismatchedClosingTagIsReportedAndReadingGoesOn) {
  engine::LogCapture logs;
  // The closing c ends b even though the names differ. That is why d becomes a child of a and not
  // of b.
  auto doc = xmlparser::newParser().ParseXmlText("<a><b></c><d/></a>");
  ASSERT_TRUE(doc);
  EXPECT_TRUE(logs.contains("XMLError c"));
  EXPECT_TRUE(logs.contains("trying to close b with c"));
  EXPECT_TRUE(doc.root->child("a")->child("b"));
  EXPECT_TRUE(doc.root->child("a")->child("d"));
}

TEST(XmlParser, ExtraOrMissingClosingTagsFailNamingTheElement) {
  auto p = xmlparser::newParser();
  // Unlike a wrong name, a wrong number of closing tags makes the parse fail, and the error names
  // the element concerned.
  auto extra = p.ParseXmlText("<a></a></b>");
  EXPECT_FALSE(extra);
  EXPECT_EQ(extra.error, "XmlParser: nothing to close with b");
  auto open = p.ParseXmlText("<a><b>");
  EXPECT_FALSE(open);
  EXPECT_EQ(open.error, "XmlParser: unclosed b");
}

TEST(XmlParser, WritesTheFormatAndEscapedValuesReadBack) {
  auto p = xmlparser::newParser();
  auto config = xmlparser::newNode("config");
  auto lang = xmlparser::newNode("language");
  lang->setValue("en");
  config->addChild(lang);
  auto empty = xmlparser::newNode("music");
  empty->addProperty("on", "true");
  config->addChild(empty);
  // The exact text pins the format: a declaration first, one tab for each level, and a short
  // closing form for an element without text or children.
  EXPECT_EQ(p.toString(*config),
            "<?xml version=\"1.0\"?>\n<config>\n\t<language>en</language>\n\t<music on=\"true\" />\n</config>\n");

  // Quotes, ampersands and angle brackets would break the markup if written raw, so both the
  // attribute and the text must survive writing and reading.
  auto tricky = xmlparser::newNode("t");
  tricky->addProperty("q", "a \"b\" & <c>");
  tricky->setValue("1 < 2 & 3 > \"0\"");
  auto back = p.ParseXmlText(p.toString(*tricky));
  ASSERT_TRUE(back);
  EXPECT_EQ(back.root->child("t")->attr("q"), "a \"b\" & <c>");
  EXPECT_EQ(back.root->child("t")->value(), "1 < 2 & 3 > \"0\"");
}

TEST(XmlParser, TextWinsOverChildrenWhenWriting) {
  auto n = xmlparser::newNode("a");
  n->setValue("x");
  n->addChild(xmlparser::newNode("b"));
  // The empty second argument leaves out the declaration. The child b is dropped because the node
  // has text, so mixed content needs toWholeString.
  EXPECT_EQ(xmlparser::newParser().toString(*n, ""), "<a>x</a>\n");
}

TEST(XmlParser, TheWholeWriterKeepsTextAndChildrenAlike) {
  const char* texts[] = {
      "<scene id=\"s\"><!-- a game --><layers><layer><item id=\"a\"/></layer></layers></scene>",
      "<scene>one<a x=\"&quot;1&quot;\">two<b/>three</a>four<c>&lt;5&gt;</c></scene>",
      "<scene><a/><b><c/></b></scene>",
  };
  auto p = xmlparser::newParser();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    XmlNodePtr first = parseRoot(text);
    std::string written = p.toWholeString(*first, "");
    XmlNodePtr again = parseRoot(written);
    ASSERT_TRUE(again);
    // Comparing the second writing with the first covers the whole tree, and the checks on child
    // count and text tie it to the tree first read.
    EXPECT_EQ(p.toWholeString(*again, ""), written) << "reads back to the same tree";
    EXPECT_EQ(again->numChildren(), first->numChildren());
    // Text pieces around children are joined, so the second sample gives "onefour" at the top. Its
    // position among the children is not part of the comparison.
    EXPECT_EQ(again->valueOpt(), first->valueOpt());
  }
  auto layers = parseRoot(p.toWholeString(*parseRoot(texts[0]), ""))->child("layers");
  ASSERT_TRUE(layers);
  EXPECT_EQ(layers->child("layer")->child("item")->attr("id"), "a");
}

// Whatever walks a tree that was read recurses; a document nested beyond
// the bound is malformed instead of a stack overflow.
TEST(XmlParser, NestingBeyondTheBoundIsMalformed) {
  // Builds the given number of nested elements around a self-closing leaf. The leaf is not held
  // against the bound, since exactly kMaxDepth elements around it are still accepted.
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<a>";
    text += "<leaf/>";
    for (int i = 0; i < levels; ++i) text += "</a>";
    return text;
  };
  auto p = xmlparser::newParser();
  auto atBound = p.ParseXmlText(nested(xmlparser::kMaxDepth));
  EXPECT_TRUE(atBound) << atBound.error;
  // One level too many tests the exact limit, and the huge depth shows that reading ends with the
  // same error however deep the text goes.
  for (int levels : {xmlparser::kMaxDepth + 1, 200000}) {
    auto deep = p.ParseXmlText(nested(levels));
    EXPECT_FALSE(deep) << levels;
    EXPECT_EQ(deep.error, "XmlParser: a is nested deeper than " + std::to_string(xmlparser::kMaxDepth) + " levels");
  }
}

TEST(XmlParser, ToXmlStringEscapesBytesOutsidePrintableAscii) {
  // Escaping works on bytes, not letters: é is two bytes in UTF-8 and comes out as two numbers.
  // The apostrophe is left as it is.
  EXPECT_EQ(xmlparser::newParser().ToXmlString("a&b\n\xC3\xA9'"), "a&amp;b&#xA;&#xC3;&#xA9;'");
}

TEST(XmlNode, RemoveChildAndPropertyKeepTheLookupsRight) {
  auto root = parseRoot("<a k='1'><b/><b/></a>");
  auto first = root->childList("b")[0];
  root->removeChild(first.get());
  // With one b left, the entry has to turn from a list back into a single node, the same form as
  // if only one had been read.
  EXPECT_FALSE(root->childIsList("b"));
  EXPECT_EQ(root->numChildren(), 1u);
  root->removeProperty("k");
  EXPECT_EQ(root->numProperties(), 0u);
  EXPECT_EQ(root->attr("k"), "1");
}

}  // namespace
}  // namespace zendra
