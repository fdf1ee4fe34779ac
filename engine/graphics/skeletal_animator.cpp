/*
 * Blends the active clips into a node hierarchy and turns the result into bone matrices, used
 * either to skin vertices on the CPU or as a shader's matrix array. Bind must come first: it
 * flattens the nodes, makes one set per clip and groups the bone influences by vertex. Update then
 * clears the node sums, advances the fades, samples every active set, walks the nodes and skins
 * the owner. The skeleton, clips and keys are kept by pointer and must outlive the animator.
 */
#include "engine/graphics/skeletal_animator.h"

#include "engine/graphics/model_controller_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Weights up to this size count as no contribution, which also keeps Update from dividing by a
// total near zero.
constexpr float kWeightEpsilon = 0.0001f;

// Four floats in one register (GCC and Clang vector extensions): skinning sums a whole matrix row at once.
// Each lane does the scalar sum's operations in the scalar sum's order, so the results are the same bits.
using Float4 = float __attribute__((vector_size(16)));

Float4 MatrixRow(const cMatrix& m, int row)
{
    Float4 out;
    std::memcpy(&out, m.m[row], sizeof(out));
    return out;
}

// A sum of weighted unit quaternions is no rotation until it is brought back to unit length.
sQuaternion Normalized(const sQuaternion& q)
{
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Opposing rotations can cancel to almost nothing; the default quaternion is returned instead
    // of dividing by that length.
    if (length <= 0.000001f) {
        return sQuaternion{};
    }
    return sQuaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

// Points are row vectors here, so scaling the rows applies the scale before the rotation, and the
// translation sits in row 3.
cMatrix LocalMatrix(const cVector3d& scale, const sQuaternion& rotation, const cVector3d& translation)
{
    cMatrix m;
    m.FromQuaternion(rotation);
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m.m[row][column] *= factors[row];
        }
    }
    m.SetRow(3, translation);
    return m;
}

} // namespace

cSkeletalAnimator::cSkeletalAnimator(cModelControllerBase* owner) : cAnimator(owner) {}

cSkeletalAnimator::~cSkeletalAnimator() = default;

void cSkeletalAnimator::FlattenNodes(const std::vector<sModelNode>& roots)
{
    // Depth first, each node before its children, without recursion.
    m_nodes.clear();
    std::vector<std::pair<const sModelNode*, int>> stack;
    // Pushed in reverse because the stack gives back the last one first. A root A with children B
    // and C comes out as A, B, C with parents -1, 0, 0.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        stack.emplace_back(&*root, -1);
    }
    while (!stack.empty()) {
        auto [node, parent] = stack.back();
        stack.pop_back();
        sSkeletalRuntimeNode runtime;
        runtime.source = node;
        runtime.parent = parent;
        m_nodes.push_back(runtime);
        int index = static_cast<int>(m_nodes.size()) - 1;
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            stack.emplace_back(&*child, index);
        }
    }
}

// Gives the first match in depth-first order, or -1.
int cSkeletalAnimator::FindNode(const std::string& name) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].source->name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void cSkeletalAnimator::Bind(const sSkeleton& skeleton, const std::map<std::string, sSkeletalClip>& clips,
                             const sSkeletalKeys& keys)
{
    m_skeleton = &skeleton;
    m_clipMap = &clips;
    m_keys = &keys;
    // Must come before the sets are made, as their constructors look up nodes by name.
    FlattenNodes(skeleton.nodes);
    // A bone that no node refers to keeps -1, and Update then leaves its matrix alone. Nodes whose
    // bone number is out of range are taken as having no bone.
    m_boneSources.assign(skeleton.bones.size(), -1);
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        std::uint32_t bone = m_nodes[i].source->bone;
        if (bone < skeleton.bones.size()) {
            m_boneSources[bone] = static_cast<int>(i);
        }
    }
    m_sets.clear();
    for (const auto& [name, clip] : clips) {
        m_sets.emplace(name, std::make_unique<cSkeletalAnimationSet>(*this, clip, keys));
    }
    // The active list holds plain pointers into m_sets, so it may not survive the rebuilding of
    // the sets above.
    m_active.clear();
    m_active.reserve(8);
    m_boneMatrices.assign(skeleton.bones.size(), cMatrix());
    WalkNodes();
    const cModel* model = m_owner != nullptr ? m_owner->GetModel() : nullptr;
    // Without a model there are no influences, and SkinVertices then changes nothing.
    BuildInfluences(model != nullptr ? model->GetVertexCount() : 0);
}

// Regroups the influences from per bone to per vertex, in one flat array with a start index for
// each vertex. Three vertices with 2, 0 and 1 influences give the counts 0, 2, 0, 1 and, once
// summed, the starts 0, 2, 2, 3. Vertex v owns the entries from start v up to start v + 1, so
// vertex 1 has none.
void cSkeletalAnimator::BuildInfluences(std::uint32_t vertexCount)
{
    std::vector<std::uint32_t> counts(vertexCount + 1, 0);
    for (const sModelBone& bone : m_skeleton->bones) {
        for (const sBoneInfluence& influence : bone.influences) {
            if (influence.vertex < vertexCount) {
                ++counts[influence.vertex + 1];
            }
        }
    }
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        counts[v + 1] += counts[v];
    }
    // Copied before the next loop, which uses counts as write positions and moves them on.
    m_influenceStart = counts;
    m_influences.assign(counts[vertexCount], sInfluence{0.0f, 0});
    for (std::uint32_t b = 0; b < m_skeleton->bones.size(); ++b) {
        for (const sBoneInfluence& influence : m_skeleton->bones[b].influences) {
            // Must be the same test as in the counting loop, or entries would be written beyond
            // the space counted for them.
            if (influence.vertex < vertexCount) {
                m_influences[counts[influence.vertex]++] = sInfluence{influence.weight, b};
            }
        }
    }
}

void cSkeletalAnimator::WalkNodes()
{
    // Every node is walked with force, so each world matrix is its local one times its parent's.
    for (sSkeletalRuntimeNode& node : m_nodes) {
        const sModelNode& source = *node.source;
        sQuaternion rotation = source.rotation;
        if (node.rotationWeight > kWeightEpsilon) {
            // The active clips' factors add up to 1, so a weight below that means some of them
            // have no track here. At a weight of 0.75 the result lies a quarter of the way from
            // the clips' rotation to the rest rotation.
            QuaternionSlerp(rotation, Normalized(node.rotationSum), source.rotation, 1.0f - node.rotationWeight);
        }
        cVector3d scale = source.scale;
        if (node.scaleWeight > kWeightEpsilon) {
            // The sum is already weighted, so just the missing share of the rest scale is added;
            // the translation below works the same way.
            scale = node.scaleSum + source.scale * (1.0f - node.scaleWeight);
        }
        cVector3d translation = source.translation;
        if (node.translationWeight > kWeightEpsilon) {
            translation = node.translationSum + source.translation * (1.0f - node.translationWeight);
        }
        cMatrix local = LocalMatrix(scale, rotation, translation);
        // The parent's world matrix is ready because FlattenNodes puts parents before their
        // children.
        node.world = node.parent >= 0 ? local * m_nodes[static_cast<std::size_t>(node.parent)].world : local;
        node.changed = true;
    }
}

void cSkeletalAnimator::Update(float dt)
{
    for (sSkeletalRuntimeNode& node : m_nodes) {
        node.scaleSum = cVector3d();
        node.scaleWeight = 0.0f;
        // All four parts start at 0, since clips add to this sum and an identity start would pull
        // the result towards no rotation.
        node.rotationSum = sQuaternion{0, 0, 0, 0};
        node.rotationWeight = 0.0f;
        node.translationSum = cVector3d();
        node.translationWeight = 0.0f;
        node.changed = false;
    }
    float total = 0.0f;
    for (auto it = m_active.begin(); it != m_active.end();) {
        (*it)->FadeStep(dt);
        if ((*it)->GetState() == cSkeletalAnimationSet::kStopped) {
            // The set just leaves the active list; m_sets still owns it, and Play can start it
            // again.
            it = m_active.erase(it);
        } else {
            total += (*it)->GetWeight();
            ++it;
        }
    }
    m_playing = !m_active.empty();
    // Leaving here keeps the bone matrices and vertices of the last pose.
    if (!m_playing || total <= kWeightEpsilon) {
        return;
    }
    for (cSkeletalAnimationSet* set : m_active) {
        // Weights of 1 and 0.5 become factors of about 0.67 and 0.33. A clip that plays alone gets
        // 1 whatever its weight, so its fade is visible only against other clips.
        set->SetFactors(set->GetWeight() / total);
        set->Sample(m_nodes);
    }
    WalkNodes();
    for (std::size_t bone = 0; bone < m_boneMatrices.size(); ++bone) {
        int source = m_boneSources[bone];
        if (source >= 0 && m_nodes[static_cast<std::size_t>(source)].changed) {
            // The offset applies first, then the node's world matrix, following the row vector
            // order.
            m_boneMatrices[bone] = m_skeleton->bones[bone].offset * m_nodes[static_cast<std::size_t>(source)].world;
        }
    }
    SkinOwner();
}

void cSkeletalAnimator::SkinVertices(const std::uint8_t* source, std::uint8_t* target, std::uint32_t stride,
                                     std::uint32_t vertexCount) const
{
    // The table has one entry more than there are vertices. On an empty table the subtraction
    // wraps around, but the return below comes before count is used.
    std::uint32_t count = std::min(vertexCount, static_cast<std::uint32_t>(m_influenceStart.size()) - 1);
    if (m_influenceStart.empty()) {
        return;
    }
    // Locals, since stores through the byte pointer could otherwise alias the members' storage.
    const std::uint32_t* starts = m_influenceStart.data();
    const sInfluence* influences = m_influences.data();
    const cMatrix* bones = m_boneMatrices.data();
    for (std::uint32_t v = 0; v < count; ++v) {
        std::uint32_t begin = starts[v];
        std::uint32_t end = starts[v + 1];
        // A vertex without influences is not written, so the target must already hold its
        // position.
        if (begin == end) {
            continue;
        }
        float xyz[3];
        // The position is the first three floats of a vertex, and source and target share one
        // stride.
        std::memcpy(xyz, source + std::size_t{v} * stride, sizeof(xyz));
        // The point times each bone matrix, a row at a time: this loop runs for every skinned vertex each frame.
        Float4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
        for (std::uint32_t i = begin; i < end; ++i) {
            const cMatrix& m = bones[influences[i].bone];
            // Row 3 is added unscaled, as for a point whose fourth coordinate is 1.
            const Float4 point =
                xyz[0] * MatrixRow(m, 0) + xyz[1] * MatrixRow(m, 1) + xyz[2] * MatrixRow(m, 2) + MatrixRow(m, 3);
            sum += influences[i].weight * point;
        }
        float out[4];
        std::memcpy(out, &sum, sizeof(out));
        // Three of the four lanes are copied, since the fourth would overwrite whatever follows
        // the position in the vertex.
        std::memcpy(target + std::size_t{v} * stride, out, 3 * sizeof(float));
    }
}

void cSkeletalAnimator::SkinOwner()
{
    cVertexBuffer* copy = m_owner != nullptr ? m_owner->GetDynamicCopy() : nullptr;
    const cModel* model = m_owner != nullptr ? m_owner->GetModel() : nullptr;
    // Skins only while the owner really draws from its dynamic copy.
    if (copy == nullptr || model == nullptr || m_owner->GetVertexBuffer() != copy) {
        return;
    }
    // Skinning writes nothing but positions of influenced vertices, so lost contents are first
    // refilled with the model's complete vertices.
    if (copy->IsContentsLost()) {
        copy->SetData(model->m_vertices.data(), model->GetVertexCount());
    }
    std::uint8_t* bytes = copy->Lock(0, 0);
    if (bytes == nullptr) {
        return;
    }
    // The source is the model's unskinned vertices each time, so poses do not build up from frame
    // to frame.
    SkinVertices(model->m_vertices.data(), bytes, copy->GetStride(),
                 std::min(copy->GetCount(), model->GetVertexCount()));
    copy->Unlock();
}

void cSkeletalAnimator::Play(int /*unused*/, const sAnimationRequest& request)
{
    auto found = m_sets.find(request.clip);
    if (found == m_sets.end()) {
        return;
    }
    cSkeletalAnimationSet* set = found->second.get();
    // A clip still in the active list is not restarted, even while it fades out; it can play again
    // once Update has removed it.
    if (std::find(m_active.begin(), m_active.end(), set) != m_active.end()) {
        return;
    }
    // The address of the clip in the map serves as its key. The lookup cannot miss, because Bind
    // made m_sets from the names in this map.
    const sSkeletalClip* key = &m_clipMap->at(request.clip);
    Stop(key);
    m_playing = true;
    // The length stays at 1 unless FindClipValue puts another value there.
    float length = 1.0f;
    FindClipValue(key->lengthName, length);
    set->Start(key, request.weight, request.fadeIn, request.fadeOut, request.flag, length);
    m_active.push_back(set);
}

// A null key means all clips. This only begins the fades; the sets leave the active list in a
// later Update.
void cSkeletalAnimator::Stop(AnimationClipKey key)
{
    for (cSkeletalAnimationSet* set : m_active) {
        if (key == nullptr || set->GetKey() == key) {
            set->BeginFadeOut();
        }
    }
}

// A clip that is fading out still counts as playing.
bool cSkeletalAnimator::IsPlaying(AnimationClipKey key) const
{
    return std::any_of(m_active.begin(), m_active.end(), [key](const cSkeletalAnimationSet* set) {
        return (key == nullptr || set->GetKey() == key) && set->GetState() != cSkeletalAnimationSet::kStopped;
    });
}

// This is the longest full length among the matching clips, not the time elapsed, and 0 when none
// is active.
float cSkeletalAnimator::GetTime(AnimationClipKey key) const
{
    float longest = 0.0f;
    for (const cSkeletalAnimationSet* set : m_active) {
        if (key == nullptr || set->GetKey() == key) {
            longest = std::max(longest, set->GetLength());
        }
    }
    return longest;
}

const cMatrix* cSkeletalAnimator::GetBoneMatrix(const std::string& name) const
{
    // The names list may be longer than the bones: a name past them has no matrix.
    if (m_skeleton == nullptr) {
        return cAnimator::GetBoneMatrix(name);
    }
    // A name's place in this list is the index of its bone matrix. The pointer returned leads into
    // m_boneMatrices, so it shows later updates, and a new Bind can make it invalid.
    const std::vector<std::string>& names = m_skeleton->boneNames;
    auto found = std::find(names.begin(), names.end(), name);
    auto index = static_cast<std::size_t>(found - names.begin());
    if (found == names.end() || index >= m_boneMatrices.size()) {
        return cAnimator::GetBoneMatrix(name);
    }
    return &m_boneMatrices[index];
}

void cSkeletalAnimator::ApplyToEffect(cShaderEffect* effect)
{
    if (effect == nullptr) {
        return;
    }
    if (effect != m_boundEffect) {
        // The first effect moves the owner to the model's own vertices; with CPU-skinned ones the
        // bones would be applied twice.
        if (m_boundEffect == nullptr && m_owner != nullptr) {
            m_owner->UseModelVertexBuffer();
            if (cVertexBuffer* buffer = m_owner->GetVertexBuffer()) {
                buffer->Bind();
            }
        }
        m_boundEffect = effect;
        // Looked up once per change of effect, while the matrices below are sent on each call. The
        // parameter points to the effect, which must stay alive as long as it is used.
        m_bones = effect->GetParameter("g_Bones");
    }
    if (m_bones.IsValid()) {
        m_bones.SetMatrixArray(m_boneMatrices.data(), static_cast<std::uint32_t>(m_boneMatrices.size()));
    }
}

// Needs an animator that has been bound, as the three pointers are used unchecked. The clone
// shares the skeleton, clips and keys, and the caller receives it as a plain pointer.
cAnimator* cSkeletalAnimator::Clone(cModelControllerBase* owner) const
{
    auto* clone = new cSkeletalAnimator(owner);
    clone->Bind(*m_skeleton, *m_clipMap, *m_keys);
    // Copied after Bind, which would reset both. The clone thus shows the current pose, but the
    // active clips are not carried over and nothing plays in it.
    clone->m_nodes = m_nodes;
    clone->m_boneMatrices = m_boneMatrices;
    return clone;
}
