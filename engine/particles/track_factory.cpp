/*
 * Turns a variant and a kind, integers known only at run time, into a new object of the matching
 * cTrackOf instantiation. The constructor expands two nested parameter packs to store one creator
 * function per pair, and Create looks the pair up and calls it.
 */
#include "engine/particles/track_factory.h"

#include "engine/particles/track_classes.h"

#include <new>
#include <utility>

namespace {

template <int Variant, int Kind>
cTrackBase* CreateTrack(bool flag)
{
    // With the nothrow form a failed allocation gives null, so Create then returns an empty
    // pointer, just as for an unknown pair.
    return new (std::nothrow) cTrackOf<Variant, Kind>(flag);
}

template <int Kind, int... Variants>
void AddKind(std::map<int, std::map<int, cTrackFactory::Creator>>& creators,
             std::integer_sequence<int, Variants...> /*variants*/)
{
    ((creators[Variants][Kind] = &CreateTrack<Variants, Kind>), ...);
}

template <int... Kinds>
void AddKinds(std::map<int, std::map<int, cTrackFactory::Creator>>& creators)
{
    (AddKind<Kinds>(creators, std::make_integer_sequence<int, kTrackVariantCount>{}), ...);
}

} // namespace

cTrackFactory::cTrackFactory()
{
    // Kinds 0 to 20 appear once each; their order has no effect, since each is its own map key.
    AddKinds<0, 11, 12, 13, 1, 14, 15, 16, 2, 17, 18, 19, 3, 4, 5, 6, 7, 8, 9, 10, 20>(m_creators);
}

cTrackFactory::~cTrackFactory()
{
    m_creators.clear();
}

std::unique_ptr<cTrackBase> cTrackFactory::Create(int variant, int kind, bool flag) const
{
    auto byVariant = m_creators.find(variant);
    if (byVariant == m_creators.end()) {
        return nullptr;
    }
    auto byKind = byVariant->second.find(kind);
    if (byKind == byVariant->second.end()) {
        return nullptr;
    }
    return std::unique_ptr<cTrackBase>(byKind->second(flag));
}
