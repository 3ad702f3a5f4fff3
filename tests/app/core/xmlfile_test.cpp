/*
 * Drives the XML parser's file calls against real folders: reading from the test resources or the
 * documents folder, and writing into the latter. A load answers in two steps: the result is empty
 * when there was no text to read, and otherwise holds a document that is false, with its error
 * set, when the text did not parse. That is why tests look at doc before *doc. Refused or failed
 * calls are checked through the captured log as well as the return value.
 */
#include <gtest/gtest.h>

#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "fixtureresources.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

class XmlFiles : public ::testing::Test {
 protected:
  // Declared before parser, so the environment is set up first and torn down last; keep this
  // order.
  testing::AppEnvironment env{testing::fixtureResources()};
  XmlParser parser = xmlparser::newParser();
};

TEST_F(XmlFiles, AFileIsReadFromTheResourceFolderByDefault) {
  auto doc = parser.loadFile("xml/book.xml");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(*doc) << doc->error;
  auto book = doc->root->child("book");
  ASSERT_TRUE(book);
  auto pages = book->childList("page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1]->value(), "a & b");
  // Written back, it is the same text.
  EXPECT_EQ(parser.toString(*book), engine::files::readText(std::string(ZENDRA_FIXTURES_DIR) + "/app/xml/book.xml"));
}

TEST_F(XmlFiles, AMissingOrUnsafeNameGivesNothingAndSaysWhy) {
  struct Case {
    std::string name;
    engine::BaseFolder folder;
    std::string said;
  };
  for (const Case& c : std::vector<Case>{{"xml/none.xml", engine::BaseFolder::Resource, "No such file"},
                                         {"book.xml", engine::BaseFolder::Documents, "No such file"},
                                         {"../app/xml/book.xml", engine::BaseFolder::Resource, "refused"},
                                         {"/etc/passwd", engine::BaseFolder::Resource, "refused"}}) {
    // A fresh capture for each case, so a message from an earlier name can't satisfy a later one.
    engine::LogCapture log;
    EXPECT_FALSE(parser.loadFile(c.name, c.folder)) << c.name;
    EXPECT_TRUE(log.contains(c.said)) << log.text();
  }
}

TEST_F(XmlFiles, AMalformedFileGivesTheErrorNamingTheElement) {
  // Saving doesn't parse, so broken text is stored without complaint. The language element is
  // closed and config is not, so the error has to name config.
  ASSERT_TRUE(parser.saveFile("<config><language>en</language>", "bad.xml"));
  auto doc = parser.loadFile("bad.xml", engine::BaseFolder::Documents);
  ASSERT_TRUE(doc);
  EXPECT_FALSE(*doc);
  EXPECT_EQ(doc->error, "XmlParser: unclosed config");
}

TEST_F(XmlFiles, SavingWritesExactlyTheTextIntoTheDocumentsFolder) {
  const std::string text = "no line feed at the end\n\tbut tabs";
  ASSERT_TRUE(parser.saveFile(text, "notes/a.txt"));  // missing folders are made
  EXPECT_EQ(engine::files::readText(env.documents() / "notes/a.txt"), text);
  // 7 characters over 33: had the file been overwritten without being cut, the old tail would
  // still follow.
  ASSERT_TRUE(parser.saveFile("shorter", "notes/a.txt"));
  EXPECT_EQ(engine::files::readText(env.documents() / "notes/a.txt"), "shorter");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(engine::files::list(env.documents() / "notes"), std::vector<std::string>{"a.txt"});
}

TEST_F(XmlFiles, AWriteThatCannotBeDoneSaysSoAndKeepsWhatWasThere) {
  ASSERT_TRUE(parser.saveFile("old", "kept.txt"));
  engine::LogCapture log;
  EXPECT_FALSE(parser.saveFile("new", "kept.txt/inside.txt"));  // a file stands where a folder should
  EXPECT_FALSE(parser.saveFile("new", "../escape.txt"));
  EXPECT_TRUE(log.contains("Error")) << log.text();
  EXPECT_EQ(engine::files::readText(env.documents() / "kept.txt"), "old");
  // A false return is not enough: nothing may have been written one level above the documents
  // folder either.
  EXPECT_FALSE(engine::files::exists(env.documents().parent_path() / "escape.txt"));
}

TEST_F(XmlFiles, ATreeSavedAndLoadedAgainKeepsValuesThatNeedEscaping) {
  auto root = xmlparser::newNode("item");
  root->addProperty("title", "Tom & \"Jerry\" <3");
  auto text = xmlparser::newNode("text");
  text->setValue("if a < b && b > c");
  root->addChild(text);
  ASSERT_TRUE(parser.saveXMLToFile(*root, "item.xml"));
  // Quotes are escaped in the attribute, > in the text, and a nested element is indented by one
  // tab.
  EXPECT_EQ(engine::files::readText(env.documents() / "item.xml"),
            "<?xml version=\"1.0\"?>\n<item title=\"Tom &amp; &quot;Jerry&quot; &lt;3\">\n"
            "\t<text>if a &lt; b &amp;&amp; b &gt; c</text>\n</item>\n");
  auto doc = parser.loadFile("item.xml", engine::BaseFolder::Documents);
  ASSERT_TRUE(doc && *doc);
  auto item = doc->root->child("item");
  EXPECT_EQ(item->attr("title"), "Tom & \"Jerry\" <3");
  EXPECT_EQ(item->child("text")->value(), "if a < b && b > c");
}

}  // namespace
}  // namespace zendra
