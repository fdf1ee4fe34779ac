#pragma once
// The "data" kind: the raw bytes of a file, for every extension without a kind of its own.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource.h"

class cDataResource : public cResource
{
public:
    static constexpr const char* kType = "data";
    static constexpr const char* kLookupType = "data";

    cDataResource(const std::string& name, const cResourceSource& source);

    // False when the source gives no data.
    bool Load() override;
    // Empties the bytes.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kType; }

    cMemoryStream& GetStream() { return m_stream; }

private:
    cMemoryStream m_stream;
};
