// The resource manager: the skin index, resources by id, the language texts.
#include <gtest/gtest.h>

#include "duilib_test_support.h"
#include "kit/named_pipe.h"

namespace {

using namespace duilib_test;
using DuiLib::CPaintManagerUI;
using DuiLib::CResourceManager;

CResourceManager& Resources() { return *CResourceManager::GetInstance(); }

class ResourceManager : public DuiTest {};

TEST_F(ResourceManager, IndexMapsIdsToFilesAtTheTopAndInGroups) {
  world.WriteFile("res/xml/box.xml", "<Window/>");
  world.WriteFile("res/lang/de.xml", "<texts/>");
  // The index mixes a top-level item with a backslash path, grouped items, and an item without a
  // path.
  world.WriteFile("res/res.xml",
                  "<Res>\n"
                  "  <Item name=\"TOP\" path=\"xml\\box.xml\"/>\n"
                  "  <xml><Item name=\"XML_BOX\" path=\"xml/box.xml\"/><Item name=\"NO_PATH\"/></xml>\n"
                  "  <lang><Item name=\"de\" path=\"lang/de.xml\"/></lang>\n"
                  "</Res>\n");
  ASSERT_TRUE(Resources().LoadResource(L"res.xml"));

  std::wstring folder = CPaintManagerUI::GetResourcePath();
  // The backslash in the top-level path comes back as a forward slash, joined to the resource
  // folder.
  EXPECT_EQ(Resources().GetFilePath(L"TOP"), folder + L"xml/box.xml");
  EXPECT_EQ(Resources().GetFilePath(L"XML_BOX"), folder + L"xml/box.xml");
  EXPECT_EQ(Resources().GetFilePath(L"de"), folder + L"lang/de.xml");
  EXPECT_EQ(Resources().GetFilePath(L"NO_PATH"), L"");
  EXPECT_EQ(Resources().GetFilePath(L"xml_box"), L"") << "ids compare exactly";

  std::string bytes;
  ASSERT_TRUE(Resources().ReadResource(L"XML_BOX", bytes));
  EXPECT_EQ(bytes, "<Window/>");
  EXPECT_FALSE(Resources().ReadResource(L"MISSING", bytes));
}

TEST_F(ResourceManager, ARegisteredFileThatIsGoneCannotBeRead) {
  AddResource("GONE", "xml/gone.xml", "<Window/>");
  // The id stays in the index, but its file is gone, so reading it fails.
  std::remove(world.Path("res/xml/gone.xml").c_str());
  std::string bytes;
  EXPECT_FALSE(Resources().ReadResource(L"GONE", bytes));
}

// Skins and language files: a named pipe in their place is no file, and no read waits for a writer.
TEST_F(ResourceManager, ANamedPipeInAResourcesPlaceIsNotReadNorWaitedFor) {
  AddResource("XML_PIPE", "xml/pipe.xml", "<Window/>");
  std::remove(world.Path("res/xml/pipe.xml").c_str());
  // ReturnsWithoutAWriter checks that the call returns while no writer ever opens the pipe; a
  // plain open would block.
  const kit::NamedPipe pipe(world.Path("res/xml/pipe.xml"));
  std::string bytes = "before";
  bool read = true;
  EXPECT_TRUE(pipe.ReturnsWithoutAWriter([&] { read = Resources().ReadResource(L"XML_PIPE", bytes); }));
  EXPECT_FALSE(read);

  // The index file itself is replaced by a pipe; loading must fail without waiting.
  std::remove(world.Path("res/res.xml").c_str());
  const kit::NamedPipe index(world.Path("res/res.xml"));
  bool loaded = true;
  EXPECT_TRUE(index.ReturnsWithoutAWriter([&] { loaded = Resources().LoadResource(L"res.xml"); }));
  EXPECT_FALSE(loaded);
}

TEST_F(ResourceManager, AnIndexThatCannotBeLoadedLeavesNoIds) {
  AddResource("XML_A", "xml/a.xml", "<Window/>");
  EXPECT_FALSE(Resources().LoadResource(L"missing.xml"));
  // The failed load also dropped XML_A, which was registered before it.
  EXPECT_EQ(Resources().GetFilePath(L"XML_A"), L"");

  // Truncated XML fails to load.
  world.WriteFile("res/broken.xml", "<Res><Item name=");
  EXPECT_FALSE(Resources().LoadResource(L"broken.xml"));
}

TEST_F(ResourceManager, OnlyThePlainFolderKindIsServed) {
  AddResource("XML_A", "xml/a.xml", "<Window/>");
  CPaintManagerUI::SetResourceType(DuiLib::UILIB_ZIP);
  std::string bytes;
  EXPECT_FALSE(Resources().ReadResource(L"XML_A", bytes));
  EXPECT_FALSE(Resources().LoadResource(L"res.xml"));
  CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  // With the zip type, both the read and the load failed, and the failed load cleared the ids. The
  // index therefore has to be loaded again before XML_A can be read.
  EXPECT_TRUE(Resources().LoadResource(L"res.xml"));
  EXPECT_TRUE(Resources().ReadResource(L"XML_A", bytes));
}

TEST_F(ResourceManager, ARelativeFolderLiesBesideTheExecutable) {
  CPaintManagerUI::SetResourcePath(L"res\\skins");
  std::wstring instancePath = CPaintManagerUI::GetInstancePath();
  ASSERT_FALSE(instancePath.empty());
  EXPECT_EQ(instancePath.back(), L'/');
  // A relative path is joined to the instance path and normalised, so "res\\skins" becomes the
  // instance path followed by "res/skins/".
  EXPECT_EQ(CPaintManagerUI::GetResourcePath(), instancePath + L"res/skins/");

  CPaintManagerUI::SetResourcePath(L"/opt/skins");
  // An absolute path is kept and only gains a trailing slash.
  EXPECT_EQ(CPaintManagerUI::GetResourcePath(), L"/opt/skins/");
}

TEST_F(ResourceManager, TextsOfTheLanguageFallBackToTheirId) {
  ASSERT_TRUE(Resources().LoadLanguage(
      "<texts><text id=\"Notice\">提示</text><text id=\"OK\">确定</text><text>no id</text></texts>"));
  struct Case {
    const wchar_t* id;
    const wchar_t* text;
  } cases[] = {
      {L"Notice", L"提示"},   {L"OK", L"确定"}, {L"Please restart the game.", L"Please restart the game."},
      {L"notice", L"notice"}, {L"", L""},
  };
  // Lookup is case-sensitive, so "notice" falls back to itself; an empty id gives an empty text.
  for (const Case& c : cases) EXPECT_EQ(Resources().GetText(c.id), c.text) << c.id;
  EXPECT_EQ(Resources().GetText(nullptr), L"");
}

TEST_F(ResourceManager, NewTextsReplaceTheOldOnesAndBadOnesLeaveNone) {
  ASSERT_TRUE(Resources().LoadLanguage("<texts><text id=\"OK\">确定</text></texts>"));
  ASSERT_TRUE(Resources().LoadLanguage("<texts><text id=\"Cancel\">Abbrechen</text></texts>"));
  // The second load replaced the first set, so OK now falls back to its id.
  EXPECT_EQ(Resources().GetText(L"OK"), L"OK");
  EXPECT_EQ(Resources().GetText(L"Cancel"), L"Abbrechen");

  // A malformed file fails and clears the texts already loaded; well-formed XML with the wrong
  // root fails as well.
  EXPECT_FALSE(Resources().LoadLanguage("<texts><text id=\"OK\">"));
  EXPECT_EQ(Resources().GetText(L"Cancel"), L"Cancel");
  EXPECT_FALSE(Resources().LoadLanguage("<language><item key=\"en\">English</item></language>"));

  ASSERT_TRUE(Resources().LoadLanguage("<texts><text id=\"OK\">确定</text></texts>"));
  // An empty buffer counts as success but leaves no texts.
  EXPECT_TRUE(Resources().LoadLanguage("")) << "a missing language file";
  EXPECT_EQ(Resources().GetText(L"OK"), L"OK");
}

TEST_F(ResourceManager, ReloadReadsTheCurrentLanguagesFileAgain) {
  AddResource("de", "lang/de.xml", "<texts><text id=\"OK\">Gut</text></texts>");
  ASSERT_TRUE(Resources().LoadLanguage("<texts><text id=\"OK\">Okay</text></texts>"));
  Resources().ReloadText();
  // With no current language, ReloadText keeps the texts loaded by hand.
  EXPECT_EQ(Resources().GetText(L"OK"), L"Okay") << "no language name: the texts stay";

  Resources().SetLanguage(L"de");
  EXPECT_EQ(Resources().GetLanguage(), L"de");
  Resources().ReloadText();
  EXPECT_EQ(Resources().GetText(L"OK"), L"Gut");

  world.WriteFile("res/lang/de.xml", "<texts><text id=\"OK\">Jawohl</text></texts>");
  // The file is read from disk again on each reload, so rewriting it changes the text.
  Resources().ReloadText();
  EXPECT_EQ(Resources().GetText(L"OK"), L"Jawohl");
}

TEST_F(ResourceManager, TermReleasesIndexTextsAndSettings) {
  AddResource("XML_A", "xml/a.xml", "<Window/>");
  Resources().SetLanguage(L"de");
  ASSERT_TRUE(Resources().LoadLanguage("<texts><text id=\"OK\">Gut</text></texts>"));
  CPaintManagerUI::SetResourceType(DuiLib::UILIB_ZIP);

  // Term clears the index, texts, language and resource path, and resets the resource type to
  // UILIB_FILE.
  CPaintManagerUI::Term();
  EXPECT_EQ(Resources().GetFilePath(L"XML_A"), L"");
  EXPECT_EQ(Resources().GetText(L"OK"), L"OK");
  EXPECT_EQ(Resources().GetLanguage(), L"");
  EXPECT_EQ(CPaintManagerUI::GetResourcePath(), L"");
  EXPECT_EQ(CPaintManagerUI::GetResourceType(), DuiLib::UILIB_FILE);
}

}  // namespace
