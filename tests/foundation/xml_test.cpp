/*
 * Checks the XML reader, the writer, the node tree and the dispatch of elements to handlers by
 * name. Most reading tests load bytes into a cXmlDocument and compare the tree through Dump, which
 * turns it into one line of text. The writing tests compare exact output, then read it back, so
 * reader and writer have to agree on escaping, trimming and line feeds. Very deep trees are used
 * in both directions to show that depth alone does not exhaust the stack.
 */
#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_handler_map.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/foundation/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// A compact picture of a tree: name[attr=value,...]'text'{children}.
std::string Dump(const cXmlNode& node)
{
    // An element a with attribute x, text t and children b and c gives a[x=1]'t'{b c}. Empty parts
    // leave out their marks, so an empty text and no text look the same.
    std::string out = node.GetName();
    if (node.GetFirstAttribute() != nullptr) {
        out += '[';
        for (const cXmlNode* a = node.GetFirstAttribute(); a != nullptr; a = a->GetNext()) {
            out += a->GetName() + "=" + a->GetValue() + (a->GetNext() != nullptr ? "," : "");
        }
        out += ']';
    }
    if (!node.GetValue().empty()) {
        out += "'" + node.GetValue() + "'";
    }
    if (node.GetFirstChild() != nullptr) {
        out += '{';
        for (const cXmlNode* c = node.GetFirstChild(); c != nullptr; c = c->GetNext()) {
            // Recursion follows the children, so this suits shallow trees only; the deep tests
            // walk their trees in a loop.
            out += Dump(*c) + (c->GetNext() != nullptr ? " " : "");
        }
        out += '}';
    }
    return out;
}

struct sParseCase
{
    const char* label;
    std::string input;
    // Truncated input counts as ok: it yields the tree built so far, and cut tells where it ended.
    // Only malformed input is a failure.
    bool ok;
    std::string tree; // checked when ok
    std::string cut;  // where the input ran out before the document was complete (checked when ok)
};

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
} // namespace

TEST(XmlReader, ParseTable)
{
    const std::vector<sParseCase> cases = {
        {"signature and declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<c><item id=\"a\"/></c>\n", true, "c{item[id=a]}",
         ""},
        {"attribute order kept", "<a z=\"1\" b=\"2\"/>\n", true, "a[z=1,b=2]", ""},
        {"text trimmed", "<a> text </a>\n", true, "a'text'", ""},
        {"trim keeps UTF-8 ends", "<a>\t\xC3\xA9t\xC3\xA9 </a>\n", true, "a'\xC3\xA9t\xC3\xA9'", ""},
        {"nested, closed", "<a>\n\t<b>t</b>\n\t<c/>\n</a>", true, "a{b't' c}", ""},
        {"text after a child", "<a>x<b/>y</a>\n", false, "", ""},
        {"wrong close", "<a></b>", false, "", ""},
        {"close with nothing open", "</a>\n", false, "", ""},
        {"close after the top closed", "<a/></a>\n", false, "", ""},
        {"text before any tag", "hello<a/>\n", false, "", ""},
        {"slash not closing the tag", "<a/ x>\n", false, "", ""},
        {"attribute without =", "<a x y=\"1\"/>\n", false, "", ""},
        {"truncated in text", "<a><b x=\"1\">hello", true, "a{b[x=1]'hello'}", "line 1 (byte 17), inside <b>"},
        {"truncated in a value", "<a x=\"abc", true, "a[x=abc]", "line 1 (byte 9), inside <a>"},
        {"truncated in a tag", "<a><b x=", true, "a{b[x=]}", "line 1 (byte 8), inside <b>"},
        {"empty input", "", true, "", "line 1 (byte 0), before any element"},
        {"line feed after a name", "<a\n x=\"1\"/>\n", true, "a\n[x=1]", ""},
        {"further top element continues the top", "<a x=\"1\"><k/></a>\n<b y=\"2\"/>\n", true, "b[x=1,y=2]{k}", ""},
        // Comments: none may swallow the elements after it, none may hang at the end of the input.
        {"comment without blanks", "<a><!--note--><b/></a>\n", true, "a{b}", ""},
        {"comment with blanks", "<!-- top --><a><!-- x - y -- z --><b/></a>\n", true, "a{b}", ""},
        {"empty comment", "<a><!----><b/></a>\n", true, "a{b}", ""},
        {"comment holding markup", "<a><!-- <b x=\"1\"/> --><c/></a>\n", true, "a{c}", ""},
        {"comment ends only at -->", "<a><!--><b/>--><c/></a>\n", true, "a{c}", ""},
        {"unclosed comment", "<a><!-- never closed", true, "a", "line 1 (byte 20), inside <a>"},
        {"comment cut after dashes", "<a><!-- --", true, "a", "line 1 (byte 10), inside <a>"},
        {"comment opener at the end", "<a><!--", true, "a", "line 1 (byte 7), inside <a>"},
        {"unclosed declaration", "<?xml version=\"1.0\"", true, "", "line 1 (byte 19), before any element"},
        {"unclosed end tag", "<a><b></b", true, "a{b}", "line 1 (byte 9), inside <b>"},
        // Complete documents may end right after their last ">"; a cut one says where it ended.
        {"ends with />", "<a/>", true, "a", ""},
        {"ends with a closing tag", "<a>\n<b/>\n</a>", true, "a{b}", ""},
        {"comment after the top, closed", "<a/><!-- x -->", true, "a", ""},
        {"only a declaration", "<?xml version=\"1.0\"?>\n", true, "", "line 2 (byte 22), before any element"},
        {"only blanks", " \n\t", true, "", "line 2 (byte 3), before any element"},
        {"cut after a child", "<a>\n\t<b/>\n", true, "a{b}", "line 3 (byte 10), inside <a>"},
        {"cut in a closing tag's name", "<a><b></b></", true, "a{b}", "line 1 (byte 12), inside <a>"},
        {"cut after an opening tag", "<a>\n<b>", true, "a{b}", "line 2 (byte 7), inside <b>"},
        {"cut in a comment after the top", "<a/>\n<!-- x", true, "a", "line 2 (byte 11), after the top element"},
        {"cut in a further top element", "<a/><b x=\"1\">", true, "b[x=1]", "line 1 (byte 13), inside <b>"},
    };
    for (const sParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The preset name shows whether the root was touched: a successful load replaces it, even
        // with an empty name for empty input, and a failed one leaves it.
        cXmlDocument document("before");
        const bool ok = document.LoadFromBytes(c.input.data(), c.input.size());
        EXPECT_EQ(ok, c.ok) << document.GetError();
        if (ok && c.ok) {
            EXPECT_EQ(Dump(document.GetRoot()), c.tree);
            EXPECT_EQ(document.GetCutAt(), c.cut);
        } else if (!ok) {
            EXPECT_FALSE(document.GetError().empty());
            // The root stays empty and keeps its name.
            EXPECT_EQ(Dump(document.GetRoot()), "before");
        }
    }
}

TEST(XmlReader, ErrorTexts)
{
    cXmlReader open("hello<a/>", 9);
    EXPECT_EQ(open.Parse(), nullptr);
    EXPECT_EQ(open.GetError(), "XmlError::Open tag waiting, but found :hello");
    cXmlReader close("<a></b>", 7);
    EXPECT_EQ(close.Parse(), nullptr);
    EXPECT_EQ(close.GetError(), "Xml::Looking for name a but found");
}

TEST(XmlReader, EntitiesAreDecodedOnce)
{
    // Decoding makes one pass, so the result of one replacement is never read as the start of
    // another. In attributes &#xD; becomes a line feed and &#xA; becomes nothing, so the pair
    // gives one line feed while &#xA; alone disappears. Here &lt; and an &amp without its
    // semicolon stay as written.
    const std::string input = "<a v1=\"&amp;amp;\" v2=\"&amp;quot;\" v3=\"x&#xD;&#xA;y\" v4=\"x&#xD;y\" v5=\"x&#xA;y\" "
                              "v6=\"&lt;&amp\" v7=\"&amp;#xA;\">&amp;amp; &quot;q&quot; &#xA;</a>";
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(input.data(), input.size()));
    const cXmlNode& root = document.GetRoot();
    EXPECT_EQ(root.FindAttribute("v1")->GetValue(), "&amp;");
    EXPECT_EQ(root.FindAttribute("v2")->GetValue(), "&quot;");
    EXPECT_EQ(root.FindAttribute("v3")->GetValue(), "x\ny");
    EXPECT_EQ(root.FindAttribute("v4")->GetValue(), "x\ny");
    EXPECT_EQ(root.FindAttribute("v5")->GetValue(), "xy");
    EXPECT_EQ(root.FindAttribute("v6")->GetValue(), "&lt;&amp");
    EXPECT_EQ(root.FindAttribute("v7")->GetValue(), "&#xA;");
    // Element text knows only the ampersand and the quote.
    EXPECT_EQ(root.GetValue(), "&amp; \"q\" &#xA;");
}

TEST(XmlReader, DeepNestingIsBuiltAndFreedWithoutRecursion)
{
    // One call per level could exhaust the stack at this depth. No tag is closed, so the input
    // also counts as truncated and still loads.
    const int depth = 100000;
    std::string input;
    for (int i = 0; i < depth; ++i) {
        input += "<a>";
    }
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(input.data(), input.size()));
    // Starts at 1 because the first element is the root itself, not a child of it.
    int levels = 1;
    for (const cXmlNode* node = document.GetRoot().GetFirstChild(); node != nullptr; node = node->GetFirstChild()) {
        ++levels;
    }
    EXPECT_EQ(levels, depth);
}

TEST(XmlWriter, ExactOutput)
{
    cXmlDocument config("config");
    config.GetRoot().AddChildByPath("config");
    // Children go on lines of their own, one tab deeper, an element without text or children
    // closes itself, and no line feed follows the last bracket.
    EXPECT_EQ(config.SaveToString(), std::string(kDeclaration) + "<config>\n\t<config/>\n</config>");

    cXmlDocument document("a");
    cXmlNode& root = document.GetRoot();
    root.SetValue("t");
    cXmlNode* b = root.AddChildByPath("b");
    b->AddAttribute("x")->SetValue("1&2\"3");
    b->AddAttribute("e")->SetValue("");
    b->AddChildByPath("c")->SetValue("<v>'");
    root.AddChildByPath("d");
    EXPECT_EQ(document.SaveToString(), std::string(kDeclaration) + "<a>t\n"
                                                                   "\t<b x=\"1&amp;2&quot;3\" e=\"\">\n"
                                                                   "\t\t<c><v>'</c>\n"
                                                                   "\t</b>\n"
                                                                   "\t<d/>\n"
                                                                   "</a>");

    EXPECT_EQ(cXmlDocument("r").SaveToString(), std::string(kDeclaration) + "<r/>");
    // The carriage return leaves nothing behind and the line feed is written as the pair
    // &#xD;&#xA;, which the reader turns back into one line feed.
    EXPECT_EQ(XmlEscape("a\r\nb&\"<>'"), "a&#xD;&#xA;b&amp;&quot;<>'");
}

TEST(XmlWriter, DeepTreesAreWrittenInLinearSpaceAndReadBack)
{
    const std::size_t depth = 100000;
    cXmlDocument document("r");
    cXmlNode* node = &document.GetRoot();
    for (std::size_t i = 1; i < depth; ++i) {
        cXmlNode* child = new cXmlNode("a");
        node->AddChild(child);
        node = child;
    }
    node->SetValue("v");
    // With one tab per level and no cap, the opening and closing lines together would hold about
    // depth squared, or ten thousand million, tabs.
    const std::string text = document.SaveToString();
    // Each element takes two lines of at most the capped indent and its tags.
    EXPECT_LT(text.size(), depth * 2 * (cXmlDocument::kMaxIndentDepth + 8));
    EXPECT_NE(text.find("\n" + std::string(cXmlDocument::kMaxIndentDepth, '\t') + "<a>"), std::string::npos);
    EXPECT_EQ(text.find(std::string(cXmlDocument::kMaxIndentDepth + 1, '\t')), std::string::npos);

    cXmlDocument back;
    ASSERT_TRUE(back.LoadFromBytes(text.data(), text.size()));
    std::size_t levels = 1;
    const cXmlNode* last = &back.GetRoot();
    for (const cXmlNode* child = last->GetFirstChild(); child != nullptr; child = child->GetFirstChild()) {
        last = child;
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(last->GetValue(), "v");
}

TEST(XmlWriter, AttributeValuesRoundTrip)
{
    // Carriage returns are dropped on writing, so CR LF comes back as a line feed.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"line\nfeed", "line\nfeed"},
        {"cr\r\nlf", "cr\nlf"},
        {"lone\rcr", "lonecr"},
        {"a & b", "a & b"},
        {"&amp;", "&amp;"},
        {"\"quoted\"", "\"quoted\""},
        {"&#xA;&#xD;", "&#xA;&#xD;"},
        {"&quot;", "&quot;"},
        {" ends \n", " ends \n"},
        {"", ""},
        {"<x/>", "<x/>"},
        {"\xC3\xA9", "\xC3\xA9"},
    };
    // Each value gets an item of its own, so the tree keeps the order of the table. The literal
    // text &#xA; survives because its ampersand is written as &amp; and decoded once. Unlike
    // element text, attribute values are not trimmed, as the value with blanks at both ends shows.
    cXmlDocument document("values");
    for (const auto& value : values) {
        document.GetRoot().AddChildByPath("item")->AddAttribute("v")->SetValue(value.first);
    }
    document.GetRoot().SetValue("text & \"more\"");
    const std::string saved = document.SaveToString();

    cXmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(saved.data(), saved.size())) << loaded.GetError();
    EXPECT_EQ(loaded.GetRoot().GetValue(), "text & \"more\"");
    const cXmlNode* item = loaded.GetRoot().GetFirstChild();
    for (const auto& value : values) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->FindAttribute("v")->GetValue(), value.second) << saved;
        item = item->GetNext();
    }
    EXPECT_EQ(item, nullptr);
    // What was read back writes the same text again.
    EXPECT_EQ(loaded.SaveToString(), saved);
}

TEST(XmlDocument, FilesAreCutAndReadBack)
{
    const std::filesystem::path folder = std::filesystem::path(QD7_BINARY_DIR) / "xml_test_files";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "doc.xml").string();
    {
        std::ofstream old(path, std::ios::binary);
        // Longer than the document to be saved, so a Save that did not truncate the file would
        // leave x bytes after the last tag.
        old << std::string(5000, 'x');
    }
    cXmlDocument document("root");
    document.GetRoot().AddChildByPath("item")->AddAttribute("id")->SetValue("a\nb");
    ASSERT_TRUE(document.Save(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, document.SaveToString());

    cXmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(Dump(loaded.GetRoot()), "root{item[id=a\nb]}");

    EXPECT_FALSE(loaded.Load((folder / "missing.xml").string()));
    EXPECT_FALSE(document.Save((folder / "no_such_folder" / "doc.xml").string()));
    std::filesystem::remove_all(folder);
}

TEST(XmlNode, Paths)
{
    cXmlNode root("root");
    cXmlNode* first = root.AddChildByPath("a\\b");
    // Steps on the way are reused but the last one is created anew each time, so the same path
    // gives one a with two b.
    cXmlNode* second = root.AddChildByPath("a\\b");
    cXmlNode* deep = root.AddChildByPath("a\\c\\d");
    EXPECT_EQ(Dump(root), "root{a{b b c{d}}}");
    EXPECT_NE(first, second);

    // An empty path stands for the first child, and so does the empty last step of a path that
    // ends in its separator.
    EXPECT_EQ(root.FindChild(""), root.GetFirstChild());
    EXPECT_EQ(root.FindChild("a\\b"), first);
    EXPECT_EQ(root.FindChild("a\\c\\d"), deep);
    EXPECT_EQ(root.FindChild("a\\"), first);
    EXPECT_EQ(root.FindChild("a\\x"), nullptr);
    EXPECT_EQ(root.FindChild("x\\b"), nullptr);
    EXPECT_EQ(root.FindChild("A"), nullptr);
    EXPECT_EQ(first->GetPrev(), nullptr);
    EXPECT_EQ(second->GetPrev(), first);
    EXPECT_EQ(deep->GetParent()->GetParent(), root.FindChild("a"));

    cXmlNode* x = root.AddAttribute("x");
    // A second attribute of the same name is accepted, and the search returns the first.
    root.AddAttribute("x")->SetValue("second");
    EXPECT_EQ(root.FindAttribute("x"), x);
    EXPECT_EQ(root.FindAttribute("y"), nullptr);
}

TEST(XmlNode, MovingSwappingAndDeleting)
{
    cXmlNode left("left");
    cXmlNode right("right");
    cXmlNode* a = left.AddChildByPath("a");
    cXmlNode* b = left.AddChildByPath("b");
    cXmlNode* c = left.AddChildByPath("c");
    left.AddAttribute("k")->SetValue("v");

    // Moving a middle child relinks both lists.
    right.AddChild(b);
    EXPECT_EQ(Dump(left), "left[k=v]{a c}");
    EXPECT_EQ(a->GetNext(), c);
    EXPECT_EQ(c->GetPrev(), a);
    EXPECT_EQ(b->GetParent(), &right);
    // Appending after the removal checks that the end of the list is still right.
    left.AddChildByPath("e");
    EXPECT_EQ(Dump(left), "left[k=v]{a c e}");

    left.SetValue("lv");
    // Swap exchanges names, values, attributes and children while the two objects stay where they
    // are, so each moved child and attribute needs its parent pointer set anew.
    left.Swap(right);
    EXPECT_EQ(Dump(left), "right{b}");
    EXPECT_EQ(Dump(right), "left[k=v]'lv'{a c e}");
    EXPECT_EQ(b->GetParent(), &left);
    EXPECT_EQ(a->GetParent(), &right);
    EXPECT_EQ(right.GetFirstAttribute()->GetParent(), &right);

    // Deleting a linked node takes it out of its parent.
    delete c;
    EXPECT_EQ(Dump(right), "left[k=v]'lv'{a e}");
    delete right.GetFirstAttribute();
    right.AddAttribute("n");
    EXPECT_EQ(Dump(right), "left[n=]'lv'{a e}");

    // Clear removes attributes and children but keeps the name and value, and the node can take
    // children again.
    right.Clear();
    EXPECT_EQ(Dump(right), "left'lv'");
    right.AddChildByPath("z");
    EXPECT_EQ(Dump(right), "left'lv'{z}");
}

namespace {
// Each handler adds its own prefix and the node's text to one string, so a single comparison
// checks both the choice of handler and the order of calls.
class cRecorder
{
public:
    void OnItem(cXmlNode* node) { m_seen += "item:" + node->GetValue() + " "; }
    void OnGroup(cXmlNode* node) { m_seen += "group:" + node->GetValue() + " "; }
    void OnOther(cXmlNode* node) { m_seen += "other:" + node->GetValue() + " "; }
    std::string m_seen;
};
} // namespace

TEST(XmlHandlerMap, DispatchesByName)
{
    const std::string input = "<r>\n<item>1</item><skip>2</skip><group>3</group><item>4</item>\n</r>";
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(input.data(), input.size()));

    cRecorder recorder;
    cXmlHandlerMap map;
    map.SetHandler("item", cXmlHandlerMap::Handler(MakeMemberDelegate(&recorder, &cRecorder::OnOther)));
    // Replaces the handler set just before, so the prefix of OnOther must not appear in the
    // result.
    map.SetHandler("item", cXmlHandlerMap::Handler(MakeMemberDelegate(&recorder, &cRecorder::OnItem)));
    map.SetHandler("group", cXmlHandlerMap::Handler(MakeMemberDelegate(&recorder, &cRecorder::OnGroup)));
    // An empty handler is allowed, and the element is passed over.
    map.SetHandler("skip", cXmlHandlerMap::Handler());

    map.DispatchChildren(&document.GetRoot());
    EXPECT_EQ(recorder.m_seen, "item:1 group:3 item:4 ");

    recorder.m_seen.clear();
    // Starts at the given node and goes forward, so the first item is not visited again.
    map.DispatchSiblings(document.GetRoot().FindChild("group"));
    EXPECT_EQ(recorder.m_seen, "group:3 item:4 ");

    recorder.m_seen.clear();
    // The root has no handler under its name r, and null nodes are accepted as nothing to do.
    map.Dispatch(&document.GetRoot());
    map.Dispatch(nullptr);
    map.DispatchChildren(nullptr);
    EXPECT_EQ(recorder.m_seen, "");
}
