/*
 * Turns an HLSL effect file into a description of its parameters, techniques and passes, plus
 * plain HLSL for the shader compiler, and translates pass states into a render state block.
 * ParseEffect bounds size and nesting, expands macros and hands the text to cParser, which cuts it
 * into tokens and reads them with one method per construct. While recording declarations, the
 * parser blanks the effect-only syntax in a copy of the same length, so token offsets fit both
 * texts. ApplyPassStates works on the recorded states, whose values may be words or numbers.
 */
#include "engine/platform/gpu/effect_parser.h"

#include "engine/platform/gpu/effect_compiler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <strings.h>

namespace platform::gpu {
namespace {

// Limits against files made to exhaust memory; real effects are far below them.
constexpr std::size_t kMaxSource = 1U << 20;
// Caps parameters plus techniques together, and separately the annotations of one list, the passes
// of one technique and the states of one pass.
constexpr std::size_t kMaxItems = 4096;
// Also bounds the index of a pass state and, times 16, the numbers in one value: 65536, enough for
// a 4x4 matrix per element.
constexpr int kMaxArraySize = 4096;
// The compiler's front end recurses once per nested bracket, and thousands of them overflow its stack.
constexpr int kMaxNesting = 256;

// Punct is a single character. String keeps its quotes in the token's text. End occurs once, as
// the last token.
enum class eTok : std::uint8_t
{
    Word,
    Number,
    String,
    Punct,
    End,
};

// text is a view into the tokenized source, which must outlive the token. begin and end are
// offsets into that source and serve equally as offsets into the parser's HLSL copy.
struct sToken
{
    eTok kind = eTok::End;
    std::string_view text;
    std::size_t begin = 0;
    std::size_t end = 0;
    int line = 1;
};

// Splits the source into tokens; comments and preprocessor lines are left to the shader compiler.
std::vector<sToken> Tokenize(std::string_view s)
{
    std::vector<sToken> tokens;
    std::size_t i = 0;
    int line = 1;
    // True until something other than white space appears on the line, since a # starts a
    // directive only there.
    bool lineStart = true;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
            continue;
        }
        // Stops at the line break and leaves it to the branch above, which counts the line.
        if (c == '#' && lineStart) {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i += 2;
            // Line breaks inside the comment are counted here because the main loop never sees
            // them. For a comment that is never closed, the min below keeps i within the text.
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
                line += s[i] == '\n' ? 1 : 0;
                ++i;
            }
            i = std::min(s.size(), i + 2);
            continue;
        }
        sToken t;
        t.begin = i;
        t.line = line;
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) != 0 || s[i] == '_')) {
                ++i;
            }
            t.kind = eTok::Word;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) != 0)) {
            // Letters are taken too, so 1.5f and 0x1F are single tokens. A sign joins only after
            // an e: 1e-3 is one token, 1-3 is three.
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) != 0 || s[i] == '.' ||
                                    ((s[i] == '-' || s[i] == '+') && (s[i - 1] == 'e' || s[i - 1] == 'E')))) {
                ++i;
            }
            t.kind = eTok::Number;
        } else if (c == '"') {
            ++i;
            while (i < s.size() && s[i] != '"' && s[i] != '\n') {
                ++i;
            }
            i = std::min(s.size(), i + 1);
            t.kind = eTok::String;
        } else {
            ++i;
            t.kind = eTok::Punct;
        }
        t.end = i;
        t.text = s.substr(t.begin, t.end - t.begin);
        tokens.push_back(t);
    }
    // The closing End token has empty text and sits at the source's end. Peek falls back on it, so
    // looking ahead cannot leave the list.
    sToken end;
    end.begin = end.end = s.size();
    end.line = line;
    tokens.push_back(end);
    return tokens;
}

// Compares without regard to case. The lengths are checked first because a need not end in a zero.
// Used for state names and values, while HLSL keywords are compared exactly.
bool Same(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

float ParseNumber(std::string_view text)
{
    // Suffixes (f, h, u) and hex are rare in effect values; the C-locale reader takes the leading number.
    std::string_view digits = text;
    // Hex is left alone because f may be one of its digits: 0x1F must give 31, while 1.5f loses
    // its suffix and gives 1.5. Text the reader cannot convert gives 0.
    while (!digits.empty() && std::isalpha(static_cast<unsigned char>(digits.back())) != 0 &&
           digits.substr(0, 2) != "0x") {
        digits.remove_suffix(1);
    }
    float value = 0;
    if (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X") {
        unsigned long long v = 0;
        std::from_chars(digits.data() + 2, digits.data() + digits.size(), v, 16);
        return static_cast<float>(v);
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// The deepest nesting of ( { [ outside comments and strings, preprocessor lines included (their #if
// expressions recurse too); false naming the line where it passes the cap.
bool CheckNesting(std::string_view s, std::string& error)
{
    int depth = 0;
    int line = 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            // Stops one character before the line break, so the outer loop's own step lands on it
            // and counts it.
            while (i + 1 < s.size() && s[i + 1] != '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            for (i += 2; i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/'); ++i) {
                line += s[i] == '\n' ? 1 : 0;
            }
            ++i;
        } else if (c == '"') {
            while (i + 1 < s.size() && s[i + 1] != '"' && s[i + 1] != '\n') {
                ++i;
            }
            // Steps onto the closing quote if there is one. For an unclosed string the line break
            // is still ahead and gets counted.
            i += i + 1 < s.size() && s[i + 1] == '"' ? 1 : 0;
        } else if (c == '(' || c == '{' || c == '[') {
            // Depth 256 passes and 257 fails.
            if (++depth > kMaxNesting) {
                error = "line " + std::to_string(line) + ": brackets nested deeper than " + std::to_string(kMaxNesting);
                return false;
            }
        } else if ((c == ')' || c == '}' || c == ']') && depth > 0) {
            // A stray closer does not take the depth below zero, which would let later brackets
            // nest deeper than the cap.
            --depth;
        }
    }
    return true;
}

// A number as an int, or fallback when it is not one an int can hold.
int IntOf(float number, int fallback)
{
    // Casting a float outside int's range is undefined, hence the test. The upper bound is strict
    // because 2147483648 is the first value too large. Fractions are cut: 2.9 gives 2.
    return std::isfinite(number) && number >= -2147483648.0F && number < 2147483648.0F ? static_cast<int>(number)
                                                                                       : fallback;
}

// Only the first number counts. A value that is just a word has none and gives the fallback.
int IntOf(const sEffectValue& v, int fallback)
{
    return v.numbers.empty() ? fallback : IntOf(v.numbers[0], fallback);
}

// Reads one source once. Each grammar method starts at m_pos, consumes its construct and returns
// true, or sets m_error and returns false. The tokens do not change after construction, so
// references and pointers to them stay valid throughout.
class cParser
{
public:
    cParser(std::string_view source, sEffectDescription& out) : m_source(source), m_out(out)
    {
        // Tokens and m_hlsl come from the same text, which is what lets Blank use token offsets on
        // the copy.
        m_tokens = Tokenize(source);
        m_hlsl.assign(source);
    }

    // The line reported is that of the token at which parsing stopped. The HLSL is handed over
    // only on success, and a failed run may leave some parameters and techniques in m_out.
    bool Run(std::string& error)
    {
        while (Peek().kind != eTok::End) {
            if (!TopLevel()) {
                error = "line " + std::to_string(Peek().line) + ": " + m_error;
                return false;
            }
            if (m_out.parameters.size() + m_out.techniques.size() > kMaxItems) {
                error = "too many parameters and techniques";
                return false;
            }
        }
        m_out.hlsl = std::move(m_hlsl);
        return true;
    }

private:
    const sToken& Peek(std::size_t ahead = 0) const { return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)]; }
    // Returns the current token and moves on, but never past End, so reading on at the end of the
    // file just yields End again.
    const sToken& Next()
    {
        const sToken& t = Peek();
        if (m_pos < m_tokens.size() - 1) {
            ++m_pos;
        }
        return t;
    }
    // A quoted string keeps its quotes in its text, so a bracket inside one cannot pass for
    // punctuation.
    bool Is(const char* text, std::size_t ahead = 0) const { return Peek(ahead).text == text; }
    bool Accept(const char* text)
    {
        if (Is(text)) {
            Next();
            return true;
        }
        return false;
    }
    // On a mismatch nothing is consumed, so Run's message names the line of the offending token.
    bool Expect(const char* text)
    {
        if (Accept(text)) {
            return true;
        }
        m_error = std::string("expected '") + text + "' before '" + std::string(Peek().text) + "'";
        return false;
    }
    bool Fail(const std::string& message)
    {
        m_error = message;
        return false;
    }

    // Blanks a range of the HLSL text, keeping line breaks so that compiler messages name the file's lines, and
    // keeping the tokens in keep where they stand.
    void Blank(std::size_t begin, std::size_t end, const std::vector<const sToken*>& keep = {})
    {
        for (std::size_t i = begin; i < end && i < m_hlsl.size(); ++i) {
            if (m_hlsl[i] != '\n') {
                m_hlsl[i] = ' ';
            }
        }
        // Each kept token goes back to its own offsets with its own length, so the text never
        // shifts. "uniform float4 c : COLOR = 1;" keeps just float4, c and the semicolon, in their
        // columns.
        for (const sToken* t : keep) {
            m_hlsl.replace(t->begin, t->end - t->begin, t->text);
        }
    }

    // Skips a balanced group that starts at the current token (one of ( { [ <). Each bracket must be closed by
    // its own kind: the shader compiler's front end crashes on text such as "f(float[}".
    bool SkipGroup()
    {
        std::string closers; // the closing bracket each open one expects, innermost last
        do {
            const sToken& t = Next();
            if (t.kind == eTok::End) {
                return Fail("unbalanced brackets");
            }
            if (t.text == "{" || t.text == "(" || t.text == "[") {
                closers += t.text == "{" ? '}' : t.text == "(" ? ')' : ']';
            } else if (t.text == "}" || t.text == ")" || t.text == "]") {
                if (closers.empty()) {
                    return Fail("unexpected '" + std::string(t.text) + "'");
                }
                // For "( [ )" the closers are ")" and then ")]", so the ")" meets an expected "]"
                // and fails here.
                if (t.text[0] != closers.back()) {
                    return Fail("'" + std::string(t.text) + "' where '" + std::string(1, closers.back()) +
                                "' was expected");
                }
                closers.pop_back();
            }
        } while (!closers.empty());
        return true;
    }

    // Picks the construct from the next tokens. Functions, structs and typedefs are only stepped
    // over and stay in the HLSL; techniques and variables are recorded.
    bool TopLevel()
    {
        if (Accept(";")) {
            return true;
        }
        if (Is("technique") || Is("technique9")) {
            return Technique();
        }
        if (Is("struct") || Is("typedef")) {
            return SkipDeclaration();
        }
        if (Is("cbuffer")) {
            return Fail("constant buffers are not effect parameters");
        }
        // A function: [modifiers] type name ( ... ) [: semantic] { ... }
        std::size_t save = m_pos;
        // Modifiers are skipped only to look for a function. If there is none, m_pos goes back,
        // because Variable has to see static and const itself.
        while (Peek().kind == eTok::Word && (Is("static") || Is("inline") || Is("const") || Is("uniform") ||
                                             Is("extern") || Is("shared") || Is("volatile"))) {
            Next();
        }
        // Two words and a parenthesis, as in "float4 VS(", tell a function from a variable.
        if (Peek().kind == eTok::Word && Peek(1).kind == eTok::Word && Is("(", 2)) {
            Next();
            Next();
            if (!SkipGroup()) {
                return false;
            }
            // Passes over a return semantic. What follows is a body, or a semicolon for a mere
            // prototype, which is accepted too.
            while (!Is("{") && !Is(";") && Peek().kind != eTok::End) {
                Next();
            }
            return Is("{") ? SkipGroup() : Accept(";") || Fail("a function without a body");
        }
        m_pos = save;
        return Variable();
    }

    bool SkipDeclaration()
    {
        // Member semicolons sit inside braces, and SkipGroup steps over those, so only the
        // semicolon that ends the declaration stops the loop.
        while (!Is(";") && Peek().kind != eTok::End) {
            if (Is("{")) {
                if (!SkipGroup()) {
                    return false;
                }
                continue;
            }
            Next();
        }
        return Expect(";");
    }

    // Reads one value into the fields that suit it: a <name> reference, a quoted string, or
    // numbers and at most one bare word. Apart from the reference's own ">", the token that ends
    // the value is left for the caller to check.
    bool Value(sEffectValue& value)
    {
        if (Accept("<")) {
            value.reference = true;
            value.word = std::string(Next().text);
            return Expect(">");
        }
        if (Peek().kind == eTok::String) {
            std::string_view t = Next().text;
            // Takes off the quotes. The size test keeps the length from wrapping round when the
            // token is a lone quote.
            value.text = std::string(t.substr(1, t.size() >= 2 ? t.size() - 2 : 0));
            return true;
        }
        // Numbers, lists in braces, constructors like float4(...), words, and negative signs. A word alone in
        // parentheses counts as written bare: Texture = (g_Texture0);
        int depth = 0;
        float sign = 1;
        const bool parenthesised = Is("(");
        while (Peek().kind != eTok::End) {
            const sToken& t = Peek();
            // These end the value only outside its own brackets. In float4(1, 0, 0, 1) the
            // parenthesis merely lowers the depth, and the semicolon after it ends the value.
            if (depth == 0 && (t.text == ";" || t.text == ">" || t.text == "}" || t.text == ")")) {
                break;
            }
            Next();
            if (t.text == "{" || t.text == "(") {
                ++depth;
            } else if (t.text == "}" || t.text == ")") {
                --depth;
            } else if (t.text == "-") {
                // Skips the reset at the loop's end so that the sign reaches the next number. Any
                // other token restores it: { -1, 2 } gives -1 and 2.
                sign = -sign;
                continue;
            } else if (t.kind == eTok::Number) {
                value.numbers.push_back(sign * ParseNumber(t.text));
                if (value.numbers.size() > 16 * static_cast<std::size_t>(kMaxArraySize)) {
                    return Fail("too many values");
                }
            } else if (Same(t.text, "true")) {
                value.numbers.push_back(1);
            } else if (Same(t.text, "false")) {
                // The words true and false become 1 and 0 in any case, so they can be read like
                // numbers.
                value.numbers.push_back(0);
            } else if (t.kind == eTok::Word && value.word.empty() && (depth == 0 || (parenthesised && depth == 1))) {
                // The first word wins, and words within a constructor's arguments are passed over:
                // for float4(x, 1) the word is float4 and the numbers hold just 1.
                value.word = std::string(t.text);
            }
            sign = 1;
        }
        return true;
    }

    // The list is optional: without a "<" nothing is consumed and the result is true. Each entry
    // is a type, a name, "=", a value and ";".
    bool Annotations(std::vector<sEffectAnnotation>& list)
    {
        if (!Accept("<")) {
            return true;
        }
        while (!Accept(">")) {
            if (Peek().kind == eTok::End || list.size() > kMaxItems) {
                return Fail("unfinished annotations");
            }
            sEffectAnnotation a;
            a.type = std::string(Next().text);
            a.name = std::string(Next().text);
            if (!Expect("=") || !Value(a.value) || !Expect(";")) {
                return false;
            }
            list.push_back(std::move(a));
        }
        return true;
    }

    // Sets kind, rows and columns from a type's name: float3 gets 3 columns, float4x3 gets 4 rows
    // and 3 columns. False for other types, such as a struct's name. Texture and sampler names
    // match in any case, numeric ones exactly.
    static bool TypeShape(std::string_view type, sEffectParameter& p)
    {
        static const char* const kTexture[] = {"texture", "texture1D", "texture2D", "texture3D", "textureCUBE"};
        static const char* const kSampler[] = {"sampler", "sampler1D", "sampler2D", "sampler3D", "samplerCUBE"};
        for (const char* t : kTexture) {
            if (Same(type, t)) {
                p.kind = eEffectParamKind::Texture;
                return true;
            }
        }
        for (const char* t : kSampler) {
            if (Same(type, t)) {
                p.kind = eEffectParamKind::Sampler;
                return true;
            }
        }
        if (type == "matrix") {
            p.rows = p.columns = 4;
            return true;
        }
        if (type == "vector") {
            p.columns = 4;
            return true;
        }
        for (const char* base : {"float", "half", "double", "int", "uint", "bool", "dword"}) {
            std::size_t n = std::strlen(base);
            // A matching prefix is not enough: float5 passes here, fits none of the tails below,
            // and ends in false.
            if (type.substr(0, n) != base) {
                continue;
            }
            std::string_view rest = type.substr(n);
            if (rest.empty()) {
                return true;
            }
            if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
                p.columns = rest[0] - '0';
                return true;
            }
            if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '1' && rest[0] <= '4' && rest[2] >= '1' &&
                rest[2] <= '4') {
                p.rows = rest[0] - '0';
                p.columns = rest[2] - '0';
                return true;
            }
        }
        return false;
    }

    bool SamplerState(sEffectParameter& p)
    {
        if (!Expect("{")) {
            return false;
        }
        while (!Accept("}")) {
            if (Peek().kind == eTok::End) {
                return Fail("unfinished sampler_state");
            }
            std::string_view name = Next().text;
            // An index such as Texture[0] is allowed, but its number is dropped.
            if (Accept("[")) {
                Next();
                if (!Expect("]")) {
                    return false;
                }
            }
            sEffectValue v;
            if (!Expect("=") || !Value(v) || !Expect(";")) {
                return false;
            }
            SamplerField(name, v, p);
        }
        return true;
    }

    // Tries the words, then a number. A value with neither goes in as -1, and whatever
    // FilterFromNumber does not map becomes Point.
    static eFilter FilterOf(const sEffectValue& v)
    {
        if (Same(v.word, "linear")) {
            return eFilter::Linear;
        }
        if (Same(v.word, "anisotropic")) {
            return eFilter::Anisotropic;
        }
        if (Same(v.word, "none")) {
            return eFilter::None;
        }
        return FilterFromNumber(IntOf(v, -1)).value_or(eFilter::Point);
    }

    // Works like FilterOf, with Wrap as the last resort.
    static eAddress AddressOf(const sEffectValue& v)
    {
        if (Same(v.word, "mirror")) {
            return eAddress::Mirror;
        }
        if (Same(v.word, "clamp")) {
            return eAddress::Clamp;
        }
        if (Same(v.word, "border")) {
            return eAddress::Border;
        }
        return AddressFromNumber(IntOf(v, -1)).value_or(eAddress::Wrap);
    }

    // Copies one sampler_state field into the parameter. Names not listed here are ignored, and a
    // repeated field overwrites the earlier one.
    static void SamplerField(std::string_view name, const sEffectValue& v, sEffectParameter& p)
    {
        if (Same(name, "Texture")) {
            p.texture = v.word;
        } else if (Same(name, "MinFilter")) {
            p.sampler.minFilter = FilterOf(v);
        } else if (Same(name, "MagFilter")) {
            p.sampler.magFilter = FilterOf(v);
        } else if (Same(name, "AddressU")) {
            p.sampler.addressU = AddressOf(v);
        } else if (Same(name, "AddressV")) {
            // Converting a negative float, or one of 2^32 and more, to a 32-bit unsigned is
            // undefined. Such a border colour leaves the present one in place.
            p.sampler.addressV = AddressOf(v);
        } else if (Same(name, "BorderColor") && !v.numbers.empty() && v.numbers[0] >= 0 &&
                   v.numbers[0] < 4294967296.0F) {
            p.sampler.borderColor = static_cast<std::uint32_t>(v.numbers[0]);
        } else if (Same(name, "MaxAnisotropy")) {
            p.sampler.maxAnisotropy = IntOf(v, p.sampler.maxAnisotropy);
        }
    }

    // A global: [modifiers] type name [N] [: semantic] [<annotations>] [= value] ;
    bool Variable()
    {
        // Taken before the modifiers, so that they are blanked along with the rest.
        std::size_t begin = Peek().begin;
        bool isStatic = false;
        bool isStaticOnly = false;
        bool isConst = false;
        while (Peek().kind == eTok::Word &&
               (Is("static") || Is("const") || Is("uniform") || Is("extern") || Is("shared") || Is("volatile"))) {
            // A const counts as static here even without the word, as neither becomes a parameter.
            // isStaticOnly and isConst keep the two apart for the array-size constants below.
            isStatic = isStatic || Is("static") || Is("const");
            isStaticOnly = isStaticOnly || Is("static");
            isConst = isConst || Is("const");
            Next();
        }
        if (Peek().kind != eTok::Word || Peek(1).kind != eTok::Word) {
            return Fail("unexpected '" + std::string(Peek().text) + "'");
        }
        sEffectParameter p;
        std::vector<const sToken*> keep; // what stays of the declaration for the shader compiler
        keep.push_back(&Peek());
        p.type = std::string(Next().text);
        keep.push_back(&Peek());
        p.name = std::string(Next().text);
        bool known = TypeShape(p.type, p);
        if (Is("[")) {
            keep.push_back(&Next());
            // The size may be the name of an earlier constant: after "static const int N = 4;",
            // "float4 a[N];" has 4 elements. The name can stay in the HLSL because the constant's
            // declaration stays there too.
            auto constant = m_constants.find(std::string(Peek().text));
            if (Peek().kind != eTok::Number && constant == m_constants.end()) {
                return Fail("an array needs a size");
            }
            keep.push_back(&Peek());
            float size = Peek().kind == eTok::Number ? ParseNumber(Peek().text) : constant->second;
            Next();
            keep.push_back(&Peek());
            // Written as a negated range so that a NaN fails as well. 0.5 is refused, 4096 is
            // accepted.
            if (!(size >= 1 && size <= kMaxArraySize) || !Expect("]")) {
                return Fail("bad array size of " + p.name);
            }
            p.arraySize = static_cast<int>(size);
        }
        if (Accept(":")) {
            p.semantic = std::string(Next().text);
        }
        if (!Annotations(p.annotations)) {
            return false;
        }
        bool samplerState = false;
        if (Accept("=")) {
            if (Accept("sampler_state")) {
                samplerState = true;
                if (!SamplerState(p)) {
                    return false;
                }
            } else {
                sEffectValue v;
                if (!Value(v)) {
                    return false;
                }
                // Only the numbers are kept. The word of a constructor such as float4 is dropped.
                p.defaults = std::move(v.numbers);
            }
        }
        // Read before the semicolon is consumed, so the blanked range includes it. It is in keep
        // as well, so it comes back.
        std::size_t end = Peek().end;
        keep.push_back(&Peek());
        if (!Expect(";")) {
            return false;
        }
        // Remembers only plain integers with a single value. An initialiser like 2 * 3 yields two
        // numbers and is not taken.
        if (isStaticOnly && isConst && p.kind == eEffectParamKind::Numeric && p.rows * p.columns == 1 &&
            p.arraySize == 0 && p.defaults.size() == 1 && (p.type == "int" || p.type == "uint")) {
            m_constants[p.name] = p.defaults[0]; // may size the arrays after it
        }
        if (isStatic || !known) {
            // Static and unknown-typed globals stay as they are; the shader compiler judges them.
            return !samplerState || Fail("sampler_state on a static sampler");
        }
        // Textures vanish from the HLSL altogether. A sampler names its texture in its own state,
        // which is recorded in the parameter.
        if (p.kind == eEffectParamKind::Texture) {
            keep.clear();
        }
        Blank(begin, end, keep);
        m_out.parameters.push_back(std::move(p));
        return true;
    }

    // Records a technique and its passes, then blanks all of it, since plain HLSL has no such
    // construct. The name is optional, and a technique without passes is accepted.
    bool Technique()
    {
        std::size_t begin = Next().begin;
        sEffectTechnique t;
        if (Peek().kind == eTok::Word) {
            t.name = std::string(Next().text);
        }
        if (!Annotations(t.annotations) || !Expect("{")) {
            return false;
        }
        while (!Accept("}")) {
            if (!Accept("pass")) {
                return Fail("expected a pass");
            }
            sEffectPass pass;
            if (Peek().kind == eTok::Word) {
                pass.name = std::string(Next().text);
            }
            if (!Annotations(pass.annotations) || !Pass(pass)) {
                return false;
            }
            t.passes.push_back(std::move(pass));
            if (t.passes.size() > kMaxItems) {
                return Fail("too many passes");
            }
        }
        // The token before m_pos is the closing brace just accepted, so the range runs from the
        // keyword through that brace.
        Blank(begin, m_tokens[m_pos - 1].end);
        m_out.techniques.push_back(std::move(t));
        return true;
    }

    // Reads the states in file order, which matters because ApplyPassStates lets a later one
    // override an earlier one.
    bool Pass(sEffectPass& pass)
    {
        if (!Expect("{")) {
            return false;
        }
        while (!Accept("}")) {
            if (Peek().kind != eTok::Word) {
                return Fail("expected a state in pass " + pass.name);
            }
            sEffectState s;
            s.name = std::string(Next().text);
            if (Accept("[")) {
                float index = Peek().kind == eTok::Number ? ParseNumber(Next().text) : -1;
                // Anything but a number became -1 and fails here, as does 4096.
                if (!(index >= 0 && index < kMaxArraySize)) {
                    return Fail("bad index of state " + s.name);
                }
                s.index = static_cast<int>(index);
                if (!Expect("]")) {
                    return false;
                }
            }
            if (!Expect("=")) {
                return false;
            }
            bool vertex = Same(s.name, "VertexShader");
            // "VertexShader = compile vs_2_0 VS();" sets vertexEntry to VS. Without the word
            // compile the value is read like that of any other state, and the entry stays empty.
            if ((vertex || Same(s.name, "PixelShader")) && Accept("compile")) {
                Next(); // the profile: every profile compiles the same way here
                std::string entry(Next().text);
                if (!Expect("(")) {
                    return false;
                }
                if (!Is(")")) {
                    return Fail("entry points with arguments are not supported (" + entry + ")");
                }
                Next();
                (vertex ? pass.vertexEntry : pass.pixelEntry) = entry;
            } else if (!Value(s.value)) {
                return false;
            }
            if (!Expect(";")) {
                return false;
            }
            pass.states.push_back(std::move(s));
            if (pass.states.size() > kMaxItems) {
                return Fail("too many states");
            }
        }
        return true;
    }

    std::string_view m_source;
    sEffectDescription& m_out;
    std::vector<sToken> m_tokens;
    // Index of the current token; at most that of the End token.
    std::size_t m_pos = 0;
    // The copy that Blank edits. It keeps the source's length until Run moves it out.
    std::string m_hlsl;
    std::string m_error;
    std::map<std::string, float> m_constants; // static const integers, by name
};

// Value has already turned true and false into numbers, so these normally decide. A nonzero first
// number is true; an empty value is false.
bool Flag(const sEffectValue& v)
{
    return !v.numbers.empty() ? v.numbers[0] != 0 : Same(v.word, "true");
}

eBlend BlendOf(const sEffectValue& v, eBlend fallback)
{
    // A name's place in the list is cast to eBlend, so the order must follow the enumeration:
    // SrcAlpha is 4.
    static const char* const kNames[] = {"Zero",        "One",       "SrcColor",     "InvSrcColor", "SrcAlpha",
                                         "InvSrcAlpha", "DestAlpha", "InvDestAlpha", "DestColor",   "InvDestColor"};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (Same(v.word, kNames[i])) {
            return static_cast<eBlend>(i);
        }
    }
    // Reached when no name matched. A number that maps to no blend factor leaves the fallback.
    return BlendFromNumber(IntOf(v, 0)).value_or(fallback);
}

// Looks at numbers before names, and takes no fallback: an unknown word gives Add, not the
// operation set before.
eBlendOp BlendOpOf(const sEffectValue& v)
{
    if (!v.numbers.empty()) {
        return BlendOpFromNumber(IntOf(v, 1));
    }
    static const char* const kNames[] = {"Add", "Subtract", "RevSubtract", "Min", "Max"};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (Same(v.word, kNames[i])) {
            return static_cast<eBlendOp>(i);
        }
    }
    return eBlendOp::Add;
}

eCompare CompareOf(const sEffectValue& v, eCompare fallback)
{
    // The places are the eCompare values, Never 0 to Always 7, the same numbers that AlphaPasses
    // in the alpha test source compares with.
    static const char* const kNames[] = {"Never",   "Less",     "Equal",        "LessEqual",
                                         "Greater", "NotEqual", "GreaterEqual", "Always"};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (Same(v.word, kNames[i])) {
            return static_cast<eCompare>(i);
        }
    }
    return CompareFromNumber(IntOf(v, 0)).value_or(fallback);
}

// Takes None, CW and CCW by name, otherwise a number. An unknown one keeps the fallback, which is
// the present cull mode.
eCull CullOf(const sEffectValue& v, eCull fallback)
{
    if (Same(v.word, "None")) {
        return eCull::None;
    }
    if (Same(v.word, "CW")) {
        return eCull::Clockwise;
    }
    if (Same(v.word, "CCW")) {
        return eCull::CounterClockwise;
    }
    return CullFromNumber(IntOf(v, 0)).value_or(fallback);
}

} // namespace

// Fills out from the file, or returns false with the reason in error. out is reset first, but
// after a failure it may hold part of the file.
bool ParseEffect(std::string_view source, sEffectDescription& out, std::string& error)
{
    out = {};
    if (source.size() > kMaxSource) {
        error = "the effect file is too large";
        return false;
    }
    // Nesting is checked before the preprocessor (its #if expressions recurse) and after it (macros can nest).
    std::string text;
    if (!CheckNesting(source, error) || !internal::PreprocessHlsl(source, text, error) || !CheckNesting(text, error)) {
        return false;
    }
    // Checked again because a short file can grow far past the limit through its macros.
    if (text.size() > kMaxSource) {
        error = "the effect file is too large once its macros are expanded";
        return false;
    }
    // The parser's tokens are views into text, so text has to outlive it. The description holds
    // strings of its own.
    cParser parser(text, out);
    return parser.Run(error);
}

// Changes only the states that the pass names, so s should come in holding the values to inherit.
// States apply in order, and the last of a repeated name wins. Names not handled go to unknown, or
// are dropped when it is null.
void ApplyPassStates(const std::vector<sEffectState>& states, sRenderState& s, std::vector<std::string>* unknown)
{
    for (const sEffectState& st : states) {
        const std::string& n = st.name;
        const sEffectValue& v = st.value;
        // Shaders are no render states. They are skipped here so that they are not reported as
        // unknown.
        if (Same(n, "VertexShader") || Same(n, "PixelShader")) {
            continue;
        }
        if (Same(n, "ZEnable")) {
            s.depthTest = Flag(v);
        } else if (Same(n, "ZWriteEnable")) {
            s.depthWrite = Flag(v);
        } else if (Same(n, "ZFunc")) {
            s.depthFunc = CompareOf(v, s.depthFunc);
        } else if (Same(n, "CullMode")) {
            s.cull = CullOf(v, s.cull);
        } else if (Same(n, "AlphaTestEnable")) {
            s.alphaTest = Flag(v);
        } else if (Same(n, "AlphaRef")) {
            // Clamped before the cast to a byte: 300 becomes 255, where a bare cast would give 44.
            // A value without a number keeps the present reference.
            s.alphaRef = static_cast<std::uint8_t>(std::clamp(IntOf(v, s.alphaRef), 0, 255));
        } else if (Same(n, "AlphaFunc")) {
            s.alphaFunc = CompareOf(v, s.alphaFunc);
        } else if (Same(n, "AlphaBlendEnable")) {
            s.blend = Flag(v);
        } else if (Same(n, "SrcBlend")) {
            s.srcBlend = BlendOf(v, s.srcBlend);
        } else if (Same(n, "DestBlend")) {
            s.destBlend = BlendOf(v, s.destBlend);
        } else if (Same(n, "BlendOp")) {
            s.blendOp = BlendOpOf(v);
        } else if (Same(n, "SeparateAlphaBlendEnable")) {
            s.separateAlpha = Flag(v);
        } else if (Same(n, "SrcBlendAlpha")) {
            s.srcBlendAlpha = BlendOf(v, s.srcBlendAlpha);
        } else if (Same(n, "DestBlendAlpha")) {
            s.destBlendAlpha = BlendOf(v, s.destBlendAlpha);
        } else if (Same(n, "BlendOpAlpha")) {
            s.blendOpAlpha = BlendOpOf(v);
        } else if (unknown != nullptr) {
            unknown->push_back(n);
        }
    }
}

} // namespace platform::gpu
