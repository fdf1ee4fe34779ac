#pragma once
// Members exposed under text names. A name can receive a text before any member is bound to it; the text
// waits in the map and is parsed into the member when one is bound.

#include "engine/foundation/core/delegate.h"
#include "engine/foundation/core/shared_ptr.h"
#include "engine/foundation/math/matrix.h"
#include "engine/foundation/math/vector.h"

#include <map>
#include <new>
#include <string>
#include <type_traits>

// The text forms of the value kinds. Parsing never fails: int and float texts that are no numbers give 0,
// a bool is true only for exactly "1" or "true", and the scanned kinds (vectors, matrices, unsigned hex)
// keep the components the text does not supply. Numbers use the C locale.
void TextToValue(const std::string& text, int& value);
void TextToValue(const std::string& text, bool& value);
void TextToValue(const std::string& text, float& value);
void TextToValue(const std::string& text, unsigned int& value);
void TextToValue(const std::string& text, cVector2d& value);
void TextToValue(const std::string& text, cVector3d& value);
void TextToValue(const std::string& text, cMatrix& value);
void TextToValue(const std::string& text, std::string& value);
void TextToValue(const std::string& text, std::u16string& value);

void ValueToText(int value, std::string& text);
void ValueToText(bool value, std::string& text);
void ValueToText(float value, std::string& text);
void ValueToText(unsigned int value, std::string& text);
void ValueToText(const cVector2d& value, std::string& text);
void ValueToText(const cVector3d& value, std::string& text);
void ValueToText(const cMatrix& value, std::string& text);
void ValueToText(const std::string& value, std::string& text);
void ValueToText(const std::u16string& value, std::string& text);

// The output becomes the "%i" text of the value.
void PrintInt(const int* value, std::string& text);
// True unless the text is exactly the literal.
bool StringDiffers(const std::string& text, const char* literal);

// One bound value; Set parses a text into it, Get writes its text (replacing the string's contents).
class PropertyValue
{
public:
    virtual ~PropertyValue() = default;
    virtual void Set(const std::string& text) = 0;
    virtual void Get(std::string& text) = 0;
};

// The text of a name that no member is bound to yet.
class PropertyValueStore : public PropertyValue
{
public:
    void Set(const std::string& text) override { m_text = text; }
    void Get(std::string& text) override { text = m_text; }

private:
    std::string m_text;
};

// A member of some object, which must outlive the map the member is bound into.
template <class T>
class PropertyValueModifier : public PropertyValue
{
public:
    explicit PropertyValueModifier(T* member) : m_member(member) {}
    void Set(const std::string& text) override { TextToValue(text, *m_member); }
    void Get(std::string& text) override { ValueToText(*m_member, text); }

private:
    T* m_member;
};

// A value reached through a getter that fills it and a setter that takes it. Either may be empty: without a
// setter a text changes nothing; without a getter a text value leaves the string as it was and other kinds
// print their zero value.
template <class T>
class DelegateProperty : public PropertyValue
{
public:
    using SetterArgument = std::conditional_t<std::is_arithmetic_v<T>, T, const T&>;
    using Getter = cDelegateRef<T&>;
    using Setter = cDelegateRef<SetterArgument>;

    DelegateProperty(const Getter& getter, const Setter& setter) : m_getter(getter), m_setter(setter) {}
    void Set(const std::string& text) override
    {
        if (!m_setter) {
            return;
        }
        T value{};
        TextToValue(text, value);
        m_setter->Invoke(value);
    }
    void Get(std::string& text) override
    {
        if constexpr (std::is_same_v<T, std::string>) {
            if (m_getter) {
                m_getter->Invoke(text);
            }
        } else {
            T value{};
            if (m_getter) {
                m_getter->Invoke(value);
            }
            ValueToText(value, text);
        }
    }

private:
    Getter m_getter;
    Setter m_setter;
};

// The text itself through delegates, and a float through delegates (read as atof, printed "%f").
using PropertyValueDelegate = DelegateProperty<std::string>;
using FloatDelegateProperty = DelegateProperty<float>;

// One entry of a property map: the shared value object and the text cache handed out when reading.
class cProperty
{
public:
    cSharedPtr<PropertyValue> value;
    std::string text;

    // Drops the current value (deleting it when this was its last owner) and holds the new one, or none.
    void SetValue(PropertyValue* newValue) { value.Attach(newValue); }
    // Drops the current value and shares the other entry's.
    void Share(const cProperty& other) { value = other.value; }
    // Takes the other entry's value; a value held before hands its text over to the new one.
    void Bind(const cProperty& other);
    // Parses the text into the value, making a store first when the entry has none.
    void SetText(const std::string& newText);
    // The value's text, refreshed through Get when there is a value; otherwise the cached text.
    const std::string& GetText();
};

// Named properties, ordered by name (exact, case-sensitive).
class cPropertyMap
{
public:
    // The entry of the name, inserted empty when absent.
    cProperty& operator[](const std::string& name) { return m_entries[name]; }
    // The entry of the name, or null; never inserts.
    cProperty* Find(const std::string& name);
    bool Contains(const std::string& name) const { return m_entries.count(name) != 0; }
    std::size_t Size() const { return m_entries.size(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }

    // Sets the text of the name, inserting its entry when absent.
    void SetText(const std::string& name, const std::string& text) { m_entries[name].SetText(text); }
    // The text of the name; empty for an absent name, which is not inserted.
    std::string GetText(const std::string& name);

    // Binds a value object to the name: a text set on the name before is parsed into it. Takes ownership.
    void BindValue(const std::string& name, PropertyValue* value);

    // Binds a member of type int, bool, float, unsigned int, cVector2d, cVector3d, cMatrix, std::string or
    // std::u16string; it must stay valid while the map lives.
    template <class T>
    void BindProperty(const std::string& name, T* member)
    {
        BindValue(name, new (std::nothrow) PropertyValueModifier<T>(member));
    }
    void BindPropertyAccessors(const std::string& name, const PropertyValueDelegate::Getter& getter,
                               const PropertyValueDelegate::Setter& setter)
    {
        BindValue(name, new (std::nothrow) PropertyValueDelegate(getter, setter));
    }
    void BindFloatProperty(const std::string& name, const FloatDelegateProperty::Getter& getter,
                           const FloatDelegateProperty::Setter& setter)
    {
        BindValue(name, new (std::nothrow) FloatDelegateProperty(getter, setter));
    }

private:
    std::map<std::string, cProperty> m_entries;
};
