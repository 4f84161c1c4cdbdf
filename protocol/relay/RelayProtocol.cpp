/*
 * Turns relay messages into MessagePack bytes and back. Encoding builds a map holding a numeric
 * "t" and the message's own short keys, then packs it. Decoding first walks the raw bytes to check
 * lengths and nesting, parses them into a map, and picks the message by "t"; a missing or mistyped
 * required field gives no message at all. For raised events there is a second path that skips the
 * map: the fields are read in place, and an outgoing event is written around the same content
 * bytes. Both paths must agree on keys, ranges and defaults, so a change to one has to be made in
 * the other.
 */
#include "protocol/relay/RelayProtocol.h"

#include <limits>

namespace relay {
namespace {

using Json = nlohmann::json;

// reading one message's fields: any missing or mistyped required key fails the whole message
class Fields {
public:
    // Keeps a reference, so the parsed object must outlive this reader and every pointer that Find
    // or Array hands out.
    explicit Fields(const Json& object) : object(object) { }
    [[nodiscard]] bool Ok() const { return ok; }

    // Returns a pointer into the object, or null when the key is absent. A key that is present
    // with a nil value counts as found, so an optional string sent as nil still fails on its type.
    const Json* Find(const char* key, bool required)
    {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) ok = false;
            return nullptr;
        }
        return &*it;
    }

    // An absent optional string and an empty one both come back as an empty string; the caller
    // can't tell them apart.
    std::string Str(const char* key, bool required = true)
    {
        const Json* v = Find(key, required);
        if (!v) return {};
        if (!v->is_string()) return Fail<std::string>();
        return v->get<std::string>();
    }

    // The fallback is given only for an absent key. A value of the wrong type or out of range
    // returns 0 and fails the message, so bad input is never quietly replaced by the default.
    int64_t Int(const char* key, int64_t min, int64_t max, int64_t fallback, bool required = true)
    {
        const Json* v = Find(key, required);
        if (!v) return fallback;
        // Unsigned values are compared before any conversion: 2^63 cast to int64_t first would
        // turn negative and could slip under max. There is no test against min here, which holds
        // as long as callers pass a min of 0 or less.
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(max)) return Fail<int64_t>();
            return static_cast<int64_t>(u);
        }
        if (!v->is_number_integer()) return Fail<int64_t>();
        const auto i = v->get<int64_t>();
        if (i < min || i > max) return Fail<int64_t>();
        return i;
    }

    // The limits passed to Int are those of int32_t, so the narrowing cast can't lose anything.
    int32_t Int32(const char* key, int32_t fallback = 0, bool required = true)
    {
        return static_cast<int32_t>(
            Int(key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), fallback, required));
    }

    double Float(const char* key)
    {
        const Json* v = Find(key, true);
        if (!v) return 0;
        // Integers are accepted as well, so a time that was sent as a whole number still reads.
        if (!v->is_number()) return Fail<double>();
        return v->get<double>();
    }

    bool Bool(const char* key, bool fallback, bool required = true)
    {
        const Json* v = Find(key, required);
        if (!v) return fallback;
        if (!v->is_boolean()) return Fail<bool>();
        return v->get<bool>();
    }

    // Keeps "not given" apart from false, which SetRoomFlags needs to change one flag and leave
    // the other. A mistyped value also returns an empty optional, but marks the message failed.
    std::optional<bool> OptionalBool(const char* key)
    {
        const Json* v = Find(key, false);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) return Fail<std::optional<bool>>();
        return v->get<bool>();
    }

    // Returns a copy, and for an absent optional key an empty object, so callers can treat the
    // result as a map without testing for null.
    Json Map(const char* key, bool required = true)
    {
        const Json* v = Find(key, required);
        if (!v || v->is_null()) return Json::object(); // nil stands for no properties
        if (!v->is_object()) return Fail<Json>();
        return *v;
    }

    // Takes a value of whatever type. An absent key gives a null Json, the same as a nil that was
    // sent.
    Json Any(const char* key, bool required = true)
    {
        const Json* v = Find(key, required);
        return v ? *v : Json();
    }

    // Null means missing or not an array, and both have already failed the message. Callers can
    // skip their loop and leave the refusal to the final check.
    const Json* Array(const char* key)
    {
        const Json* v = Find(key, true);
        if (v && !v->is_array()) {
            ok = false;
            return nullptr;
        }
        return v;
    }

    // The flag is only ever cleared, never set again. A decoder can therefore read its fields one
    // after another and test Ok once at the end.
    template <class T>
    T Fail()
    {
        ok = false;
        return T{};
    }

private:
    const Json& object;
    bool ok = true;
};

// The JSON library makes an object of a brace list when each element is a pair that starts with a
// string. An element of another shape would turn the whole list into an array.
Json EncodeOptions(const RoomOptionsData& o)
{
    return {{"max", o.MaxPlayers}, {"vis", o.Visible}, {"open", o.Open}, {"ttl", o.PlayerTtlMs}, {"props", o.Properties}};
}

// Each option may be left out, and so may the whole map: without "opts" the result is 2 players,
// visible, open, no time to live and no properties.
RoomOptionsData DecodeOptions(Fields& outer, const char* key)
{
    RoomOptionsData o;
    // The copy has to be a named local, since the reader below refers to it. If the key held
    // something other than a map, outer has failed already and the lookups below find nothing.
    const Json map = outer.Map(key, false);
    Fields f(map);
    o.MaxPlayers = f.Int32("max", 2, false);
    o.Visible = f.Bool("vis", true, false);
    o.Open = f.Bool("open", true, false);
    o.PlayerTtlMs = f.Int32("ttl", 0, false);
    o.Properties = f.Map("props", false);
    // The inner reader has its own flag, so a bad option must be passed on by hand; otherwise the
    // caller's check would accept the message with a zeroed option.
    if (!f.Ok()) outer.Fail<int>();
    return o;
}

Json EncodeRoom(const RoomData& r)
{
    return {{"name", r.Name},       {"vis", r.Visible},      {"open", r.Open},    {"max", r.MaxPlayers},
            {"ttl", r.PlayerTtlMs}, {"props", r.Properties}, {"master", r.Master}};
}

// Unlike the room options, every key is required here. The true given to Bool is therefore never
// seen in a returned room.
std::optional<RoomData> DecodeRoom(const Json& j)
{
    if (!j.is_object()) return std::nullopt;
    Fields f(j);
    RoomData r;
    r.Name = f.Str("name");
    r.Visible = f.Bool("vis", true);
    r.Open = f.Bool("open", true);
    r.MaxPlayers = f.Int32("max");
    r.PlayerTtlMs = f.Int32("ttl");
    r.Properties = f.Map("props");
    r.Master = f.Int32("master");
    if (!f.Ok()) return std::nullopt;
    return r;
}

Json EncodeMember(const MemberData& m)
{
    return {{"actor", m.Actor}, {"user", m.UserId}, {"nick", m.NickName}, {"props", m.Properties}, {"inactive", m.Inactive}};
}

// Serves both the member list of Joined and the single member of PlayerEntered. The caller must
// act on an empty result itself, because the failure is recorded in a reader local to this call.
std::optional<MemberData> DecodeMember(const Json& j)
{
    if (!j.is_object()) return std::nullopt;
    Fields f(j);
    MemberData m;
    m.Actor = f.Int32("actor");
    m.UserId = f.Str("user");
    m.NickName = f.Str("nick");
    m.Properties = f.Map("props");
    m.Inactive = f.Bool("inactive", false);
    if (!f.Ok()) return std::nullopt;
    return m;
}

// The start of every encoded message: an object with just "t", to which the encoders add their own
// keys.
Json Typed(MessageType type)
{
    return Json{{"t", static_cast<int32_t>(type)}};
}

// The library's objects keep their keys sorted, so the bytes come out in key order and not in the
// order the encoders add them. AppendEvent writes its keys in that same order.
std::string Pack(const Json& j)
{
    std::string out;
    Json::to_msgpack(j, nlohmann::detail::output_adapter<char>(out));
    return out;
}

// the shared front of both decoders: a shallow map with an integer "t"
std::optional<Json> Unpack(std::string_view bytes, MessageType& type)
{
    // This check must come before the parse: it bounds the nesting, and so the depth of the work
    // that follows, while the input is still plain bytes.
    if (bytes.empty() || !IsShallowMsgPack(bytes, MaxNesting)) return std::nullopt;
    // The two flags ask for the whole input to be used up and for errors to give a discarded value
    // instead of an exception, which the next line tests.
    Json j = Json::from_msgpack(bytes.begin(), bytes.end(), true, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Fields f(j);
    // Any 32-bit number is taken here, known type or not. The switches in the decoders turn away
    // the ones they don't handle through their default case.
    type = static_cast<MessageType>(f.Int32("t"));
    if (!f.Ok()) return std::nullopt;
    return j;
}

// The message is an argument, so its fields have been read by the time the body runs. That is why
// Checked(f, SetNickName{f.Str("nick")}) sees a failure of that very read.
template <class T>
std::optional<T> Checked(Fields& f, T value)
{
    if (!f.Ok()) return std::nullopt;
    return value;
}

} // namespace

// The switch has no default label, which lets a compiler warn when a new cause has no name here. A
// value outside the enum falls through to "Unknown".
const char* ToString(CloseCause cause)
{
    switch (cause) {
    case CloseCause::None:
        return "None";
    case CloseCause::UnsupportedProtocol:
        return "UnsupportedProtocol";
    case CloseCause::AuthenticationFailed:
        return "AuthenticationFailed";
    case CloseCause::NotAuthenticated:
        return "NotAuthenticated";
    case CloseCause::MalformedFrame:
        return "MalformedFrame";
    case CloseCause::FrameTooLarge:
        return "FrameTooLarge";
    case CloseCause::RateLimited:
        return "RateLimited";
    case CloseCause::QueueOverflow:
        return "QueueOverflow";
    case CloseCause::AuthTimeout:
        return "AuthTimeout";
    case CloseCause::Replaced:
        return "Replaced";
    case CloseCause::ServerShutdown:
        return "ServerShutdown";
    case CloseCause::Banned:
        return "Banned";
    case CloseCause::OverLimit:
        return "OverLimit";
    case CloseCause::ConnectFailed:
        return "ConnectFailed";
    case CloseCause::ConnectionLost:
        return "ConnectionLost";
    case CloseCause::ClosedByClient:
        return "ClosedByClient";
    }
    return "Unknown";
}

// DecodeServerMessage casts whatever 32-bit code arrives, so "Unknown" can be reached by a number
// this build has no name for.
const char* ToString(ErrorCode code)
{
    switch (code) {
    case ErrorCode::None:
        return "None";
    case ErrorCode::InvalidRequest:
        return "InvalidRequest";
    case ErrorCode::NotInRoom:
        return "NotInRoom";
    case ErrorCode::AlreadyInRoom:
        return "AlreadyInRoom";
    case ErrorCode::NotAllowed:
        return "NotAllowed";
    case ErrorCode::RoomNotFound:
        return "RoomNotFound";
    case ErrorCode::RoomFull:
        return "RoomFull";
    case ErrorCode::RoomClosed:
        return "RoomClosed";
    case ErrorCode::RoomNameTaken:
        return "RoomNameTaken";
    case ErrorCode::NoRandomMatch:
        return "NoRandomMatch";
    case ErrorCode::CacheFull:
        return "CacheFull";
    case ErrorCode::TooManyJoins:
        return "TooManyJoins";
    case ErrorCode::RoomLimit:
        return "RoomLimit";
    case ErrorCode::RelayFull:
        return "RelayFull";
    }
    return "Unknown";
}

// Walks the bytes without recursion and without building values. True means exactly one complete
// value whose lengths all fit and whose non-empty containers are nested at most maxDepth deep.
// Reader leans on this result and does no bounds checks of its own.
bool IsShallowMsgPack(std::string_view bytes, int maxDepth)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t pos = 0;
    // items still expected at each open level; the bottom level expects the one top value (a
    // fixed stack: this runs on every frame and allocates nothing)
    constexpr int StackDepth = 64;
    // The stack holds one level for the top value plus one per open container. The largest
    // maxDepth allowed, 62, needs 63 entries, which fits in 64.
    if (maxDepth < 0 || maxDepth >= StackDepth - 1) return false;
    uint64_t stack[StackDepth];
    int depth = 0;
    stack[depth++] = 1;
    // Gives the fixed array the interface of a small vector. It does no checks: the limits on
    // maxDepth keep push_back inside the array.
    struct Pending {
        uint64_t* stack;
        int& depth;
        [[nodiscard]] bool empty() const { return depth == 0; }
        uint64_t& back() { return stack[depth - 1]; }
        void push_back(uint64_t v) { stack[depth++] = v; }
        void pop_back() { --depth; }
        [[nodiscard]] size_t size() const { return static_cast<size_t>(depth); }
    } pending{stack, depth};
    // Relies on pos never passing size, since the subtraction is unsigned and would wrap to a huge
    // number.
    auto need = [&](size_t n) { return size - pos >= n; };
    // Lengths are big-endian: bytes 01 02 give 258. Call need first, because the bytes are read
    // without a test.
    auto readN = [&](size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 8) | p[pos + i];
        pos += n;
        return v;
    };
    while (!pending.empty()) {
        if (pos >= size) return false;
        // The item is counted off before it is read. A container that is its parent's last item
        // leaves the parent at 0, but still on the stack until the child is done, so the depth
        // stays right.
        --pending.back();
        const unsigned char b = p[pos++];
        uint64_t skip = 0;     // payload bytes after the header
        uint64_t children = 0; // items of a container
        bool container = false;
        // Small integers, nil, false and true are complete in this one byte, so nothing is skipped
        // or opened.
        if (b <= 0x7f || b >= 0xe0 || b == 0xc0 || b == 0xc2 || b == 0xc3) {
        } else if (b >= 0x80 && b <= 0x8f) {
            container = true;
            // A map entry is two items, key and value: 0x82 announces two entries and so four
            // items.
            children = 2ull * (b & 0x0f);
        } else if (b >= 0x90 && b <= 0x9f) {
            container = true;
            children = b & 0x0f;
        } else if (b >= 0xa0 && b <= 0xbf) {
            // The low five bits are the string length: 0xa5 is followed by 5 bytes.
            skip = b & 0x1f;
        } else {
            switch (b) {
            // Binary data and strings have the same layout, a length and then that many bytes, so
            // their codes are handled in pairs.
            case 0xc4:
            case 0xd9:
                if (!need(1)) return false;
                skip = readN(1);
                break;
            case 0xc5:
            case 0xda:
                if (!need(2)) return false;
                skip = readN(2);
                break;
            case 0xc6:
            case 0xdb:
                if (!need(4)) return false;
                skip = readN(4);
                break;
            case 0xc7:
                if (!need(1)) return false;
                // An extension value has a type byte between length and data, and the length
                // doesn't count it.
                skip = readN(1) + 1;
                break;
            case 0xc8:
                if (!need(2)) return false;
                skip = readN(2) + 1;
                break;
            case 0xc9:
                if (!need(4)) return false;
                skip = readN(4) + 1;
                break;
            case 0xca:
                skip = 4;
                break;
            case 0xcb:
                skip = 8;
                break;
            case 0xcc:
            case 0xd0:
                skip = 1;
                break;
            case 0xcd:
            case 0xd1:
                skip = 2;
                break;
            case 0xce:
            case 0xd2:
                skip = 4;
                break;
            case 0xcf:
            case 0xd3:
                skip = 8;
                break;
            case 0xd4:
                // Fixed-size extensions have no length field. The skip is the type byte plus 1, 2,
                // 4, 8 or 16 bytes of data.
                skip = 2;
                break;
            case 0xd5:
                skip = 3;
                break;
            case 0xd6:
                skip = 5;
                break;
            case 0xd7:
                skip = 9;
                break;
            case 0xd8:
                skip = 17;
                break;
            case 0xdc:
                if (!need(2)) return false;
                container = true;
                children = readN(2);
                break;
            case 0xdd:
                if (!need(4)) return false;
                container = true;
                children = readN(4);
                break;
            case 0xde:
                if (!need(2)) return false;
                container = true;
                children = 2 * readN(2);
                break;
            case 0xdf:
                if (!need(4)) return false;
                container = true;
                // The doubling is done in 64 bits, so even the largest 32-bit entry count can't
                // overflow.
                children = 2 * readN(4);
                break;
            default:
                return false; // 0xc1 is never used
            }
        }
        // Compared with what is left, not added to pos first, so a huge length in a short frame
        // can't carry the position past the end.
        if (skip > size - pos) return false;
        pos += skip;
        // Empty containers are complete already. Pushing one would leave a count of 0 that the
        // next pass would decrement below zero.
        if (container && children > 0) {
            if (children > size - pos) return false; // every item takes at least a byte
            // With maxDepth 1 a top-level map passes, as the stack then holds one level. A
            // non-empty array inside it finds two levels and is refused. Empty containers never
            // get here and don't count.
            if (static_cast<int>(pending.size()) > maxDepth) return false;
            pending.push_back(children);
        }
        while (!pending.empty() && pending.back() == 0) pending.pop_back();
    }
    // Bytes left over after the top value make the input invalid.
    return pos == size;
}

namespace {

// A MessagePack reader over bytes already checked by IsShallowMsgPack: every length fits.
struct Reader {
    const unsigned char* p;
    size_t size;
    size_t pos = 0;

    // Reads n bytes, high byte first, and moves past them. n is at most 8 here, so the value fits.
    uint64_t Be(size_t n)
    {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 8) | p[pos + i];
        pos += n;
        return v;
    }
    // a string's bytes; false when the next value is no string
    bool Str(std::string_view& out)
    {
        // There must be a next value to look at. Callers ask only for items that a map header has
        // announced. On false the position hasn't moved.
        const unsigned char b = p[pos];
        size_t n = 0;
        if (b >= 0xa0 && b <= 0xbf) {
            ++pos;
            n = b & 0x1f;
        } else if (b == 0xd9 || b == 0xda || b == 0xdb) {
            ++pos;
            n = Be(b == 0xd9 ? 1 : b == 0xda ? 2 : 4);
        } else {
            return false;
        }
        // The view points into the input and copies nothing, so it is good only as long as those
        // bytes are.
        out = std::string_view(reinterpret_cast<const char*>(p + pos), n);
        pos += n;
        return true;
    }
    // an integer the decoder would take; false for any other value
    bool Int(int64_t& out)
    {
        const unsigned char b = p[pos];
        if (b <= 0x7f) {
            ++pos;
            out = b;
        } else if (b >= 0xe0) {
            ++pos;
            out = static_cast<int64_t>(b) - 256; // a negative fixint: 0xe0 is -32
        } else if (b >= 0xcc && b <= 0xcf) {
            ++pos;
            // The four unsigned codes follow each other, so the shift gives the width: 0xcc is 1
            // byte, 0xcd 2, 0xce 4 and 0xcf 8.
            const uint64_t u = Be(size_t{1} << (b - 0xcc));
            // Too large a value is held at the maximum instead of wrapping to a negative one, so
            // it still fails the caller's range test or type comparison.
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) out = std::numeric_limits<int64_t>::max();
            else out = static_cast<int64_t>(u);
        } else if (b >= 0xd0 && b <= 0xd3) {
            ++pos;
            const size_t n = size_t{1} << (b - 0xd0);
            const uint64_t u = Be(n);
            const int shift = static_cast<int>(64 - 8 * n);
            // Extends the sign: the single byte 0xff is shifted up 56 bits and back down, which
            // gives -1 and not 255. With 8 bytes the shift is 0.
            out = static_cast<int64_t>(u << shift) >> shift;
        } else {
            return false;
        }
        return true;
    }
    // skips one value; false when a map inside has a key that is no string (the decoder refuses those)
    bool Skip()
    {
        const unsigned char b = p[pos++];
        uint64_t items = 0;
        bool map = false;
        if (b <= 0x7f || b >= 0xe0 || b == 0xc0 || b == 0xc2 || b == 0xc3) return true;
        if (b >= 0x80 && b <= 0x8f) {
            map = true;
            items = b & 0x0f;
        } else if (b >= 0x90 && b <= 0x9f) {
            items = b & 0x0f;
        } else if (b >= 0xa0 && b <= 0xbf) {
            pos += b & 0x1f;
            return true;
        } else {
            switch (b) {
            // Be moves pos past the length field before the addition reads pos, because the right
            // side of += is evaluated first. With pos at 10 and a length byte of 5, pos becomes 11
            // and then 16.
            case 0xc4: case 0xd9: pos += Be(1); return true;
            case 0xc5: case 0xda: pos += Be(2); return true;
            case 0xc6: case 0xdb: pos += Be(4); return true;
            // The extra 1 is the extension's type byte, as in IsShallowMsgPack.
            case 0xc7: pos += Be(1) + 1; return true;
            case 0xc8: pos += Be(2) + 1; return true;
            case 0xc9: pos += Be(4) + 1; return true;
            case 0xca: pos += 4; return true;
            case 0xcb: pos += 8; return true;
            case 0xcc: case 0xd0: pos += 1; return true;
            case 0xcd: case 0xd1: pos += 2; return true;
            case 0xce: case 0xd2: pos += 4; return true;
            case 0xcf: case 0xd3: pos += 8; return true;
            case 0xd4: pos += 2; return true;
            case 0xd5: pos += 3; return true;
            case 0xd6: pos += 5; return true;
            case 0xd7: pos += 9; return true;
            case 0xd8: pos += 17; return true;
            case 0xdc: items = Be(2); break;
            case 0xdd: items = Be(4); break;
            // Map entries are counted once here, not doubled: the loop below takes a key and a
            // value on each pass.
            case 0xde: map = true; items = Be(2); break;
            case 0xdf: map = true; items = Be(4); break;
            default: return false;
            }
        }
        for (uint64_t i = 0; i < items; ++i) {
            if (map) {
                std::string_view key;
                if (!Str(key)) return false;
            }
            if (!Skip()) return false; // nesting is bounded: the bytes passed IsShallowMsgPack
        }
        return true;
    }
};

// Picks the shortest form, as the library does: 127 is one byte, 200 becomes cc c8, and 300
// becomes cd 01 2c.
void AppendUnsigned(std::string& out, uint64_t v)
{
    if (v <= 0x7f) {
        out += static_cast<char>(v);
        return;
    }
    size_t n = 1;
    char tag = '\xcc';
    if (v > 0xffffffffu) {
        n = 8;
        tag = '\xcf';
    } else if (v > 0xffff) {
        n = 4;
        tag = '\xce';
    } else if (v > 0xff) {
        n = 2;
        tag = '\xcd';
    }
    out += tag;
    // Goes from n-1 down to 0. The test comes before the decrement takes effect, so the unsigned
    // index can end the loop at zero.
    for (size_t i = n; i-- > 0;) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

} // namespace

// Reads a raised event straight from its bytes, with the content left encoded as a slice of the
// input. The view is valid only while the caller keeps those bytes. Empty for invalid bytes,
// another message type or a missing code.
std::optional<RaiseEventView> ViewRaiseEvent(std::string_view bytes)
{
    if (bytes.empty() || !IsShallowMsgPack(bytes, MaxNesting)) return std::nullopt;
    Reader r{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    const unsigned char b = r.p[r.pos++];
    uint64_t entries = 0;
    // The top value must be a map, in one of its three header sizes. Other values end here.
    if (b >= 0x80 && b <= 0x8f) entries = b & 0x0f;
    else if (b == 0xde) entries = r.Be(2);
    else if (b == 0xdf) entries = r.Be(4);
    else return std::nullopt;
    RaiseEventView view;
    bool typed = false;
    bool coded = false;
    // a key given twice counts with its last value, as in the decoded map
    for (uint64_t i = 0; i < entries; ++i) {
        std::string_view key;
        if (!r.Str(key)) return std::nullopt;
        if (key == "t") {
            int64_t t = 0;
            if (!r.Int(t)) return std::nullopt;
            // Another type is no failure yet, since a later "t" may replace it. The verdict comes
            // after the loop.
            typed = t == static_cast<int64_t>(MessageType::RaiseEvent);
        } else if (key == "code") {
            int64_t code = 0;
            // The same range DecodeClientMessage allows, so the cast to one byte keeps the value.
            if (!r.Int(code) || code < 0 || code > 255) return std::nullopt;
            view.Code = static_cast<uint8_t>(code);
            coded = true;
        } else if (key == "rel" || key == "cache") {
            const unsigned char v = r.p[r.pos++];
            // 0xc2 is false and 0xc3 is true; nil or a number is refused. If the key is absent,
            // the view keeps its own default.
            if (v != 0xc2 && v != 0xc3) return std::nullopt;
            (key == "rel" ? view.Reliable : view.Cache) = v == 0xc3;
        } else if (key == "data") {
            const size_t start = r.pos;
            if (!r.Skip()) return std::nullopt;
            // The slice runs from the value's first byte to just past its last, so it is one
            // complete MessagePack value and can be put into another message unchanged.
            view.Content = bytes.substr(start, r.pos - start);
        } else if (!r.Skip()) {
            return std::nullopt;
        }
    }
    if (!typed || !coded) return std::nullopt;
    return view;
}

// Adds the encoded event to the end of out without clearing it. A non-empty content must be
// exactly one encoded value, such as the slice from ViewRaiseEvent; anything else would shift the
// keys that follow.
void AppendEvent(std::string& out, uint8_t code, std::string_view content, int32_t sender)
{
    // the keys in the order the general encoder writes them
    out += '\x84';
    // The literal is split because a hex escape takes every hex digit after it: written as one
    // piece, the c of "code" would become part of the escape. 0xa4 announces a string of 4 bytes.
    out += "\xa4"
           "code";
    AppendUnsigned(out, code);
    out += "\xa4"
           "data";
    // Even nil takes one byte, so empty content can only mean that none was given, and it goes out
    // as nil.
    if (content.empty()) out += '\xc0';
    else out.append(content);
    out += "\xa4"
           "from";
    if (sender >= 0) {
        AppendUnsigned(out, static_cast<uint64_t>(sender));
    } else {
        // Negative senders are written in the fixed 32-bit signed form: -1 becomes d2 ff ff ff ff.
        // The cast to unsigned keeps the bit pattern for the shifts.
        out += '\xd2';
        const auto u = static_cast<uint32_t>(sender);
        for (int i = 3; i >= 0; --i) out += static_cast<char>((u >> (8 * i)) & 0xff);
    }
    out += "\xa1"
           "t";
    AppendUnsigned(out, static_cast<uint64_t>(MessageType::Event));
}

// Nil in the change deletes a key: {a:1, b:2} changed by {a:nil, c:3} becomes {b:2, c:3}. The
// merge is one level deep, so a nested map replaces the old one whole. changed must be a map or
// nil, and not target itself, which is modified during the loop.
void MergeProperties(Value& target, const Value& changed)
{
    if (!target.is_object()) target = Value::object();
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        if (it->is_null()) target.erase(it.key());
        else target[it.key()] = *it;
    }
}

// Each branch is compiled only for its own message type, so it may use fields the other types
// lack. The keys must match those DecodeClientMessage reads.
std::string Encode(const ClientMessage& message)
{
    Json j = std::visit(
        [](const auto& m) -> Json {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Authenticate>) {
                Json o = Typed(MessageType::Authenticate);
                o.update({{"proto", m.Protocol},
                          {"user", m.UserId},
                          {"token", m.Token},
                          {"ver", m.GameVersion},
                          {"nick", m.NickName}});
                return o;
            } else if constexpr (std::is_same_v<T, SetNickName>) {
                Json o = Typed(MessageType::SetNickName);
                o["nick"] = m.NickName;
                return o;
            } else if constexpr (std::is_same_v<T, CreateRoom>) {
                Json o = Typed(MessageType::CreateRoom);
                o.update({{"name", m.Name}, {"opts", EncodeOptions(m.Options)}, {"pprops", m.PlayerProperties}});
                return o;
            } else if constexpr (std::is_same_v<T, JoinRoom>) {
                Json o = Typed(MessageType::JoinRoom);
                o.update({{"name", m.Name}, {"pprops", m.PlayerProperties}});
                return o;
            } else if constexpr (std::is_same_v<T, JoinRandomRoom>) {
                Json o = Typed(MessageType::JoinRandomRoom);
                o["pprops"] = m.PlayerProperties;
                return o;
            } else if constexpr (std::is_same_v<T, JoinOrCreateRoom>) {
                Json o = Typed(MessageType::JoinOrCreateRoom);
                o.update({{"name", m.Name}, {"opts", EncodeOptions(m.Options)}, {"pprops", m.PlayerProperties}});
                return o;
            } else if constexpr (std::is_same_v<T, LeaveRoom>) {
                return Typed(MessageType::LeaveRoom);
            } else if constexpr (std::is_same_v<T, SetRoomProperties>) {
                Json o = Typed(MessageType::SetRoomProperties);
                o["props"] = m.Changed;
                return o;
            } else if constexpr (std::is_same_v<T, SetRoomFlags>) {
                Json o = Typed(MessageType::SetRoomFlags);
                // A flag that isn't set is left out altogether. Sending it as nil would make
                // OptionalBool refuse the message.
                if (m.Open) o["open"] = *m.Open;
                if (m.Visible) o["vis"] = *m.Visible;
                return o;
            } else if constexpr (std::is_same_v<T, SetPlayerProperties>) {
                Json o = Typed(MessageType::SetPlayerProperties);
                o["props"] = m.Changed;
                return o;
            } else if constexpr (std::is_same_v<T, RaiseEvent>) {
                Json o = Typed(MessageType::RaiseEvent);
                o.update({{"code", m.Code}, {"data", m.Content}, {"rel", m.Reliable}, {"cache", m.Cache}});
                return o;
            } else if constexpr (std::is_same_v<T, GetRoomList>) {
                return Typed(MessageType::GetRoomList);
            } else if constexpr (std::is_same_v<T, RemoveCachedEvents>) {
                return Typed(MessageType::RemoveCachedEvents);
            } else {
                // Stops the build if a message type is added to the variant without a branch here,
                // instead of letting it be encoded as a Ping.
                static_assert(std::is_same_v<T, Ping>);
                Json o = Typed(MessageType::Ping);
                o["c"] = m.ClientTime;
                return o;
            }
        },
        message);
    return Pack(j);
}

std::string Encode(const ServerMessage& message)
{
    Json j = std::visit(
        [](const auto& m) -> Json {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Welcome>) {
                Json o = Typed(MessageType::Welcome);
                o.update({{"user", m.UserId}, {"time", m.ServerTime}});
                return o;
            } else if constexpr (std::is_same_v<T, Joined>) {
                Json o = Typed(MessageType::Joined);
                // Starts as an explicit empty array. A default Json would be null, and with no
                // members the decoder's array check would refuse the message.
                Json members = Json::array();
                for (const auto& member : m.Members) members.push_back(EncodeMember(member));
                // "op" carries the number of a message type, the request being answered, beside
                // the message's own "t".
                o.update({{"op", static_cast<int32_t>(m.Operation)},
                          {"created", m.Created},
                          {"rejoined", m.Rejoined},
                          {"room", EncodeRoom(m.Room)},
                          {"actor", m.Actor},
                          {"members", std::move(members)}});
                return o;
            } else if constexpr (std::is_same_v<T, OperationFailed>) {
                Json o = Typed(MessageType::OperationFailed);
                o.update({{"op", static_cast<int32_t>(m.Operation)}, {"code", static_cast<int32_t>(m.Code)}, {"msg", m.Message}});
                return o;
            } else if constexpr (std::is_same_v<T, LeftRoom>) {
                return Typed(MessageType::LeftRoom);
            } else if constexpr (std::is_same_v<T, PlayerEntered>) {
                Json o = Typed(MessageType::PlayerEntered);
                o["member"] = EncodeMember(m.Member);
                return o;
            } else if constexpr (std::is_same_v<T, PlayerLeft> || std::is_same_v<T, PlayerInactive> ||
                                 std::is_same_v<T, PlayerReturned> || std::is_same_v<T, MasterChanged>) {
                // These four messages have the same body, one actor number, and differ only in
                // "t".
                const MessageType type = std::is_same_v<T, PlayerLeft> ? MessageType::PlayerLeft
                    : std::is_same_v<T, PlayerInactive>                ? MessageType::PlayerInactive
                    : std::is_same_v<T, PlayerReturned>                ? MessageType::PlayerReturned
                                                                       : MessageType::MasterChanged;
                Json o = Typed(type);
                o["actor"] = m.Actor;
                return o;
            } else if constexpr (std::is_same_v<T, RoomProperties>) {
                Json o = Typed(MessageType::RoomProperties);
                o["props"] = m.Changed;
                return o;
            } else if constexpr (std::is_same_v<T, RoomFlags>) {
                Json o = Typed(MessageType::RoomFlags);
                o.update({{"open", m.Open}, {"vis", m.Visible}});
                return o;
            } else if constexpr (std::is_same_v<T, PlayerProperties>) {
                Json o = Typed(MessageType::PlayerProperties);
                o.update({{"actor", m.Actor}, {"props", m.Changed}});
                return o;
            } else if constexpr (std::is_same_v<T, Event>) {
                Json o = Typed(MessageType::Event);
                o.update({{"code", m.Code}, {"data", m.Content}, {"from", m.Sender}});
                return o;
            } else if constexpr (std::is_same_v<T, RoomList>) {
                Json o = Typed(MessageType::RoomList);
                // An explicit array for the same reason as the members above: a list without rooms
                // must still decode.
                Json rooms = Json::array();
                for (const auto& r : m.Rooms)
                    rooms.push_back({{"name", r.Name}, {"n", r.PlayerCount}, {"max", r.MaxPlayers}, {"open", r.Open}});
                o["rooms"] = std::move(rooms);
                return o;
            } else {
                static_assert(std::is_same_v<T, Pong>);
                Json o = Typed(MessageType::Pong);
                o.update({{"c", m.ClientTime}, {"s", m.ServerTime}});
                return o;
            }
        },
        message);
    return Pack(j);
}

// Gives the message only if its type is one a client sends and all its fields check out. Keys it
// doesn't know are ignored.
std::optional<ClientMessage> DecodeClientMessage(std::string_view bytes)
{
    MessageType type{};
    const auto j = Unpack(bytes, type);
    if (!j) return std::nullopt;
    Fields f(*j);
    switch (type) {
    case MessageType::Authenticate: {
        Authenticate m;
        m.Protocol = f.Int32("proto");
        m.UserId = f.Str("user");
        m.Token = f.Str("token");
        m.GameVersion = f.Str("ver");
        // The nickname may be missing and is then empty; the other four fields are required.
        m.NickName = f.Str("nick", false);
        return Checked<ClientMessage>(f, std::move(m));
    }
    case MessageType::SetNickName:
        return Checked<ClientMessage>(f, SetNickName{f.Str("nick")});
    case MessageType::CreateRoom: {
        CreateRoom m;
        // A room can be created without a name, which arrives here as an empty string. Joining by
        // name requires the key.
        m.Name = f.Str("name", false);
        m.Options = DecodeOptions(f, "opts");
        m.PlayerProperties = f.Map("pprops", false);
        return Checked<ClientMessage>(f, std::move(m));
    }
    case MessageType::JoinRoom: {
        JoinRoom m;
        m.Name = f.Str("name");
        m.PlayerProperties = f.Map("pprops", false);
        return Checked<ClientMessage>(f, std::move(m));
    }
    case MessageType::JoinRandomRoom:
        return Checked<ClientMessage>(f, JoinRandomRoom{f.Map("pprops", false)});
    case MessageType::JoinOrCreateRoom: {
        JoinOrCreateRoom m;
        m.Name = f.Str("name");
        m.Options = DecodeOptions(f, "opts");
        m.PlayerProperties = f.Map("pprops", false);
        return Checked<ClientMessage>(f, std::move(m));
    }
    case MessageType::LeaveRoom:
        // Nothing but "t" to read, and Unpack has checked that already.
        return ClientMessage{LeaveRoom{}};
    case MessageType::SetRoomProperties:
        return Checked<ClientMessage>(f, SetRoomProperties{f.Map("props")});
    case MessageType::SetRoomFlags: {
        SetRoomFlags m;
        m.Open = f.OptionalBool("open");
        m.Visible = f.OptionalBool("vis");
        return Checked<ClientMessage>(f, m);
    }
    case MessageType::SetPlayerProperties:
        return Checked<ClientMessage>(f, SetPlayerProperties{f.Map("props")});
    case MessageType::RaiseEvent: {
        RaiseEvent m;
        // The range check comes before the cast, so 256 fails the message instead of becoming code
        // 0.
        m.Code = static_cast<uint8_t>(f.Int("code", 0, 255, 0));
        m.Content = f.Any("data", false);
        // Without these keys an event is reliable and not cached.
        m.Reliable = f.Bool("rel", true, false);
        m.Cache = f.Bool("cache", false, false);
        return Checked<ClientMessage>(f, std::move(m));
    }
    case MessageType::GetRoomList:
        return ClientMessage{GetRoomList{}};
    case MessageType::RemoveCachedEvents:
        return ClientMessage{RemoveCachedEvents{}};
    case MessageType::Ping:
        return Checked<ClientMessage>(f, Ping{f.Float("c")});
    // Catches unknown numbers and also the server's own message types, which are not valid in this
    // direction.
    default:
        return std::nullopt;
    }
}

// The counterpart for what the relay sends, built the same way. Nested rooms and members are
// decoded by readers of their own, so their failures are handled on the spot and not by the
// closing check.
std::optional<ServerMessage> DecodeServerMessage(std::string_view bytes)
{
    MessageType type{};
    const auto j = Unpack(bytes, type);
    if (!j) return std::nullopt;
    Fields f(*j);
    switch (type) {
    case MessageType::Welcome: {
        Welcome m;
        m.UserId = f.Str("user");
        m.ServerTime = f.Float("time");
        return Checked<ServerMessage>(f, std::move(m));
    }
    case MessageType::Joined: {
        Joined m;
        // The number is not compared with the known types, so code that uses Operation must be
        // ready for a value without a name.
        m.Operation = static_cast<MessageType>(f.Int32("op"));
        m.Created = f.Bool("created", false);
        m.Rejoined = f.Bool("rejoined", false);
        const Json* room = f.Find("room", true);
        // A missing room needs no return here: Find has failed the message and the closing check
        // refuses it. A room that is present but broken is known only to DecodeRoom, hence the
        // direct return.
        if (room) {
            auto r = DecodeRoom(*room);
            if (!r) return std::nullopt;
            m.Room = std::move(*r);
        }
        m.Actor = f.Int32("actor");
        if (const Json* members = f.Array("members")) {
            for (const auto& entry : *members) {
                auto member = DecodeMember(entry);
                // One bad member discards the whole message; a partial member list is never
                // delivered.
                if (!member) return std::nullopt;
                m.Members.push_back(std::move(*member));
            }
        }
        return Checked<ServerMessage>(f, std::move(m));
    }
    case MessageType::OperationFailed: {
        OperationFailed m;
        m.Operation = static_cast<MessageType>(f.Int32("op"));
        m.Code = static_cast<ErrorCode>(f.Int32("code"));
        m.Message = f.Str("msg");
        return Checked<ServerMessage>(f, std::move(m));
    }
    case MessageType::LeftRoom:
        return ServerMessage{LeftRoom{}};
    case MessageType::PlayerEntered: {
        const Json* member = f.Find("member", true);
        if (!member) return std::nullopt;
        auto m = DecodeMember(*member);
        if (!m) return std::nullopt;
        return ServerMessage{PlayerEntered{std::move(*m)}};
    }
    case MessageType::PlayerLeft:
        return Checked<ServerMessage>(f, PlayerLeft{f.Int32("actor")});
    case MessageType::PlayerInactive:
        return Checked<ServerMessage>(f, PlayerInactive{f.Int32("actor")});
    case MessageType::PlayerReturned:
        return Checked<ServerMessage>(f, PlayerReturned{f.Int32("actor")});
    case MessageType::MasterChanged:
        return Checked<ServerMessage>(f, MasterChanged{f.Int32("actor")});
    case MessageType::RoomProperties:
        return Checked<ServerMessage>(f, RoomProperties{f.Map("props")});
    case MessageType::RoomFlags: {
        RoomFlags m;
        m.Open = f.Bool("open", true);
        m.Visible = f.Bool("vis", true);
        return Checked<ServerMessage>(f, m);
    }
    case MessageType::PlayerProperties: {
        PlayerProperties m;
        m.Actor = f.Int32("actor");
        m.Changed = f.Map("props");
        return Checked<ServerMessage>(f, std::move(m));
    }
    case MessageType::Event: {
        Event m;
        m.Code = static_cast<uint8_t>(f.Int("code", 0, 255, 0));
        m.Content = f.Any("data", false);
        // The sender is required although the content is not. AppendEvent always writes both.
        m.Sender = f.Int32("from");
        return Checked<ServerMessage>(f, std::move(m));
    }
    case MessageType::RoomList: {
        RoomList m;
        if (const Json* rooms = f.Array("rooms")) {
            for (const auto& entry : *rooms) {
                // The outer reader checks only that "rooms" is an array, so each entry's type has
                // to be tested here.
                if (!entry.is_object()) return std::nullopt;
                Fields r(entry);
                // Values in braces are evaluated from left to right, and all four are read before
                // the reader is checked.
                LobbyRoom room{r.Str("name"), r.Int32("n"), r.Int32("max"), r.Bool("open", true)};
                if (!r.Ok()) return std::nullopt;
                m.Rooms.push_back(std::move(room));
            }
        }
        return Checked<ServerMessage>(f, std::move(m));
    }
    case MessageType::Pong: {
        Pong m;
        m.ClientTime = f.Float("c");
        m.ServerTime = f.Float("s");
        return Checked<ServerMessage>(f, m);
    }
    // Client message types end up here too, along with unknown numbers.
    default:
        return std::nullopt;
    }
}

} // namespace relay
