// The ".profile" body: seventeen fields in a fixed order, little-endian, without gaps. Every count and
// length is checked against the bytes left before anything is sized by it.

#include "game/profile/game_profile.h"

#include <algorithm>
#include <cmath>

namespace {

// The fewest bytes each kind of element takes in the stream, for ReadCount.
constexpr std::size_t kStringBytes = 4;
// An empty string still takes its four-byte length, so each sum below is a true lower bound. A
// field added to a record raises its sum by that field's smallest size; a sum set too high would
// make ReadCount refuse short but valid lists.
constexpr std::size_t kInventoryBytes = kStringBytes + 4;
// 54 bytes with an empty path: 4 for its length, 2 flags, and 4 rows of 3 floats. With 100 bytes
// left, a count of 2 cannot be true.
constexpr std::size_t kObjectBytes = kStringBytes + 2 + 48;
constexpr std::size_t kAnimationBytes = kStringBytes * 2 + 4 + 2;
// 29 bytes for an empty location: the name, the counts of objects, motions and animations,
// logicState, the variable count, panelShown and the size of the logic bytes.
constexpr std::size_t kLocationBytes = kStringBytes + 4 * 3 + kStringBytes + 4 + 1 + 4;
constexpr std::size_t kAimBytes = 4 + kStringBytes + 4;
constexpr std::size_t kHelpBytes = kStringBytes + 1;
constexpr std::size_t kIspyBytes = 4 + 4 + kStringBytes * 2 + 2;
constexpr std::size_t kVariableBytes = kStringBytes * 2;

bool WriteBool(cStream& stream, bool value)
{
    return stream.WriteU8(value ? 1 : 0);
}

// Any non-zero byte reads as true, though WriteBool stores just 0 or 1. On a failed read the value
// keeps what it had.
bool ReadBool(cStream& stream, bool& value)
{
    std::uint8_t byte = 0;
    if (!stream.ReadU8(byte)) {
        return false;
    }
    value = byte != 0;
    return true;
}

// Reads a count, then that many elements, growing the list as they come.
template <class tElement, class tReadOne>
bool ReadList(cStream& stream, std::size_t elementBytes, std::vector<tElement>& list, tReadOne readOne)
{
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, elementBytes)) {
        return false;
    }
    // Lists are replaced, while the map readers below add to what is there. A failure halfway
    // leaves the elements read so far, so the caller has to discard the result.
    list.clear();
    list.reserve(ReserveFor(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        tElement element;
        if (!readOne(element)) {
            return false;
        }
        list.push_back(std::move(element));
    }
    return true;
}

// A charge that is not a number reads as empty; the rest is held to 0..1.
float SaneHintCharge(float charge)
{
    // NaN needs its own test: every ordered comparison with it is false, so std::clamp could not
    // bring it into the range. Otherwise 1.7 becomes 1, -0.2 becomes 0 and infinity becomes 1.
    return std::isnan(charge) ? 0.0f : std::clamp(charge, 0.0f, 1.0f);
}

bool WriteCount(cStream& stream, std::size_t count)
{
    return stream.WriteU32(static_cast<std::uint32_t>(count));
}

// Once a write fails, ok stays false and && skips the writes that follow, so the loop runs out
// without touching the stream. The map walks its keys in sorted order, so equal states give equal
// bytes.
bool WriteAnimations(cStream& stream, const std::map<std::string, sAnimationState>& states)
{
    bool ok = WriteCount(stream, states.size());
    for (const auto& [path, state] : states) {
        ok = ok && WriteString(stream, path) && WriteString(stream, state.name) && stream.WriteF32(state.position) &&
             WriteBool(stream, state.playing) && WriteBool(stream, state.backward);
    }
    return ok;
}

bool ReadAnimations(cStream& stream, std::map<std::string, sAnimationState>& states)
{
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, kAnimationBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string path;
        sAnimationState state;
        if (!ReadString(stream, path) || !ReadString(stream, state.name) || !stream.ReadF32(state.position) ||
            !ReadBool(stream, state.playing) || !ReadBool(stream, state.backward)) {
            return false;
        }
        // A path that occurs twice keeps the later state.
        states[path] = std::move(state);
    }
    return true;
}

bool WriteLocation(cStream& stream, const sLocationState& record)
{
    bool ok = WriteCount(stream, record.objects.size());
    for (const auto& [path, state] : record.objects) {
        ok = ok && WriteString(stream, path) && WriteBool(stream, state.enabled) && WriteBool(stream, state.visible) &&
             WriteMatrix4x3(stream, state.matrix);
    }
    ok = ok && WriteAnimations(stream, record.motions) && WriteAnimations(stream, record.animations) &&
         WriteString(stream, record.logicState) && WriteCount(stream, record.variables.size());
    for (const auto& [name, value] : record.variables) {
        ok = ok && WriteString(stream, name) && WriteString(stream, value);
    }
    // The logic tree goes out as a size and raw bytes; it is not interpreted here, so its own
    // format can change without touching this layout.
    const auto size = static_cast<std::size_t>(record.logic.GetSize());
    return ok && WriteBool(stream, record.panelShown) && WriteCount(stream, size) &&
           stream.WriteBytes(record.logic.GetData(), size);
}

// Expects a freshly constructed record: the maps are not cleared, and on failure the record is
// left half filled. ReadGameProfileFields passes a new local one and stores it only after success.
bool ReadLocation(cStream& stream, sLocationState& record)
{
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, kObjectBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string path;
        sObjectState state;
        if (!ReadString(stream, path) || !ReadBool(stream, state.enabled) || !ReadBool(stream, state.visible) ||
            !ReadMatrix4x3(stream, state.matrix)) {
            return false;
        }
        record.objects[path] = state;
    }
    if (!ReadAnimations(stream, record.motions) || !ReadAnimations(stream, record.animations) ||
        !ReadString(stream, record.logicState) || !stream.ReadCount(count, kVariableBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        std::string value;
        if (!ReadString(stream, name) || !ReadString(stream, value)) {
            return false;
        }
        record.variables[name] = std::move(value);
    }
    std::uint32_t size = 0;
    // An element size of 1 makes this a plain byte length, held to what the stream still has
    // before the buffer below is allocated.
    if (!ReadBool(stream, record.panelShown) || !stream.ReadCount(size, 1)) {
        return false;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!stream.ReadBytes(bytes.data(), bytes.size())) {
        return false;
    }
    record.logic = cMemoryStream(std::move(bytes));
    return true;
}

} // namespace

// The stream order is not the declaration order: cursorItems follows loopingSounds, reserved3
// comes before reserved2, and diaryPages closes the body. No tag or name precedes a field, so a
// change here needs the same change in ReadGameProfileFields and makes files already written
// unreadable or misread. currentDiaryPage is left out. On false, part of the body may already be
// in the stream.
bool WriteGameProfileFields(cStream& stream, const sGameProfileFields& fields)
{
    bool ok = WriteString(stream, fields.location) && WriteCount(stream, fields.inventory.size());
    for (const sInventoryEntry& entry : fields.inventory) {
        ok = ok && WriteString(stream, entry.name) && stream.WriteU32(entry.count);
    }
    ok = ok && WriteCount(stream, fields.locations.size());
    for (const auto& [name, record] : fields.locations) {
        ok = ok && WriteString(stream, name) && WriteLocation(stream, record);
    }
    ok = ok && WriteCount(stream, fields.aims.size());
    for (const sAimRecord& aim : fields.aims) {
        ok = ok && stream.WriteU32(aim.state) && WriteString(stream, aim.name) && WriteWString(stream, aim.text);
    }
    ok = ok && WriteCount(stream, fields.helpShown.size());
    for (const auto& [key, shown] : fields.helpShown) {
        ok = ok && WriteString(stream, key) && WriteBool(stream, shown);
    }
    ok = ok && WriteStringVector(stream, fields.loopingSounds) && WriteStringVector(stream, fields.cursorItems) &&
         WriteBool(stream, fields.roomButtonShown) && stream.WriteF32(fields.hintCharge) &&
         WriteCount(stream, fields.ispyRecords.size());
    for (const sIspyRecord& record : fields.ispyRecords) {
        ok = ok && WriteStringVector(stream, record.items) && WriteBoolVector(stream, record.found) &&
             WriteString(stream, record.control) && WriteString(stream, record.type) &&
             WriteBool(stream, record.reserved) && WriteBool(stream, record.open);
    }
    ok = ok && WriteString(stream, fields.music) && WriteBool(stream, fields.newGame) &&
         WriteStringVector(stream, fields.reserved1) && WriteCount(stream, fields.reserved3.size());
    for (std::uint32_t value : fields.reserved3) {
        ok = ok && stream.WriteU32(value);
    }
    ok = ok && WriteStringVector(stream, fields.reserved2) && WriteCount(stream, fields.reserved4.size());
    for (const sReservedTriple& triple : fields.reserved4) {
        ok = ok && WriteString(stream, triple.a) && WriteString(stream, triple.b) && WriteString(stream, triple.c);
    }
    return ok && WriteStringVector(stream, fields.diaryPages);
}

// Fills the fields in place and stops at the first one that fails, keeping everything read before
// it; the caller must reset them on false. They should also be in their reset state on entry,
// because locations and helpShown are only added to.
bool ReadGameProfileFields(cStream& stream, sGameProfileFields& fields)
{
    if (!ReadString(stream, fields.location) ||
        !ReadList(stream, kInventoryBytes, fields.inventory, [&](sInventoryEntry& entry) {
            return ReadString(stream, entry.name) && stream.ReadU32(entry.count);
        })) {
        return false;
    }
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, kLocationBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        sLocationState record;
        if (!ReadString(stream, name) || !ReadLocation(stream, record)) {
            return false;
        }
        // A name that occurs twice keeps the later record whole; the two are not merged.
        fields.locations[name] = std::move(record);
    }
    if (!ReadList(stream, kAimBytes, fields.aims,
                  [&](sAimRecord& aim) {
                      return stream.ReadU32(aim.state) && ReadString(stream, aim.name) && ReadWString(stream, aim.text);
                  }) ||
        !stream.ReadCount(count, kHelpBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        bool shown = false;
        if (!ReadString(stream, key) || !ReadBool(stream, shown)) {
            return false;
        }
        fields.helpShown[key] = shown;
    }
    if (!ReadStringVector(stream, fields.loopingSounds) || !ReadStringVector(stream, fields.cursorItems) ||
        !ReadBool(stream, fields.roomButtonShown) || !stream.ReadF32(fields.hintCharge)) {
        return false;
    }
    fields.hintCharge = SaneHintCharge(fields.hintCharge);
    // items and found each carry a count of their own. ReadBoolVector takes the list first and the
    // stream second, unlike the other readers.
    const auto readIspy = [&](sIspyRecord& record) {
        return ReadStringVector(stream, record.items) && ReadBoolVector(record.found, stream) &&
               ReadString(stream, record.control) && ReadString(stream, record.type) &&
               ReadBool(stream, record.reserved) && ReadBool(stream, record.open);
    };
    const auto readTriple = [&](sReservedTriple& triple) {
        return ReadString(stream, triple.a) && ReadString(stream, triple.b) && ReadString(stream, triple.c);
    };
    // The && chain is the order of the stream, so its terms cannot be rearranged. The smallest
    // elements are 4 bytes for a reserved3 value and 12 for a triple of empty strings. Bytes after
    // diaryPages are not looked at.
    return ReadList(stream, kIspyBytes, fields.ispyRecords, readIspy) && ReadString(stream, fields.music) &&
           ReadBool(stream, fields.newGame) && ReadStringVector(stream, fields.reserved1) &&
           ReadList(stream, 4, fields.reserved3, [&](std::uint32_t& value) { return stream.ReadU32(value); }) &&
           ReadStringVector(stream, fields.reserved2) &&
           ReadList(stream, kStringBytes * 3, fields.reserved4, readTriple) &&
           ReadStringVector(stream, fields.diaryPages);
}
