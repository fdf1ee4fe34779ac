#pragma once
// The base of every resource kind: a named, counted asset that loads on its first reference and unloads on
// its last one, and stays registered in either state.

#include "engine/foundation/resources/resource_source.h"

#include <string>

class cStream;
class cXmlNode;

class cResource
{
public:
    cResource(const std::string& name, const cResourceSource& source);
    virtual ~cResource();
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    // Reads the data through the source; true on success.
    virtual bool Load() = 0;
    // Frees the loaded data.
    virtual bool Unload() = 0;
    // Enters the resource in the registry of all resources; kinds add their typed registry.
    virtual void Register();
    virtual void Unregister();
    // What an archive stores for this resource: the base copies the whole source, and writes nothing for a
    // resource without a stream or a path. False when the data cannot be read.
    virtual bool WriteData(cStream& out);
    // Parameters from the `resource` element of a description file; the base reads none.
    virtual void ReadDescription(cXmlNode* node);
    // Whether the archive writer may compress the data.
    virtual bool IsCompressible() const { return true; }
    // The kind's type keyword.
    virtual std::string GetType() const = 0;

    // Under the manager's lock, so that the count and the load or unload it causes stay together when
    // several threads take and give back references. AddRef loads at 0 (the result is ignored); DecRef
    // unloads on reaching 0 and leaves a count below 1 unchanged. Both return the new count.
    int AddRef();
    int DecRef();
    // Gives a reference back through the manager (nothing after shutdown).
    int Release();

    int GetRefCount() const { return m_refCount; }
    const std::string& GetName() const { return m_name; }
    cResourceSource& GetSource() { return m_source; }
    const cResourceSource& GetSource() const { return m_source; }

private:
    int m_refCount = 0;
    std::string m_name;
    cResourceSource m_source;
};

// An attribute's value, or the default when the node has no attribute of that exact name.
std::string GetXmlAttribute(const cXmlNode* node, const std::string& name, const std::string& defaultValue);
// The same converted from UTF-8 to UTF-16.
std::u16string GetXmlAttributeW(const cXmlNode* node, const std::string& name, const std::u16string& defaultValue);
