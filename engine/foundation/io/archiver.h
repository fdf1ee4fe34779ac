#pragma once
// The registry of compression methods by name. Archives store each block either as is (method "") or in a
// method's block layout; the archiver picks the method when writing and finds it by name when reading.

#include "engine/foundation/core/shared_ptr.h"
#include "engine/foundation/core/singleton.h"

#include <map>
#include <string>
#include <vector>

class cStream;
class cMemoryStream;

class cArchiverMethod
{
public:
    virtual std::string GetName() const = 0;
    virtual ~cArchiverMethod() = default;
    // Write the compressed form of the whole input (read from its start) / the uncompressed bytes into out.
    virtual bool Compress(cStream& input, cMemoryStream& out) = 0;
    virtual bool Uncompress(cStream& input, cMemoryStream& out) = 0;
};

// Compression modes of cArchiver::Compress.
enum eCompressionMode
{
    COMPRESSION_DEFAULT = 0,  // the default method, stored when it fails
    COMPRESSION_SMALLEST = 1, // every method; the smallest result wins, stored data first
    COMPRESSION_STORED = 2,   // any other value stores too
};

class cArchiver : public Singletone<cArchiver>
{
public:
    // Registers the "Zlib" method, which thereby becomes the default.
    cArchiver();

    // Takes the method; one of the same name is replaced. The first method registered is the default.
    bool Register(cArchiverMethod* method);
    // Appends "" (stored), then every registered name in name order.
    void GetMethodNames(std::vector<std::string>& names) const;
    // Writes the whole input, in the form the mode picks, at the output's position and names the method
    // used ("" for stored). Never fails as a whole: a failing method falls back to storing; the result is
    // false only when the output could not be written.
    bool Compress(cStream& input, cStream& output, int mode, std::string& methodName);
    // Writes the uncompressed bytes of the whole input at the output's position; false for an unknown method
    // or a damaged block.
    bool Uncompress(cStream& input, cStream& output, const std::string& methodName);

    const std::string& GetDefaultName() const { return m_defaultName; }

private:
    std::map<std::string, cSharedPtr<cArchiverMethod>> m_methods;
    std::string m_defaultName;
};
