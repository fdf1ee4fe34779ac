#include "engine/foundation/config/property_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for the value kinds.
void PrintTo(const cVector2d& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ")";
}

void PrintTo(const cMatrix& m, std::ostream* out)
{
    *out << MatrixToString(m) << " | " << m._14 << " " << m._24 << " " << m._34 << " " << m._44;
}

namespace {

template <class T>
struct sKindCase
{
    const char* text;
    T initial;
    // The member after the text reached it, and the name's text then.
    T parsed;
    std::string printed;
    // A second member re-bound to the name: it receives the first member's printed text.
    T rebound;
};

template <class T>
void CheckKind(const std::vector<sKindCase<T>>& cases)
{
    for (const sKindCase<T>& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        {
            SCOPED_TRACE("set, then bind");
            cPropertyMap map;
            map.SetText("p", c.text);
            T member = c.initial;
            map.BindProperty("p", &member);
            EXPECT_EQ(member, c.parsed);
            EXPECT_EQ(map.GetText("p"), c.printed);
        }
        {
            SCOPED_TRACE("bind, then set");
            cPropertyMap map;
            T member = c.initial;
            map.BindProperty("p", &member);
            map.SetText("p", c.text);
            EXPECT_EQ(member, c.parsed);
            EXPECT_EQ(map.GetText("p"), c.printed);
        }
        {
            SCOPED_TRACE("re-bind");
            cPropertyMap map;
            T first = c.initial;
            map.BindProperty("p", &first);
            map.SetText("p", c.text);
            T second = c.initial;
            map.BindProperty("p", &second);
            EXPECT_EQ(second, c.rebound);
            EXPECT_EQ(first, c.parsed);
            // The name now reaches only the second member.
            map.SetText("p", c.text);
            EXPECT_EQ(second, c.parsed);
            EXPECT_EQ(first, c.parsed);
        }
    }
}

cMatrix Placed(float x, float y, float z)
{
    cMatrix m;
    m.MakeTranslation(x, y, z);
    return m;
}

cMatrix Huge()
{
    cMatrix m;
    for (int i = 0; i < 12; ++i) {
        m.m[i / 3][i % 3] = i % 2 == 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    }
    return m;
}

cMatrix Skewed()
{
    cMatrix m;
    m._14 = 5;
    m._44 = 3;
    return m;
}

TEST(PropertyValueTest, KindsSetThenBindBindThenSetAndRebind)
{
    CheckKind<int>({
        {"5", 1, 5, "5", 5},
        {"abc", 1, 0, "0", 0},
        {" -12x", 1, -12, "-12", -12},
        {"99999999999", 1, INT_MAX, "2147483647", INT_MAX},
    });
    CheckKind<bool>({
        {"1", false, true, "true", true},
        {"true", false, true, "true", true},
        {"TRUE", true, false, "false", false},
        {" 1", true, false, "false", false},
    });
    CheckKind<float>({
        {"1", 0, 1, "1.000000", 1},
        {"0.5", 0, 0.5f, "0.500000", 0.5f},
        {"nonsense", 3, 0, "0.000000", 0},
    });
    CheckKind<cVector2d>({
        {"0.5", {3, 4}, {0.5f, 4}, "0.500000 4.000000", {0.5f, 4}},
        {"1 -2", {3, 4}, {1, -2}, "1.000000 -2.000000", {1, -2}},
        {"x", {3, 4}, {3, 4}, "3.000000 4.000000", {3, 4}},
    });
    // Read as hexadecimal, written as decimal: a re-bind reads 255 as 0x255.
    CheckKind<unsigned int>({
        {"ff", 7, 255, "255", 597},
        {"0x10", 7, 16, "16", 22},
        {"xyz", 7, 7, "7", 7},
    });
    CheckKind<std::string>({
        {"hello world", "", "hello world", "hello world", "hello world"},
        {"", "x", "", "", ""},
    });
    CheckKind<std::u16string>({
        {"gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         u"", u"grüße €",
         "gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         u"grüße €"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"", u"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
    });
    CheckKind<cMatrix>({
        {"1 0 0 0 1 0 0 0 1 10 20 30", Skewed(), Placed(10, 20, 30),
         "1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 10.000000 20.000000 "
         "30.000000",
         Placed(10, 20, 30)},
    });
}

TEST(PropertyValueTest, HugeMatrixTextDoesNotOverflow)
{
    cPropertyMap map;
    cMatrix member = Huge();
    map.BindProperty("m", &member);
    const std::string text = map.GetText("m");
    EXPECT_GT(text.size(), 500u);
    cMatrix other;
    map.BindProperty("m", &other);
    EXPECT_EQ(other, member);
}

TEST(PropertyValueTest, UnsetAndAbsentNames)
{
    cPropertyMap map;
    // Bound to a name never set: the member keeps its own value, and reading prints it.
    int member = 42;
    map.BindProperty("bound", &member);
    EXPECT_EQ(member, 42);
    EXPECT_EQ(map.GetText("bound"), "42");

    // An entry indexed but never set has no value to hand over either.
    map["indexed"];
    float speed = 2.5f;
    map.BindProperty("indexed", &speed);
    EXPECT_EQ(speed, 2.5f);

    // Reading an absent name gives an empty text and inserts nothing.
    const std::size_t size = map.Size();
    EXPECT_EQ(map.GetText("absent"), "");
    EXPECT_FALSE(map.Contains("absent"));
    EXPECT_EQ(map.Size(), size);

    // Names are exact.
    map.SetText("Bound", "7");
    EXPECT_EQ(member, 42);
}

class cVolume
{
public:
    void GetText(std::string& text) { text = m_text; }
    void SetText(const std::string& text) { m_text = text; }
    void GetVolume(float& volume) { volume = m_volume; }
    void SetVolume(float volume) { m_volume = volume; }

    std::string m_text = "initial";
    float m_volume = 1;
};

TEST(PropertyValueTest, Delegates)
{
    cVolume volume;
    cPropertyMap map;

    // A text set before the binding reaches the setter, as the configuration file does for the volumes.
    map.SetText("music_volume", "0.25");
    map.BindFloatProperty("music_volume", cDelegateRef<float&>(MakeMemberDelegate(&volume, &cVolume::GetVolume)),
                          cDelegateRef<float>(MakeMemberDelegate(&volume, &cVolume::SetVolume)));
    EXPECT_EQ(volume.m_volume, 0.25f);
    volume.m_volume = 0.75f;
    EXPECT_EQ(map.GetText("music_volume"), "0.750000");

    // Set only: setting works, reading gives the text of 0.
    map.BindFloatProperty("fov", {}, cDelegateRef<float>(MakeMemberDelegate(&volume, &cVolume::SetVolume)));
    map.SetText("fov", "60");
    EXPECT_EQ(volume.m_volume, 60);
    EXPECT_EQ(map.GetText("fov"), "0.000000");

    map.BindPropertyAccessors("text", cDelegateRef<std::string&>(MakeMemberDelegate(&volume, &cVolume::GetText)),
                              cDelegateRef<const std::string&>(MakeMemberDelegate(&volume, &cVolume::SetText)));
    map.SetText("text", "hello");
    EXPECT_EQ(volume.m_text, "hello");
    volume.m_text = "changed";
    EXPECT_EQ(map.GetText("text"), "changed");

    // Without a getter the cached text stays as it was; without a setter a text changes nothing.
    map.BindPropertyAccessors("text", {}, {});
    EXPECT_EQ(map.GetText("text"), "changed");
    map.SetText("text", "ignored");
    EXPECT_EQ(volume.m_text, "changed");
    EXPECT_EQ(map.GetText("text"), "changed");
}

class cCountedValue : public PropertyValue
{
public:
    explicit cCountedValue(int& alive) : m_alive(alive) { ++m_alive; }
    ~cCountedValue() override { --m_alive; }
    void Set(const std::string& text) override { m_text = text; }
    void Get(std::string& text) override { text = m_text; }

private:
    int& m_alive;
    std::string m_text;
};

TEST(PropertyValueTest, EntriesShareAndReleaseValues)
{
    int alive = 0;
    {
        cProperty entry;
        entry.SetValue(new cCountedValue(alive));
        cProperty copy = entry;
        EXPECT_EQ(entry.value.UseCount(), 2);
        copy.SetValue(nullptr);
        EXPECT_FALSE(copy.value);
        EXPECT_EQ(entry.value.UseCount(), 1);

        // A binding replaces the value; the old one goes once its last owner lets go.
        entry.SetText("kept");
        cPropertyMap map;
        map["p"].Share(entry);
        int member = 0;
        map.BindProperty("p", &member);
        EXPECT_EQ(alive, 1);
        entry.SetValue(nullptr);
        EXPECT_EQ(alive, 0);
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
