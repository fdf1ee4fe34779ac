#pragma once
// Makes the track class of a (variant, kind) pair read from an emitter file.

#include "engine/foundation/core/singleton.h"
#include "engine/particles/track.h"

#include <map>
#include <memory>

class cTrackFactory : public Singletone<cTrackFactory>
{
public:
    using Creator = cTrackBase* (*)(bool flag);

    cTrackFactory();
    ~cTrackFactory() override;

    // A new track of the pair (random slot 0, list index -1), or null for a pair without a class.
    std::unique_ptr<cTrackBase> Create(int variant, int kind, bool flag) const;

private:
    std::map<int, std::map<int, Creator>> m_creators;
};
