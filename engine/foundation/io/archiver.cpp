/*
 * Packs and unpacks blocks through named compression methods, falling back to plain storage when
 * packing fails or does not pay. Compress lets methods write into memory streams and copies only
 * the chosen result to the output; the name it hands back must be kept and given to Uncompress,
 * which uses it to find the method again.
 */
#include "engine/foundation/io/archiver.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/io/zlib_archiver.h"

namespace {

// Copies the whole input (from its start) to the output's position; true when every byte arrived.
bool Store(cStream& input, cStream& output)
{
    return output.CopyFrom(input, cStream::kWholeStream) == static_cast<std::uint64_t>(input.GetSize());
}

} // namespace

cArchiver::cArchiver()
{
    Register(new cZlibArchiver());
}

bool cArchiver::Register(cArchiverMethod* method)
{
    if (method == nullptr) {
        return false;
    }
    std::string name = method->GetName();
    // Tested before the insertion below, so only the first method sets the default; replacing that
    // method under the same name leaves it the default.
    if (m_methods.empty()) {
        m_defaultName = name;
    }
    m_methods[name] = cSharedPtr<cArchiverMethod>(method);
    return true;
}

void cArchiver::GetMethodNames(std::vector<std::string>& names) const
{
    names.emplace_back();
    for (const auto& entry : m_methods) {
        names.push_back(entry.first);
    }
}

bool cArchiver::Compress(cStream& input, cStream& output, int mode, std::string& methodName)
{
    methodName.clear();
    if (mode == COMPRESSION_DEFAULT) {
        auto found = m_methods.find(m_defaultName);
        if (found != m_methods.end()) {
            cMemoryStream packed;
            // A failed attempt may leave the input's position anywhere; the fallback still stores
            // everything because Store rewinds its input.
            if (found->second->Compress(input, packed)) {
                methodName = m_defaultName;
                return Store(packed, output);
            }
        }
        return Store(input, output);
    }
    if (mode == COMPRESSION_SMALLEST) {
        cMemoryStream best(input);
        for (const auto& entry : m_methods) {
            cMemoryStream packed;
            // Strictly smaller, so a tie keeps the earlier result: for a 100-byte input, a
            // 100-byte packing loses to storing and a 90-byte one wins.
            if (entry.second->Compress(input, packed) && packed.GetSize() < best.GetSize()) {
                best = std::move(packed);
                methodName = entry.first;
            }
        }
        return Store(best, output);
    }
    return Store(input, output);
}

bool cArchiver::Uncompress(cStream& input, cStream& output, const std::string& methodName)
{
    if (methodName.empty()) {
        return Store(input, output);
    }
    auto found = m_methods.find(methodName);
    if (found == m_methods.end()) {
        LOG_ERROR("archiver method not found ");
        return false;
    }
    // Unpacking goes to a scratch stream first, so a damaged block leaves the output untouched.
    cMemoryStream plain;
    if (!found->second->Uncompress(input, plain)) {
        return false;
    }
    // An empty memory stream takes the bytes over instead of a copy: entries are read this way on every load.
    auto* memory = dynamic_cast<cMemoryStream*>(&output);
    if (memory != nullptr && memory->GetSize() == 0) {
        *memory = std::move(plain);
        // The move also brought over plain's position; seeking to the end leaves the output where
        // writing the bytes would have.
        memory->Seek(0, cStream::kSeekEnd);
        return true;
    }
    return Store(plain, output);
}
